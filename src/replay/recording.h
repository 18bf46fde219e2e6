// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recording: every exchange with the tracker, one line each, appended as it happens
// (docs/bundle-format.md). A text file, so a person can read it and a crash leaves every line
// written before it.
#include "io/filewrite.h"
#include "io/result.h"
#include "language/uilanguage.h"
#include "replay/exchange.h"

#include <QString>
#include <functional>
#include <vector>

namespace recording {
constexpr const char* Magic = "trovik-recording";
constexpr int Version = 1;
constexpr int MaxReportBytes = 2048; // more than the longest report (firmware, 1033 bytes)
// No more is read: some 55 hours of reports, or a hundred archive downloads.
constexpr int MaxExchanges = 1000000;
} // namespace recording

// The first line, naming the format and its version, and a comment naming the program.
QByteArray recordingHeader(const QString& program);
// One exchange as its line, line end included.
QByteArray recordingLine(const Exchange& exchange);
// The exchanges of a whole recording. A last line cut short (the program stopped while writing
// it) is left out; any other line that is not an exchange, or a newer version, fails saying
// which line and why.
Result<std::vector<Exchange>> parseRecording(const QByteArray& text, Language language);
// The same, each exchange handed to `take` as it is read, so that nothing but what `take` keeps
// is held; more than MaxExchanges fail.
Result<> readRecording(const QByteArray& text, Language language,
                       const std::function<void(Exchange&&)>& take);

// Writes each exchange to a recording file as it happens. A failed write is told once through
// the handler and ends the recording; the exchanges go on as before.
class RecordingFile : public ExchangeSink {
  public:
    Result<> open(const QString& path, const QString& program, Language language);
    void exchanged(const Exchange& exchange) override;
    void setFailureHandler(std::function<void(const QString&)> handler) { failed_ = std::move(handler); }

  private:
    AppendingFile file_;
    QString path_;
    Language language_ = Language::English;
    std::function<void(const QString&)> failed_;
};
