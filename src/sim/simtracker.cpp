// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simtracker.h"

#include "device/bytes.h"
#include "io/fileread.h"
#include "io/filewrite.h"
#include "io/systemuser.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <thread>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {
constexpr int RecentSlots = reports::RecentRecordRequests;
constexpr qint64 SimImei = 356938035643809LL;
} // namespace

// The clock starts here, and the times in the options count from this moment. Whether the tracker
// is attached is worked out in plugged() from that clock; the timers below only announce the
// changes.
SimTracker::SimTracker(const SimOptions& options) : options_(options), paceRandom_(options.paceSeed) {
    clock_.start();
    // Byte 0 of settings_ is the report number, so a settings read can copy the array out as it
    // is. Each place that fills the array from a file or a host's report has to keep this byte.
    settings_[0] = reports::Settings;
    // The timed plugging of the options is announced when it happens (in a running event loop).
    const auto at = [this](int ms, HotplugEvent::Action action) {
        // Zero or less sets no timer: a tracker that is there from the start, or a step that is
        // switched off, has no change to announce.
        if (ms <= 0) return;
        // Owned by the watcher, so a timer that never fired goes with the tracker.
        auto* timer = new QTimer(&watcher_);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, &watcher_, [this, timer, ms, action] {
            // Presence follows the tracker's own clock; a timer that fires early (a coarse one may,
            // by up to 5%) must not announce a change that has not happened yet.
            if (const qint64 left = ms - elapsed(); left > 0) {
                timer->start(int(left));
                return;
            }
            if (line_.empty()) announce(action); // a line announces its own units
        });
        timer->start(ms);
    };
    at(options_.appearAfterMs, HotplugEvent::Action::Add);
    at(options_.unplugAfterMs, HotplugEvent::Action::Remove);
    at(options_.replugAfterMs, HotplugEvent::Action::Add);
    imei_ = SimImei;
}

// For a removal idsKnown is false although the numbers are filled in, so a listener has to
// recognise the lost device by its path.
void SimTracker::announce(HotplugEvent::Action action) {
    HotplugEvent e;
    e.action = action;
    e.path = nodePath_;
    e.idsKnown = action != HotplugEvent::Action::Remove;
    e.vendorId = reports::VendorId;
    e.productId = reports::ProductId;
    watcher_.announce(e);
}

// Such a device exists for enumerate() and the hotplug events alone: open() and inspectNode() know
// no path but the tracker's own.
void SimTracker::plugOther(const HidDeviceInfo& device) {
    others_.push_back(device);
    HotplugEvent e;
    e.path = device.path;
    e.idsKnown = true;
    e.vendorId = device.vendorId;
    e.productId = device.productId;
    watcher_.announce(e);
}

void SimTracker::setAccessDenied(bool denied) {
    // Worked out before the option is overwritten, since it needs the old value. Only the step
    // from denied to granted is announced; a link already open goes on working, as access is
    // checked in open() alone.
    const bool granted = options_.noAccess && !denied;
    options_.noAccess = denied;
    if (granted && plugged()) announce(HotplugEvent::Action::Change);
}

void SimTracker::setIdentity(int32_t deviceId, int64_t imei) {
    deviceId_ = deviceId;
    imei_ = imei;
}

// The file is looked up under the present IMEI, so setIdentity() has to come first for a single
// tracker: changing the IMEI later loads nothing, but directs the next save to another file.
void SimTracker::keepSettingsIn(const QString& folder) {
    settingsFolder_ = folder;
    if (line_.empty()) loadKeptSettings(); // a line's units are looked up as they come
}

QString SimTracker::settingsFile() const {
    return settingsFolder_ + QStringLiteral("/%1.tcfg").arg(imei_);
}

// Without a folder, without a file, or with a file of the wrong size, the settings stay as they
// were. The last case is also reported on stderr.
void SimTracker::loadKeptSettings() {
    if (settingsFolder_.isEmpty() || !QFileInfo::exists(settingsFile())) return;
    const FileReadResult read = readRegularFile(settingsFile(), reports::SettingsLength, Language::English);
    if (!read || read->size != reports::SettingsLength) {
        std::fprintf(stderr, "simulated tracker: cannot read \"%s\": %s\n", qPrintable(settingsFile()),
                     read ? "not a settings record" : qPrintable(read.reason()));
        return;
    }
    std::copy_n(read->bytes.begin(), reports::SettingsLength, settings_.begin());
    // The first byte of the file is not relied on: whatever it holds, the record starts with the
    // report number again.
    settings_[0] = reports::Settings;
}

// Called after every settings report that arrives. A failed save is only printed; the host still
// sees its write succeed.
void SimTracker::saveKeptSettings() {
    if (settingsFolder_.isEmpty()) return;
    // It holds the control password in clear, as a configuration file does.
    const Result<> saved = writeWholeFile(
        settingsFile(), QByteArray(reinterpret_cast<const char*>(settings_.data()), int(settings_.size())),
        Language::English, FileAccess::OwnerOnly);
    if (!saved)
        std::fprintf(stderr, "simulated tracker: cannot write \"%s\": %s\n", qPrintable(settingsFile()),
                     qPrintable(saved.reason()));
}

// The first unit is due at appearAfterMs on the tracker's clock, not that long after this call. If
// that time has passed, it is plugged at the next updateLine().
void SimTracker::setLine(std::vector<SimUnit> units, int idleUnplugMs, int nextAfterMs) {
    line_ = std::move(units);
    lineNext_ = 0;
    linePlugged_ = false;
    lineEventAt_ = options_.appearAfterMs;
    idleUnplugMs_ = idleUnplugMs;
    nextAfterMs_ = nextAfterMs;
    // The line's units come and go on their own clock; a link that waits for hotplug events
    // hears of them from here.
    if (!lineTimer_) {
        lineTimer_ = new QTimer(&watcher_);
        // The timer is for callers that wait in an event loop. enumerate(), read() and exchange()
        // call updateLine() themselves, so the line also moves on for a caller that runs no loop.
        lineTimer_->setInterval(50);
        QObject::connect(lineTimer_, &QTimer::timeout, &watcher_, [this] { updateLine(); });
    }
    lineTimer_->start();
}

std::vector<SimUnit> SimTracker::line() const {
    std::vector<SimUnit> units = line_;
    // While a unit is plugged its live settings are in settings_, and its entry in line_ is
    // brought up to date only on removal. lineNext_ already points past the plugged unit, hence
    // the minus one.
    if (linePlugged_) units[lineNext_ - 1].settings = settings_;
    return units;
}

int SimTracker::currentUnit() const {
    return linePlugged_ && !vanished_ ? lineNext_ - 1 : -1;
}

// Both reading and writing the settings count as work on the unit and restart its idle time.
void SimTracker::touchSettings() {
    if (!line_.empty()) lastSettingsAt_ = elapsed();
}

// The technician of the line: out when done with (or gone), the next one in a moment later.
void SimTracker::updateLine() {
    if (line_.empty()) return;
    const qint64 t = elapsed();
    // The idle time runs from the last settings exchange, so a unit whose settings were not
    // touched yet (-1) is not idle. With idleUnplugMs_ 2000 and the last exchange at 5000, the
    // unit goes at the first update from 7000 on.
    const bool idle = lastSettingsAt_ >= 0 && t - lastSettingsAt_ >= idleUnplugMs_;
    // In a line unplugAfterMs counts from the plugging of the unit, while for a single tracker it
    // counts from the start of the clock.
    const bool pulled = options_.unplugAfterMs >= 0 && t - linePluggedAt_ >= options_.unplugAfterMs;
    if (linePlugged_ && (vanished_ || idle || pulled)) {
        // Written back before the next unit's settings replace settings_; otherwise line() would
        // lose what was configured on this one.
        line_[lineNext_ - 1].settings = settings_;
        linePlugged_ = false;
        vanished_ = false;
        vanishAt_ = -1;
        lineEventAt_ = t + nextAfterMs_;
        announce(HotplugEvent::Action::Remove);
    }
    // Not an else branch: with nextAfterMs_ 0 the next unit comes in within the same call, its Add
    // following the Remove of the one before.
    if (!linePlugged_ && lineNext_ < int(line_.size()) && t >= lineEventAt_) {
        const SimUnit& unit = line_[lineNext_++];
        settings_ = unit.settings;
        deviceId_ = unit.deviceId;
        imei_ = unit.imei;
        // Needs imei_ to be set already, as the file is named after it. A kept file takes
        // precedence over the settings the unit came with.
        loadKeptSettings();
        vanishAt_ = unit.vanishAtExchange;
        linePlugged_ = true;
        linePluggedAt_ = t;
        lastSettingsAt_ = -1;
        // Reports the previous unit left unread must not be taken for this one's. The new unit's
        // first status report is due at once.
        input_.clear();
        nextStatusAt_ = t;
        announce(HotplugEvent::Action::Add);
    }
    if (lineTimer_ && !linePlugged_ && lineNext_ >= int(line_.size())) lineTimer_->stop(); // all done
}

// The sources are asked in order of precedence: a vanished tracker is gone whatever else holds,
// then the line decides, then plug() and unplug(), and last the times of the options. With appear
// 1000, unplug 5000 and replug 8000, the tracker is there from 1000 to 4999 and again from 8000.
bool SimTracker::plugged() const {
    if (vanished_) return false;
    if (!line_.empty()) return linePlugged_;
    if (manualPlug_) return manualPlugged_;
    const qint64 t = elapsed();
    if (t < options_.appearAfterMs) return false;
    if (options_.unplugAfterMs >= 0 && t >= options_.unplugAfterMs)
        return options_.replugAfterMs >= 0 && t >= options_.replugAfterMs;
    return true;
}

// From here on the times of the options no longer decide presence. Without the announcement the
// tracker can be found by enumerate() but no event tells of it; announcePlug() can send that event
// later.
void SimTracker::plug(bool announced) {
    const bool was = plugged();
    manualPlug_ = true;
    manualPlugged_ = true;
    vanished_ = false;
    if (!was && announced) announce(HotplugEvent::Action::Add);
}

void SimTracker::announcePlug() {
    announce(HotplugEvent::Action::Add);
}

void SimTracker::unplug() {
    const bool was = plugged();
    manualPlug_ = true;
    manualPlugged_ = false;
    if (was) announce(HotplugEvent::Action::Remove);
    // Wakes a listener waiting for input, whose next read then returns -1 and shows that the
    // device is gone.
    noticeInput();
}

void SimTracker::setFirmwareVersion(uint8_t major, uint8_t minor) {
    options_.fwMajor = major;
    options_.fwMinor = minor;
}

std::vector<HidDeviceInfo> SimTracker::enumerate(uint16_t vendorId, uint16_t productId) {
    // Brings in a unit that is due, or takes out one that is done, before the list is made.
    updateLine();
    // Like hidapi, vendor 0 and product 0 match anything.
    ++enumerations_;
    std::vector<HidDeviceInfo> all = others_;
    if (plugged()) all.push_back({reports::VendorId, reports::ProductId, nodePath_, "USB"});
    std::vector<HidDeviceInfo> found;
    for (const auto& d : all)
        if ((vendorId == 0 || d.vendorId == vendorId) && (productId == 0 || d.productId == productId))
            found.push_back(d);
    return found;
}

// The node as the system would show it: root's, with the udev rule's ACL for this user when
// access is granted.
HidrawNodeAccess SimTracker::inspectNode(const std::string& path) {
    HidrawNodeAccess n;
    n.path = path;
    if (path != nodePath_ || !plugged()) {
        n.openError = ENOENT;
        return n;
    }
    n.exists = true;
    n.owner = "root:root";
    n.mode = 0660;
    n.aclKnown = true;
    // Missing access hides a busy node: EACCES is reported even when both options are set. A busy
    // node keeps its normal permissions and differs in the open error alone.
    if (options_.noAccess) {
        n.mode = 0600;
        n.openError = EACCES;
    } else {
        if (options_.busy) n.openError = EBUSY;
        n.acl = {{AclEntry::UserObj, 6, 0},
                 {AclEntry::User, 6, systemUserId()},
                 {AclEntry::GroupObj, 6, 0},
                 {AclEntry::Mask, 6, 0},
                 {AclEntry::Other, 0, 0}};
    }
    return n;
}

bool SimTracker::open(const std::string& path) {
    if (path != nodePath_ || !plugged() || options_.noAccess || options_.busy) {
        // The reason is derived from the same node description that inspectNode() gives, so the
        // two cannot disagree.
        openProblem_ = problemFromNode(inspectNode(path));
        return false;
    }
    openProblem_ = {};
    open_ = true;
    ++opens_;
    return true;
}

void SimTracker::close() {
    open_ = false;
    watchInput({});
}

// An empty listener ends the watch. The listener is told only that reading is worthwhile and
// fetches the reports with read(). The timer fires once per start, and read() arms it again when
// it finds the queue empty, so a listener should read until it gets 0.
bool SimTracker::watchInput(InputListener listener) {
    inputListener_ = std::move(listener);
    if (!inputListener_) {
        if (inputTimer_) inputTimer_->stop();
        return false;
    }
    if (!inputTimer_) {
        inputTimer_ = new QTimer(&watcher_);
        inputTimer_->setSingleShot(true);
        inputTimer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(inputTimer_, &QTimer::timeout, &watcher_, [this] {
            if (inputListener_) inputListener_(true);
        });
    }
    // Covers reports queued before the listener was set, and gets the first read going, which then
    // arms the timer for later ones.
    noticeInput();
    return true;
}

void SimTracker::noticeInput() {
    // The listener runs from the event loop, not inside the call that queued the report, and
    // several notices before the loop turns become one. The timer exists whenever a listener is
    // set, because watchInput() creates it.
    if (inputListener_) inputTimer_->start(0);
}

void SimTracker::armInputWatch() {
    if (!inputListener_) return;
    if (!options_.autoReports) return inputTimer_->stop(); // only what is queued, told as it is
    // Wakes the reader when the earlier of the next status and text falls due. An overdue report
    // gives 0, and a distant one is held to what the timer's int can take.
    const qint64 due = std::min(nextStatusAt_, nextTextAt_) - elapsed();
    inputTimer_->start(int(std::clamp<qint64>(due, 0, std::numeric_limits<int>::max())));
}

// There is no mode to switch, since read() returns 0 at once when nothing is queued. The result
// only tells whether the link is alive.
int SimTracker::setNonblocking(bool) {
    return open_ && plugged() ? 0 : -1;
}

// The gate for feature reports in both directions. vanishAt_ counts the exchanges that still
// succeed: from 2, two go through and the third makes the tracker vanish and fails. A value of -1
// means it does not vanish by itself, and exchanges refused for another reason are not counted.
bool SimTracker::exchange() {
    updateLine();
    if (!open_ || !plugged() || options_.noAnswer) return false;
    if (vanishAt_ == 0) {
        vanished_ = true;
        vanishAt_ = -1;
        noticeInput(); // a read would now fail
        return false;
    }
    if (vanishAt_ > 0) --vanishAt_;
    return true;
}

// A quarter of the latency is a fixed cost and the rest grows with the length, so latencyMs is the
// time of a whole flash block. At 4 ms a full block takes 4000 us, and one a tenth as long 1300
// us.
qint64 SimTracker::exchangeMicroseconds(size_t length) const {
    const double full = options_.latencyMs * 1000;
    return qint64(full / 4 + full * 3 / 4 * double(length) / reports::FlashBlockLength);
}

// Sleeps for real, so that what a person or a benchmark sees is the wall time of a real tracker.
void SimTracker::pace(size_t length) {
    if (options_.latencyMs <= 0 && options_.jitterMs <= 0) return;
    qint64 us = exchangeMicroseconds(length);
    if (options_.jitterMs > 0) us += qint64(paceRandom_.bounded(options_.jitterMs * 1000));
    pacedUs_ += us;
#ifdef __linux__
    // The kernel may wake a sleeper up to 50 us late to save power: thousands of exchanges would
    // then take a good part of a second longer than the pace asked for.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
    std::this_thread::sleep_for(std::chrono::microseconds(us));
}

// Reports refused later in sendFeatureReport() count too, as they are recorded before they are
// looked at; those that failed in exchange() do not.
int SimTracker::countSent(uint8_t id) const {
    return int(std::count_if(sent_.begin(), sent_.end(), [id](const Sent& s) { return s.id == id; }));
}

void SimTracker::queueInput(std::vector<uint8_t> report) {
    input_.push_back(std::move(report));
    noticeInput();
}

void SimTracker::queueStatus(const std::array<uint8_t, 64>& report) {
    input_.emplace_back(report.begin(), report.end());
    noticeInput();
}

// Automatic reports are made here, on demand, so none appear unless someone reads. Returns -1 when
// closed or unplugged and 0 when nothing is waiting. A report longer than the buffer is cut, and
// its remainder is dropped with it.
int SimTracker::read(uint8_t* buffer, size_t length) {
    updateLine();
    if (!open_ || !plugged()) return -1;
    if (options_.autoReports) generateReports();
    if (input_.empty()) {
        armInputWatch();
        return 0;
    }
    const std::vector<uint8_t> report = std::move(input_.front());
    input_.pop_front();
    const size_t n = std::min(length, report.size());
    std::copy_n(report.begin(), n, buffer);
    return int(n);
}

int SimTracker::sendFeatureReport(const uint8_t* buffer, size_t length) {
    // The wait comes before the exchange, so an unplugging that falls within it makes the exchange
    // fail. A closed link fails without waiting.
    if (open_) pace(length);
    if (length == 0 || !exchange()) return -1;
    const uint8_t id = buffer[0];
    sent_.push_back({id, std::vector<uint8_t>(buffer, buffer + length)});
    switch (id) {
    case reports::Clock:
        // The report number and four bytes of time. A shorter report is accepted but leaves the
        // clock alone.
        if (length >= 5) {
            lastClock_ = le::u32(buffer, 1);
            clockSetAt_ = elapsed();
        }
        break;
    case reports::Control:
        if (length >= 2 && buffer[1] == reports::ControlStart && options_.refuseStart) return -1;
        break;
    case reports::Settings:
        touchSettings();
        // With keepSettings the write is acknowledged and counted but changes nothing, so a host
        // that reads back finds the old values. Otherwise a short write replaces just the leading
        // bytes.
        if (!options_.keepSettings)
            std::copy_n(buffer, std::min<size_t>(length, settings_.size()), settings_.begin());
        lastSettingsWriteLength_ = int(length);
        ++settingsWrites_;
        saveKeptSettings();
        break;
    case reports::Firmware:
        // Block number 0 alone does not mark a new image, because the number wraps every 256
        // blocks; the previous image must also have been finished.
        if (length > 1 && firmwareComplete_ && buffer[1] == 0) { // a new image starts
            firmware_.clear();
            firmwareBlocks_ = 0;
            firmwareComplete_ = false;
        }
        // Fails once, before the block is stored or counted, so sending the same block again fits
        // the sequence.
        if (failFirmwareAt_ == firmwareBlocks_) {
            failFirmwareAt_ = -1;
            return -1;
        }
        receiveFirmware(buffer, length);
        break;
    default:
        break;
    }
    return int(length);
}

// Problems are collected in firmwareProblems_ and the sender is not told: the send still succeeds.
// A block of the wrong length is neither stored nor counted, while one with a wrong number or flag
// is.
void SimTracker::receiveFirmware(const uint8_t* buffer, size_t length) {
    if (length != size_t(reports::FirmwareLength)) {
        firmwareProblems_ << QString("block %1: length %2").arg(firmwareBlocks_).arg(length);
        return;
    }
    // The number is one byte and wraps: block 256 carries 0 and block 300 carries 44.
    if (buffer[1] != uint8_t(firmwareBlocks_ % 256))
        firmwareProblems_ << QString("block %1: numbered %2").arg(firmwareBlocks_).arg(buffer[1]);
    if (firmwareComplete_)
        firmwareProblems_ << QString("block %1: after the last block").arg(firmwareBlocks_);
    firmware_.append(reinterpret_cast<const char*>(buffer + reports::FirmwareDataOffset),
                     reports::FirmwareBlockSize);
    ++firmwareBlocks_;
    if (buffer[2] == 1)
        firmwareComplete_ = true;
    else if (buffer[2] != 0)
        firmwareProblems_ << QString("block %1: flag %2").arg(firmwareBlocks_).arg(buffer[2]);
}

int SimTracker::getFeatureReport(uint8_t* buffer, size_t length) {
    if (open_) pace(length);
    if (length == 0 || !exchange()) return -1;
    const uint8_t id = buffer[0];
    switch (id) {
    case reports::Settings: {
        touchSettings();
        ++settingsReads_;
        int n = std::min<int>(int(length), reports::SettingsLength);
        // A set reply length can shorten the answer but not lengthen it beyond the buffer or the
        // record.
        if (settingsReplyLength_ >= 0) n = std::min(n, settingsReplyLength_);
        std::copy_n(settings_.begin(), n, buffer);
        return n;
    }
    case reports::RecentRecord: {
        const int k = recentRequests_++;
        // Asking for a recent record rewinds the flash reading to its first block.
        flashCursor_ = 0;
        if (k == failRecentAt_) {
            failRecentAt_ = -1;
            recentCursor_ = 0;
            return -1;
        }
        if (length < size_t(reports::RecentRecordLength)) return -1;
        buffer[0] = id;
        // Slots beyond the stored records are answered with bytes of 0xFF. The cursor moves one
        // slot per successful request and wraps after RecentSlots, while a simulated failure sends
        // it back to the first.
        if (recentCursor_ < int(recent_.size()))
            std::copy(recent_[recentCursor_].begin(), recent_[recentCursor_].end(), buffer + 1);
        else
            std::fill_n(buffer + 1, 57, 0xFF);
        recentCursor_ = (recentCursor_ + 1) % RecentSlots;
        return reports::RecentRecordLength;
    }
    case reports::FlashBlock: {
        const int k = flashRequests_++;
        // The cursor stays where it is on a failure, so a repeated request gets the block that was
        // missed.
        if (k == failFlashAt_) {
            failFlashAt_ = -1;
            return -1;
        }
        if (length < size_t(reports::FlashBlockLength)) return -1;
        buffer[0] = id;
        if (flashCursor_ < int(flash_.size()))
            std::copy(flash_[flashCursor_].begin(), flash_[flashCursor_].end(), buffer + 1);
        else
            std::fill_n(buffer + 1, 1024, 0xFF);
        flashCursor_ = (flashCursor_ + 1) % reports::FlashBlockCount;
        return reports::FlashBlockLength;
    }
    default:
        return -1;
    }
}

std::array<uint8_t, 64> SimTracker::makeStatusReport() {
    std::array<uint8_t, 64> r{};
    uint8_t* p = r.data();
    const double t = elapsed() / 1000.0;
    const auto jitter = [this](int span) { return int(random_.bounded(span)); };

    // The course turns by -10 to +10 degrees per report. Adding 360 keeps the remainder from going
    // negative: 3 - 10 becomes 353.
    course_ = std::fmod(course_ + jitter(21) - 10 + 360.0, 360.0);
    const double speedKmh = 18.0 + jitter(80) / 10.0;
    // Degrees of latitude covered in one second, at about 111 km to a degree. Longitude is divided
    // by the cosine of the latitude below because its degrees get shorter away from the equator.
    const double step = speedKmh / 3600.0 / 111.0;
    latitude_ += step * std::cos(course_ * M_PI / 180.0);
    longitude_ += step * std::sin(course_ * M_PI / 180.0) / std::cos(latitude_ * M_PI / 180.0);
    if (batteryMv_ > 3400 && jitter(4) == 0) --batteryMv_;

    // GSM is on for the first 90 s of every 120. Within that, each 30 s begins with 3 s of sending
    // and 5 s of having sent: at 31 s it is sending, at 125 s it has sent, at 95 s it is off.
    const bool gsmOn = std::fmod(t, 120.0) < 90.0;
    const bool sending = gsmOn && std::fmod(t, 30.0) < 3.0;
    const bool sent = gsmOn && !sending && std::fmod(t, 30.0) < 8.0;
    const int hdop = 8 + jitter(25);

    p[0] = reports::Status;
    p[1] = options_.fwMajor;
    p[2] = options_.fwMinor;
    p[3] = uint8_t(int8_t(21 + jitter(3)));
    le::put16(p, 4, uint16_t(batteryMv_));
    p[8] = uint8_t((gsmOn ? 0x02 : 0) | 0x04 | (gsmOn ? 0x18 : 0) | 0x80);
    p[9] = uint8_t(0x01 | 0x08 | 0x10 | (sending ? 0x40 : 0) | (sent ? 0x80 : 0));
    p[10] = 0x04;
    le::putf32(p, 12, float(latitude_));
    le::putf32(p, 16, float(longitude_));
    // Two counts share the byte, 6 to 9 in the low half and 4 to 7 in the high half.
    p[20] = uint8_t((6 + jitter(4)) | (4 + jitter(4)) << 4);
    le::put16(p, 21, uint16_t(hdop));
    le::put16(p, 23, uint16_t(speedKmh * 100));
    le::put16(p, 25, uint16_t(course_ * 10));
    le::put32(p, 27, uint32_t(int32_t(156000 + jitter(4000))));
    p[31] = uint8_t(int8_t(17 + jitter(9)));
    p[32] = uint8_t(int8_t(11 + jitter(9)));
    le::put16(p, 33, 250);
    le::put16(p, 35, 250);
    p[37] = 1;  // MTS
    p[38] = 99; // BeeLine
    le::put64(p, 39, uint64_t(imei_));
    const uint32_t base = lastClock_ ? lastClock_ : uint32_t(QDateTime::currentSecsSinceEpoch());
    // The time last set by the host runs on with the tracker's clock: set to 1000 at 5000 ms, it
    // reads 1003 at 8000 ms.
    const uint32_t now = base + uint32_t((elapsed() - clockSetAt_) / 1000);
    le::put32(p, 47, now);
    // The next full hour, strictly later than now: both 7200 and 7300 give 10800.
    le::put32(p, 51, (now / 3600 + 1) * 3600);
    le::put32(p, 55, uint32_t(deviceId_));
    p[59] = 25;
    p[60] = 57;
    return r;
}

// Splits the text into reports of one number byte and 63 bytes of text, the last filled up with
// zeros. 100 bytes make two reports, with 63 and 37 bytes; an empty text makes none.
std::vector<std::vector<uint8_t>> SimTracker::makeTextReports(const QByteArray& text) {
    std::vector<std::vector<uint8_t>> out;
    for (qsizetype at = 0; at < text.size(); at += 63) {
        const QByteArray part = text.mid(at, 63);
        std::vector<uint8_t> r(64, 0);
        r[0] = reports::Text;
        std::copy(part.begin(), part.end(), r.begin() + 1);
        out.push_back(std::move(r));
    }
    return out;
}

void SimTracker::generateReports() {
    const qint64 t = elapsed();
    if (t >= nextStatusAt_) {
        // Counted from now and not from the missed time, so a reader that comes late gets one
        // report instead of a backlog. With an interval of 1000, a read at 5300 sets the next one
        // for 6300.
        nextStatusAt_ = t + options_.statusIntervalMs;
        queueStatus(makeStatusReport());
    }
    if (t >= nextTextAt_) {
        nextTextAt_ = t + options_.textIntervalMs;
        static const char* const script[] = {
            "GNSS: search ~~~",
            "GNSS: fix, 11 sat, HDOP 0.9",
            "Event: interval",
            "GSM: power on",
            "GSM: registered, MTS, CSQ 21",
            "Event: GSM on",
            "Server 1: connect ~~",
            "Server 1: packet sent, 412 bytes",
            "Balance: 154.20 RUB",
            "Event: message sent",
            "Motion: activity",
            "GSM: power off",
        };
        const int count = int(sizeof script / sizeof *script);
        const QString stamp = QDateTime::currentDateTime().toString("hh:mm:ss ");
        // Marks inside a line ("~") reach the log at once, ahead of the line they belong to.
        const QByteArray text = stamp.toLatin1() + script[textStep_++ % count] + "\r\n";
        for (auto& r : makeTextReports(text))
            input_.push_back(std::move(r));
    }
}
