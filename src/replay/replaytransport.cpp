// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/replaytransport.h"

#include "device/reports.h"
#include "io/systemuser.h"
#include "replay/taptransport.h"

#include <algorithm>
#include <cerrno>

// Plays a ReplayScript as if it were an attached device. open accepts only the path that enumerate
// gives and starts the clock; read then hands out each input once its time has come, and
// getFeatureReport answers through replyFor. The clock, the input position and the reply cursors
// outlast close, so a reopened replay goes on from where it was. In the constructor, path_ must be
// built before source_ takes sourceName by move, which rests on the order the members are declared
// in.
ReplayTransport::ReplayTransport(ReplayScript script, QString sourceName)
    : script_(std::move(script)), path_("replay:" + sourceName.toStdString()),
      source_(std::move(sourceName)) {
    // Times count from the first input, so a replay starts talking at once.
    if (!script_.inputs.empty()) {
        // Copied out because the loop sets the front input's own time to 0. Times 5000, 5200 and
        // 4900 become 0, 200 and 0: one earlier than the first is due at once.
        const qint64 first = script_.inputs.front().ms;
        for (auto& input : script_.inputs)
            input.ms = std::max<qint64>(input.ms - first, 0);
    }
}

std::vector<HidDeviceInfo> ReplayTransport::enumerate(uint16_t vendorId, uint16_t productId) {
    // An ID of 0 matches any device, so enumerate(0, 0) shows the replay.
    if ((vendorId && vendorId != reports::VendorId) || (productId && productId != reports::ProductId))
        return {};
    return {{reports::VendorId, reports::ProductId, path_, "replay"}};
}

bool ReplayTransport::open(const std::string& path) {
    if (path != path_) {
        problem_ = LinkProblem::of(LinkProblem::Kind::NotPresent, path);
        return false;
    }
    problem_ = {};
    // Started once only, so the inputs' time runs on while the door is closed and a reopening does
    // not begin the replay again.
    if (!clock_.isValid()) clock_.start();
    open_ = true;
    return true;
}

HidrawNodeAccess ReplayTransport::inspectNode(const std::string& path) {
    HidrawNodeAccess node;
    node.path = path;
    node.exists = path == path_;
    node.openError = node.exists ? 0 : ENOENT;
    // A file, not a node: what the doctor looks at is shown as this user's own, open to nobody else.
    if (node.exists) {
        node.uid = systemUserId();
        node.gid = systemGroupId();
        node.owner = "replay";
        node.mode = 0600;
        node.aclKnown = true;
    }
    return node;
}

std::string ReplayTransport::backendName() const {
    return "replay of " + source_.toStdString();
}

int ReplayTransport::read(uint8_t* buffer, size_t length) {
    if (!open_) return -1;
    if (nextInput_ >= script_.inputs.size()) return 0; // the file has nothing more to say
    const ReplayScript::Input& input = script_.inputs[nextInput_];
    // Not due yet: 0 means no report for now, and the same input is tried at the next read.
    if (input.ms > clock_.elapsed()) return 0;
    // Moved on before the result is looked at; otherwise an input with -1 would be met again at
    // every read and the replay would never get past it.
    ++nextInput_;
    if (input.result < 0) return -1; // the tracker was gone here; the link opens it again
    // A buffer shorter than the report gets its beginning; the rest is lost, as the input already
    // counts as played.
    const size_t n = std::min(length, size_t(input.bytes.size()));
    std::copy_n(input.bytes.constData(), n, buffer);
    return int(n);
}

int ReplayTransport::sendFeatureReport(const uint8_t* buffer, size_t length) {
    if (!open_ || length == 0) return -1;
    sent_.emplace_back(reinterpret_cast<const char*>(buffer), qsizetype(length));
    return int(length);
}

// The settings record repeats its last reply (writes are not applied); recent records go round
// as the tracker's slots do, and a new round starts the flash blocks again; flash blocks past
// the file's last are not there to answer.
const ReplayScript::Reply* ReplayTransport::replyFor(uint8_t id) {
    const auto found = script_.replies.find(id);
    if (found == script_.replies.end() || found->second.empty()) return nullptr;
    const std::vector<ReplayScript::Reply>& list = found->second;
    // The first request for an ID creates its cursor at 0. The reference stays valid when the next
    // line adds another entry, because a std::map does not move its elements.
    size_t& at = cursor_[id];
    if (id == reports::RecentRecord) cursor_[reports::FlashBlock] = 0;
    if (at >= list.size()) {
        if (id == reports::FlashBlock) return nullptr;
        // With three replies, recent records give 0, 1, 2, 0; another ID with two gives 0, 1, 1.
        // The list is not empty here, so size() - 1 cannot wrap round.
        at = id == reports::RecentRecord ? 0 : list.size() - 1;
    }
    return &list[at++];
}

int ReplayTransport::getFeatureReport(uint8_t* buffer, size_t length) {
    if (!open_ || length == 0) return -1;
    // The first byte names the report asked for, and the copy below then overwrites it with the
    // reply.
    const ReplayScript::Reply* reply = replyFor(buffer[0]);
    if (!reply || reply->result < 0) return -1;
    // The negative result had to be ruled out first: as a size_t, -1 would be a huge number and no
    // limit at all.
    const size_t n = std::min({length, size_t(reply->bytes.size()), size_t(reply->result)});
    std::copy_n(reply->bytes.constData(), n, buffer);
    return int(n);
}

const ReplayTransport* replayBehind(const HidTransport& door) {
    // Calls itself, so a tap in front of another tap is seen through as well.
    if (const auto* tap = dynamic_cast<const TapTransport*>(&door)) return replayBehind(tap->inner());
    return dynamic_cast<const ReplayTransport*>(&door);
}

QString replayCaption(const ReplayTransport& replay, Language language) {
    // A file without inputs counts as ended as soon as it is opened, though feature reports are
    // still answered from it.
    return (replay.ended()
                ? BiText{"Воспроизведение: запись кончилась (%1)", "Replay: end of the recording (%1)"}
                : BiText{"Воспроизведение: %1", "Replay: %1"})
        .text(language)
        .arg(replay.source());
}

QString replayEndedLine(Language language) {
    return BiText{"Воспроизведение: запись кончилась, больше от трекера ничего не придёт.",
                  "Replay: end of the recording; nothing more will come from the tracker."}
        .text(language);
}

QString replaySettingsWriteLine(const ReplayTransport& replay, Language language) {
    return BiText{"Настройки приняло воспроизведение %1, до трекера они не дошли: воспроизведение записанное "
                  "не применяет и читает обратно запись из файла.",
                  "The settings went to the replay of %1, not to a tracker: a replay applies nothing written "
                  "and reads back the record of its file."}
        .text(language)
        .arg(replay.source());
}

QString replayFirmwareLine(const ReplayTransport& replay, int blocks, Language language) {
    // The places are numbered because the two languages name the file and the block count in
    // opposite order.
    return BiText{"Блоков принято воспроизведением %1: %2; до трекера ничего не дошло.",
                  "%2 blocks taken by the replay of %1; nothing reached a tracker."}
        .text(language)
        .arg(replay.source())
        .arg(blocks);
}
