// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/replayfile.h"

#include "io/fileread.h"
#include "replay/bundle.h"
#include "replay/recording.h"

#include <QFileInfo>

namespace {

// An exchange as the replayed tracker gives it again: an input report, or a reply to its ID.
void addToScript(ReplayScript& s, Exchange e) {
    // Set exchanges are dropped, since a replay applies no writes. A Get that failed is kept with
    // its -1, so the replay fails at the same place in the sequence for that ID.
    if (e.kind == Exchange::Kind::Input)
        s.inputs.push_back({e.ms, e.result, std::move(e.bytes)});
    else if (e.kind == Exchange::Kind::Get)
        s.replies[e.reportId].push_back({e.result, std::move(e.bytes)});
}

} // namespace

ReplayScript recordingScript(const std::vector<Exchange>& exchanges) {
    ReplayScript s;
    for (const Exchange& e : exchanges)
        addToScript(s, e);
    return s;
}

Result<ReplayScript> replayScriptOf(const QByteArray& bytes, Language language) {
    if (looksLikeBundle(bytes)) {
        Result<Bundle> b = decodeBundle(bytes, language);
        if (!b) return b.failure();
        return bundleScript(*b);
    }
    // Only the beginning is compared here; readRecording checks the rest of the header and gives
    // the exact reason if it is wrong.
    if (bytes.startsWith(recording::Magic)) {
        // Each exchange goes into the script as it is read: no second copy of the whole file.
        ReplayScript s;
        const Result<> read =
            readRecording(bytes, language, [&s](Exchange&& e) { addToScript(s, std::move(e)); });
        // A script filled halfway is dropped with the failure, so a damaged recording is never
        // played in part.
        if (!read) return read.failure();
        return s;
    }
    return fail(BiText{"это не запись обмена и не пакет поддержки Trovik",
                       "it is neither a Trovik recording nor a support bundle"}
                    .text(language));
}

Result<std::unique_ptr<ReplayTransport>> openReplay(const QString& path, Language language) {
    const FileReadResult read = readRegularFile(path, MaxReplayFileBytes, language);
    if (!read) return fail(cannotReadText(path, read.reason(), language));
    // An oversized file is refused before any of its bytes are decoded.
    if (read->size > MaxReplayFileBytes)
        return fail(cannotReadText(path, tooLargeReason(MaxReplayFileBytes, language), language));
    Result<ReplayScript> script = replayScriptOf(read->bytes, language);
    if (!script) return fail(cannotReadText(path, script.reason(), language));
    // Only the file name goes on, without its directories; the transport builds its device path
    // and its captions from it.
    return std::make_unique<ReplayTransport>(std::move(*script), QFileInfo(path).fileName());
}
