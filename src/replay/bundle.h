// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The support bundle: a tracker's whole state in one CBOR file (docs/bundle-format.md). It is
// handed to others, so it never holds a password or a PIN of the tracker: the control password,
// the SIMs' APN passwords and PINs are blanked in its settings record, and it tells only whether
// each was set.
#include "io/result.h"
#include "language/uilanguage.h"
#include "replay/replaytransport.h"

#include <QByteArray>
#include <QCborMap>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace bundle {
constexpr const char* Format = "trovik-bundle";
constexpr int Version = 1;
// What a reader takes of each list, and what a gathering keeps: a bundle of more is refused.
constexpr int MaxReports = 100000;  // some 11 hours of the tracker's reports
constexpr int MaxLogLines = 100000; // the log lines they make
constexpr int MaxUnanswered = 16;   // a gathering asks three kinds of report, each until one fails
} // namespace bundle

// A request the tracker did not answer (-1) while the bundle was gathered, after `after` replies
// of that report the bundle holds: a replay fails there as the tracker did.
struct UnansweredRequest {
    uint8_t reportId = 0;
    int after = 0;
    bool operator==(const UnansweredRequest&) const = default;
};

struct Bundle {
    int version = bundle::Version;
    QString created; // UTC, ISO 8601
    QString program; // "trovik-cli 1.4.0"
    QCborMap system; // the system's name, kernel, CPU, Qt and HID library
    int32_t deviceId = 0;
    qint64 imei = 0;
    QString firmware;                         // "10.16"
    double seconds = 0;                       // how long the reports were gathered
    std::vector<ReplayScript::Input> reports; // status and text reports, as they came
    QStringList log;                          // the log lines they make
    QByteArray settings; // the settings record, passwords and PINs blanked; empty: not read
    // Whether each of those secrets was set, by setting key ("sim1.pin"); empty when not read.
    QMap<QString, bool> secretsSet;
    std::vector<QByteArray> recent;            // the recent-record replies, report ID included
    std::vector<QByteArray> flash;             // the flash-block replies, report ID included
    std::vector<UnansweredRequest> unanswered; // where the tracker did not answer, in order
    QCborMap diagnosis;                        // the doctor's findings
};

// Keeps `record` (a whole settings record) as the bundle's, its secrets blanked, and notes which
// of them it held. A record whose control password was blanked before tells that one as not set.
void keepSettingsRecord(Bundle& b, const QByteArray& record);

// The bundle's bytes: a self-described CBOR map. Secrets left in the record are blanked here too.
QByteArray encodeBundle(const Bundle& b);
// Whether the bytes start as a bundle does (CBOR's self-description tag).
bool looksLikeBundle(const QByteArray& bytes);
// A bundle from its bytes; anything malformed, out of range or of a newer version fails
// saying what. The secrets of the record are blanked again, whatever the file holds. It is read
// within bounds (bundleread.cpp): a file that holds more than a bundle can is refused having
// taken little more memory than its size.
Result<Bundle> decodeBundle(const QByteArray& bytes, Language language);
// The replies a replayed tracker gives: the reports, the settings record and the archive.
ReplayScript bundleScript(const Bundle& b);
// A bundle's `unanswered` list, or none (undefined); false when it is not valid.
bool readUnansweredRequests(const QCborValue& v, std::vector<UnansweredRequest>& out);
// The request a tracker left unanswered, as the summary names it ("recent record 50").
QString requestName(const UnansweredRequest& request, Language language);
// What the bundle holds, a line each, for the person who made or opened it.
QStringList bundleSummary(const Bundle& b, Language language);
