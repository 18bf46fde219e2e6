// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simoptions.h"

#include "sim/simdata.h"

#include "archive/archiverecord.h"
#include "device/cp1251.h"

#include "device/versiontext.h"
#include "io/fileread.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <string_view>
#include <tuple>

// Turns the --sim-* command line options into simulated trackers ready to be used as a HID
// transport. The options are declared for the parser, checkSimulatorOptions refuses bad values
// with a message, and makeTracker then builds one tracker from what is left: its faults and
// timing, settings record, flash archive, recent records and identity. makeSimulatedDoor hands out
// either that single tracker or a SimBench holding several, together with the watcher that
// announces them. The check has to pass before a tracker is built, because later code dereferences
// parsed values without testing them again. The helpers in between resolve values written VALUE@T
// to the tracker they are meant for.
QList<QCommandLineOption> simulatorOptions(int appearSeconds) {
    // An entry with a third string takes a value; one without it is a plain flag. The seconds
    // passed in only fill the help text here. The default itself is applied in makeTracker, so
    // both must be given the same number.
    return {
        {"simulate", "Attach the built-in simulated tracker instead of a USB device."},
        {"sim-settings", "Simulated tracker: its settings record from a configuration file.", "file.tcfg"},
        {"sim-password", "Simulated tracker: its control password (when no settings file is given).", "text"},
        {"sim-recent", "Simulated tracker: recent records, raw 57-byte records (up to 119).", "file"},
        {"sim-flash", "Simulated tracker: flash archive, raw 1024-byte blocks.", "file"},
        {"sim-blocks", "Simulated tracker: generate a flash archive of this many blocks (default 60).",
         "count"},
        {"sim-firmware", "Simulated tracker: firmware version (default 10.16).", "M.N"},
        {"sim-appear-after",
         QStringLiteral(
             "Simulated tracker: plugged in after this many seconds (default %1); S@T: tracker T only.")
             .arg(appearSeconds),
         "seconds[@T]"},
        {"sim-unplug-after",
         "Simulated tracker: unplugged after this many seconds (with --sim-units: each unit, this long after "
         "it is plugged in); S@T: tracker T only.",
         "seconds[@T]"},
        {"sim-replug-after",
         "Simulated tracker: plugged in again after this many seconds; S@T: tracker T only.", "seconds[@T]"},
        {"sim-refuse-start", "Simulated tracker: refuse the start command."},
        {"sim-no-answer", "Simulated tracker: answer no command (a tracker that hangs)."},
        {"sim-keep-settings",
         "Simulated tracker: take a settings write but keep the record it had (a failed flash write)."},
        {"sim-no-access", "Simulated tracker: present, but its node cannot be opened (no udev rule)."},
        {"sim-units",
         "Simulated tracker: a line of N units, each with its own device ID, IMEI and settings record; "
         "each is unplugged 2 s after its last settings exchange and the next is plugged in 1 s later.",
         "N"},
        {"sim-unit",
         "Simulated tracker: be unit K of the line --sim-units makes (from 1): its device ID, IMEI and "
         "settings record.",
         "K"},
        {"sim-state",
         "Simulated tracker: keep each tracker's settings record in this folder (IMEI.tcfg) from run to run.",
         "folder"},
        {"sim-latency",
         "Simulated tracker: each feature report takes MS milliseconds for a full 1 KB block (a shorter one "
         "a quarter of that plus the rest by its length), plus up to JITTER more (default 0: at once).",
         "MS[,JITTER]"},
        {"sim-fail-record",
         "Simulated tracker: fail the k-th recent-record request (from 0); k@T: tracker T only.", "k[@T]"},
        {"sim-fail-block",
         "Simulated tracker: fail the k-th flash-block request (from 0); k@T: tracker T only.", "k[@T]"},
        {"sim-fail-firmware-block", "Simulated tracker: fail firmware block k (from 0); k@T: tracker T only.",
         "k[@T]"},
        {"sim-vanish-at",
         "Simulated tracker: unplugged at its k-th exchange (from 0, the handshake's included); k@T: tracker "
         "T only.",
         "k[@T]"},
        {"sim-trackers",
         "Simulated trackers: N attached at once, each on a node of its own with its own device ID, IMEI, "
         "settings record and archive; with --sim-units M they share that line, tracker T taking units T, "
         "T+N, "
         "... each as the one before is unplugged.",
         "N"},
        {"sim-fault",
         "Simulated trackers: one tracker's fault, NAME@T (no-access, busy, refuse-start, no-answer, "
         "keep-settings); without @T every tracker's. May be given more than once.",
         "NAME[@T]"},
    };
}

void addSimulatorOptions(QCommandLineParser& parser, int appearSeconds) {
    parser.addOptions(simulatorOptions(appearSeconds));
}

namespace {

// These bound both the files read and what is generated. 119 records of 57 bytes make at most 6783
// bytes, and 4096 blocks of 1024 bytes make 4 MiB. makeTracker repeats 4096 as a literal when it
// bounds --sim-blocks, so the two have to change together.
constexpr int MaxRecentRecords = 119, MaxFlashBlocks = 4096, MaxSimUnits = 10000;
constexpr double MaxSimSeconds = 1e6;  // keeps the milliseconds inside an int
constexpr double MaxLatencyMs = 10000; // a tracker slower than this is a tracker that hangs

// "MS" or "MS,JITTER": the pace of each exchange and its jitter, in milliseconds.
std::optional<std::pair<double, double>> latencyOption(const QString& text) {
    // "20" gives one part and leaves the jitter at 0; "20,5" gives 20 and 5. "20," has an empty
    // second part, which fails to convert and so refuses the whole value.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() > 2) return std::nullopt;
    double values[2] = {0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok || !(values[i] >= 0 && values[i] <= MaxLatencyMs)) return std::nullopt;
    }
    return std::pair{values[0], values[1]};
}

// Through the program's one reader: only a regular file, and no more than the simulated
// tracker can hold.
Result<QByteArray> readAll(const QString& path, qint64 limit) {
    // The limit is in bytes and comes from the caller: the length of a settings record, or the
    // most records or blocks a tracker is given.
    FileReadResult read = readRegularFile(path, limit, Language::English); // the options speak English
    if (!read) return fail(QStringLiteral("Cannot read \"%1\": %2").arg(path, read.reason()));
    return std::move(read->bytes);
}

// Also the highest T that an @T can name, since checkSimulatorOptions compares it with the number
// of trackers asked for.
constexpr int MaxSimTrackers = 64;
// Options whose value may name one tracker of several: "VALUE" is every tracker's, "VALUE@T"
// tracker T's (from 1).
constexpr const char* PerTrackerOptions[] = {
    "sim-appear-after", "sim-unplug-after",        "sim-replug-after", "sim-fail-record",
    "sim-fail-block",   "sim-fail-firmware-block", "sim-vanish-at"};
// makeTracker asks hasFault for each of these by the same spelling. A new name needs an entry
// here, a hasFault call there and a mention in the error message and the help text.
constexpr const char* SimFaults[] = {"no-access", "busy", "refuse-start", "no-answer", "keep-settings"};

// The value and the tracker it names (0: every tracker); nothing when the tracker is no number.
std::optional<std::pair<QString, int>> splitAimed(const QString& text) {
    // "5@2" gives "5" for tracker 2, and "5" alone gives "5" with 0. "5@" and "5@0" give nothing,
    // so a written tracker number cannot be mistaken for the 0 that stands for every tracker.
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    if (at < 0) return std::pair{text, 0};
    bool ok = false;
    const int tracker = text.mid(at + 1).toInt(&ok);
    if (!ok || tracker < 1) return std::nullopt;
    return std::pair{text.left(at), tracker};
}

// The value of an option for tracker k: one given for it wins over one for every tracker.
std::optional<QString> valueFor(const QCommandLineParser& p, const char* name, int k) {
    // The two kinds are kept apart so that their order on the command line does not matter. With
    // "4" and "7@2" given, tracker 2 gets 7 and the others get 4. Within one kind the last value
    // given wins.
    std::optional<QString> every, own;
    for (const QString& text : p.values(QLatin1String(name))) {
        const auto aimed = splitAimed(text);
        // Skipped without a word because checkSimulatorOptions is where such a value is reported.
        if (!aimed) continue;
        if (aimed->second == 0) every = aimed->first;
        if (aimed->second == k) own = aimed->first;
    }
    return own ? own : every;
}

// Unlike valueFor, nothing is overridden here: faults add up, so "busy" and "no-answer@2" give
// tracker 2 both.
bool hasFault(const QCommandLineParser& p, const char* fault, int k) {
    for (const QString& text : p.values(QStringLiteral("sim-fault"))) {
        const auto aimed = splitAimed(text);
        if (aimed && aimed->first == QLatin1String(fault) && (aimed->second == 0 || aimed->second == k))
            return true;
    }
    return false;
}

// Without the option there is one tracker, so "@1" is still a valid aim. Text that is no number
// would come out as 0, which is why the option's range is checked before this is called.
int trackerCount(const QCommandLineParser& p) {
    return p.isSet(QStringLiteral("sim-trackers")) ? p.value(QStringLiteral("sim-trackers")).toInt() : 1;
}

int millis(const QCommandLineParser& p, const char* name, int k, int fallback) {
    bool ok = false;
    // An option not given turns into an empty string, which fails to convert and so selects the
    // fallback. Otherwise seconds become whole milliseconds: 1.5 gives 1500, and the largest value
    // the check allows gives 1,000,000,000, still within an int.
    const double s = valueFor(p, name, k).value_or(QString()).toDouble(&ok);
    return ok ? int(s * 1000) : fallback;
}

// The caller must look at ok and not at the number: 0 is a real value here, the first request, and
// is also what comes back when the option is absent.
int wholeFor(const QCommandLineParser& p, const char* name, int k, bool* ok) {
    return valueFor(p, name, k).value_or(QString()).toInt(ok);
}

// A file's bytes as whole records (or blocks) of the chunk's size, at most `limit` of them; a
// partial one at the end is left out.
template <class Chunk> std::vector<Chunk> wholeChunks(const QByteArray& bytes, size_t limit) {
    // The size comes from the array type itself, so one function serves both records and blocks. A
    // file of 2500 bytes read as 1024-byte blocks gives two of them, and the last 452 bytes are
    // dropped.
    constexpr qsizetype size = qsizetype(std::tuple_size_v<Chunk>);
    std::vector<Chunk> chunks;
    for (qsizetype at = 0; at + size <= bytes.size() && chunks.size() < limit; at += size) {
        Chunk c;
        std::copy_n(bytes.begin() + at, size, c.begin());
        chunks.push_back(c);
    }
    return chunks;
}

} // namespace

// Stops at the first problem and returns its message. The order matters: the number of trackers is
// settled first because the @T checks compare with it, and those checks come before the loops that
// read the value in front of the @.
Result<> checkSimulatorOptions(const QCommandLineParser& p) {
    if (p.isSet(QStringLiteral("sim-trackers"))) {
        bool ok = false;
        const int n = p.value(QStringLiteral("sim-trackers")).toInt(&ok);
        if (!ok || n < 1 || n > MaxSimTrackers)
            return fail(QStringLiteral("--sim-trackers takes a number of trackers from 1 to %1 (got \"%2\")")
                            .arg(MaxSimTrackers)
                            .arg(p.value(QStringLiteral("sim-trackers")).left(64)));
        // Both options decide which unit a tracker is, so they cannot be combined. --sim-units can
        // be, since the trackers then share that line.
        if (p.isSet(QStringLiteral("sim-unit")))
            return fail(QStringLiteral("--sim-trackers gives each tracker a unit of its own: give it without "
                                       "--sim-unit"));
    }
    // The count has passed its range check by now, or is 1 when the option is absent.
    const int trackers = trackerCount(p);
    for (const char* name : PerTrackerOptions) {
        for (const QString& text : p.values(QLatin1String(name))) {
            // With no --sim-trackers, "3@1" passes and "3@2" is refused.
            const auto aimed = splitAimed(text);
            if (!aimed || aimed->second > trackers)
                return fail(QStringLiteral("--%1: \"%2\" names no tracker; trackers are 1 to %3")
                                .arg(QLatin1String(name), text.left(64))
                                .arg(trackers));
        }
    }
    for (const QString& text : p.values(QStringLiteral("sim-fault"))) {
        const auto aimed = splitAimed(text);
        // False also when the text has no valid aim, so the test below stops at !known before it
        // reads aimed.
        const bool known =
            aimed && std::any_of(std::begin(SimFaults), std::end(SimFaults),
                                 [&](const char* f) { return aimed->first == QLatin1String(f); });
        if (!known || aimed->second > trackers)
            return fail(QStringLiteral("--sim-fault takes NAME or NAME@T, NAME one of no-access, busy, "
                                       "refuse-start, no-answer, keep-settings, T a tracker from 1 to %1 "
                                       "(got \"%2\")")
                            .arg(trackers)
                            .arg(text.left(64)));
    }
    for (const char* name : {"sim-appear-after", "sim-unplug-after", "sim-replug-after"}) {
        for (const QString& text : p.values(QLatin1String(name))) {
            bool ok = false;
            // Dereferenced without a test: these three names are also in PerTrackerOptions, and
            // the loop over that list has already refused each value that does not split.
            const double s = splitAimed(text)->first.toDouble(&ok);
            // The negated form refuses NaN as well as numbers out of range.
            if (!ok || !(s >= 0 && s <= MaxSimSeconds))
                return fail(QStringLiteral("--%1 takes a number of seconds from 0 to %2 (got \"%3\")")
                                .arg(QLatin1String(name))
                                .arg(MaxSimSeconds)
                                .arg(text));
        }
    }
    if (p.isSet(QStringLiteral("sim-latency")) && !latencyOption(p.value(QStringLiteral("sim-latency"))))
        return fail(
            QStringLiteral("--sim-latency takes MS or MS,JITTER, milliseconds from 0 to %1 (got \"%2\")")
                .arg(MaxLatencyMs)
                .arg(p.value(QStringLiteral("sim-latency")).left(64)));
    if (p.isSet(QStringLiteral("sim-units"))) {
        bool ok = false;
        const int units = p.value(QStringLiteral("sim-units")).toInt(&ok);
        if (!ok || units < 1 || units > MaxSimUnits)
            return fail(QStringLiteral("--sim-units takes a number of units from 1 to %1 (got \"%2\")")
                            .arg(MaxSimUnits)
                            .arg(p.value(QStringLiteral("sim-units")).left(64)));
    }
    if (p.isSet(QStringLiteral("sim-unit"))) {
        bool ok = false;
        const int unit = p.value(QStringLiteral("sim-unit")).toInt(&ok);
        if (!ok || unit < 1 || unit > MaxSimUnits)
            return fail(QStringLiteral("--sim-unit takes a unit from 1 to %1 (got \"%2\")")
                            .arg(MaxSimUnits)
                            .arg(p.value(QStringLiteral("sim-unit")).left(64)));
        // makeTracker looks at --sim-units first, so --sim-unit beside it would have no effect.
        if (p.isSet(QStringLiteral("sim-units")))
            return fail(
                QStringLiteral("--sim-unit is one tracker of a line, --sim-units the whole line: give "
                               "one of them"));
    }
    // The folder has to be there beforehand; it is not created here.
    if (p.isSet(QStringLiteral("sim-state")) && !QFileInfo(p.value(QStringLiteral("sim-state"))).isDir())
        return fail(QStringLiteral("--sim-state takes an existing folder (got \"%1\")")
                        .arg(p.value(QStringLiteral("sim-state")).left(256)));
    for (const char* name :
         {"sim-blocks", "sim-fail-record", "sim-fail-block", "sim-fail-firmware-block", "sim-vanish-at"}) {
        for (const QString& text : p.values(QLatin1String(name))) {
            bool ok = false;
            const auto aimed = splitAimed(text);
            // --sim-blocks is the one name in this list that cannot be aimed at a tracker. "60@2"
            // for it leaves ok false and is refused, while "3@2" for the others is read as 3. The
            // string_view makes this a comparison of text and not of pointers.
            const int n = aimed && (aimed->second == 0 || std::string_view(name) != "sim-blocks")
                              ? aimed->first.toInt(&ok)
                              : -1;
            if (!ok || n < 0)
                return fail(QStringLiteral("--%1 takes a whole number of 0 or more (got \"%2\")")
                                .arg(QLatin1String(name), text));
        }
    }
    // makeTracker dereferences the parsed version without testing it and relies on this.
    if (p.isSet(QStringLiteral("sim-firmware")) && !parseVersionText(p.value(QStringLiteral("sim-firmware"))))
        return fail(
            QStringLiteral("--sim-firmware takes a version such as 10.16, each part 0 to 255 (got \"%1\")")
                .arg(p.value(QStringLiteral("sim-firmware"))));
    return {};
}

namespace {

// Tracker k (from 1) of `trackers` side by side; 0 trackers: the one tracker of the options.
Result<std::unique_ptr<SimTracker>> makeTracker(const QCommandLineParser& p, int appearSeconds, int k,
                                                int trackers) {
    // These have to be complete before the tracker is constructed from them below. The setters
    // called afterwards deal with its contents and identity.
    SimOptions o;
    o.appearAfterMs = millis(p, "sim-appear-after", k, appearSeconds * 1000);
    o.unplugAfterMs = millis(p, "sim-unplug-after", k, -1);
    o.replugAfterMs = millis(p, "sim-replug-after", k, -1);
    // The plain flag concerns every tracker, while --sim-fault can pick out one. Either is enough.
    o.refuseStart = p.isSet(QStringLiteral("sim-refuse-start")) || hasFault(p, "refuse-start", k);
    o.noAnswer = p.isSet(QStringLiteral("sim-no-answer")) || hasFault(p, "no-answer", k);
    o.keepSettings = p.isSet(QStringLiteral("sim-keep-settings")) || hasFault(p, "keep-settings", k);
    o.noAccess = p.isSet(QStringLiteral("sim-no-access")) || hasFault(p, "no-access", k);
    // This fault has no flag of its own; --sim-fault is the only way to ask for it.
    o.busy = hasFault(p, "busy", k);
    // Gives trackers side by side different seeds. Tracker 1 keeps the default one.
    o.paceSeed += quint32(k - 1);
    if (p.isSet(QStringLiteral("sim-latency"))) {
        if (const auto latency = latencyOption(p.value(QStringLiteral("sim-latency"))))
            std::tie(o.latencyMs, o.jitterMs) = *latency;
    }
    // makeSimulatorFromOptions gets here without a check of its own, so the options are checked
    // again for each tracker.
    if (Result<> usable = checkSimulatorOptions(p); !usable) return usable.failure();
    if (p.isSet(QStringLiteral("sim-firmware"))) {
        const VersionText v = *parseVersionText(p.value(QStringLiteral("sim-firmware")));
        o.fwMajor = uint8_t(v.major);
        o.fwMinor = uint8_t(v.minor);
    }
    auto sim = std::make_unique<SimTracker>(o);

    // Set first, because the lines and units made further down are copies of this record with a
    // few fields changed. Without --sim-password the password is empty.
    sim->settings() = defaultSimSettings(toCp1251(p.value(QStringLiteral("sim-password"))));
    if (p.isSet(QStringLiteral("sim-settings"))) {
        const Result<QByteArray> bytes =
            readAll(p.value(QStringLiteral("sim-settings")), reports::SettingsLength);
        if (!bytes) return bytes.failure();
        // A file shorter than the record replaces only its beginning, and the bytes after that
        // keep their defaults.
        std::copy_n(bytes->begin(), std::min<qsizetype>(bytes->size(), reports::SettingsLength),
                    sim->settings().begin());
        // The first byte is the report's number, so it is put back whatever the file had there.
        sim->settings()[0] = reports::Settings;
    }

    std::vector<SimBlock> flash;
    if (p.isSet(QStringLiteral("sim-flash"))) {
        const Result<QByteArray> bytes =
            readAll(p.value(QStringLiteral("sim-flash")), qint64(MaxFlashBlocks) * 1024);
        if (!bytes) return bytes.failure();
        flash = wholeChunks<SimBlock>(*bytes, size_t(MaxFlashBlocks));
    } else {
        bool ok = false;
        int blocks = p.value(QStringLiteral("sim-blocks")).toInt(&ok);
        // Tested by ok and not by the number, since 0 blocks is a valid request for an empty
        // flash.
        if (!ok) blocks = 60;
        // The last block gets 9 of its 17 records, so an archive ends part-filled. The default 60
        // blocks hold 59 * 17 + 9 = 1012 records.
        flash = makeFlashArchive(qBound(0, blocks, 4096), 9);
    }
    // Taken before the blocks are moved into the tracker. The cap leaves room for the 119 sessions
    // generated after it: the newest is at most EmptyRecordNo - 1, so none gets the number of an
    // empty slot or wraps round. After 1012 records in the flash, the recent ones are 1013 to
    // 1131.
    const uint32_t lastInFlash = std::min(lastRecordNumber(flash), EmptyRecordNo - 1 - MaxRecentRecords);
    sim->setFlashBlocks(std::move(flash));

    if (p.isSet(QStringLiteral("sim-recent"))) {
        const Result<QByteArray> bytes =
            readAll(p.value(QStringLiteral("sim-recent")), qint64(MaxRecentRecords) * 57);
        if (!bytes) return bytes.failure();
        sim->setRecentRecords(wholeChunks<SimRecord>(*bytes, size_t(MaxRecentRecords)));
    } else {
        // The sessions after the last one in the flash.
        sim->setRecentRecords(makeRecentRecords(MaxRecentRecords, lastInFlash + uint32_t(MaxRecentRecords)));
    }
    bool ok = false;
    // Four cases follow: trackers sharing a line, trackers with one unit each, a single tracker
    // working through a whole line, and a single tracker being one unit of it. With none of these
    // options a single tracker keeps the identity it was constructed with.
    if (trackers > 0 && p.isSet(QStringLiteral("sim-units"))) {
        // A line shared by the trackers: tracker k takes units k, k + N, k + 2N... in turn, the next
        // as each is unplugged.
        const std::vector<SimUnit> all =
            makeSimLine(p.value(QStringLiteral("sim-units")).toInt(), sim->settings());
        std::vector<SimUnit> own;
        // Units count from 0 here and trackers from 1. With 3 trackers and 8 units, tracker 2
        // takes indexes 1, 4 and 7, which are units 2, 5 and 8.
        for (size_t u = size_t(k - 1); u < all.size(); u += size_t(trackers))
            own.push_back(all[u]);
        if (own.empty())
            sim->unplug(); // more trackers than units: an empty place on the hub
        else
            sim->setLine(std::move(own));
    } else if (trackers > 0) {
        // Each its own unit of a line: device ID, IMEI and record, unless a settings file stands for it.
        const SimUnit unit = makeSimLine(k, sim->settings()).back();
        // The unit is the last of a line of k, so tracker 3 has device ID 10303, the same as unit
        // 3 of a --sim-units line. The identity is set even when a settings file supplies the
        // record.
        sim->setIdentity(unit.deviceId, unit.imei);
        if (!p.isSet(QStringLiteral("sim-settings"))) sim->settings() = unit.settings;
    } else if (p.isSet(QStringLiteral("sim-units"))) {
        sim->setLine(makeSimLine(p.value(QStringLiteral("sim-units")).toInt(), sim->settings()));
    } else if (p.isSet(QStringLiteral("sim-unit"))) {
        // The unit's own record unless a settings file stands for it.
        const int k = p.value(QStringLiteral("sim-unit")).toInt();
        const SimUnit unit = makeSimLine(k, sim->settings()).back();
        sim->setIdentity(unit.deviceId, unit.imei);
        if (!p.isSet(QStringLiteral("sim-settings"))) sim->settings() = unit.settings;
    }
    // Comes after the identity, line and record are set, since the folder keeps its files by IMEI.
    if (p.isSet(QStringLiteral("sim-state"))) sim->keepSettingsIn(p.value(QStringLiteral("sim-state")));
    // Each call sets ok afresh, so an option that was not given leaves its failure unarmed
    // whatever the one before it did.
    if (const int n = wholeFor(p, "sim-fail-record", k, &ok); ok) sim->failRecentRecordAt(n);
    if (const int n = wholeFor(p, "sim-fail-block", k, &ok); ok) sim->failFlashBlockAt(n);
    if (const int n = wholeFor(p, "sim-fail-firmware-block", k, &ok); ok) sim->failFirmwareBlockAt(n);
    if (const int n = wholeFor(p, "sim-vanish-at", k, &ok); ok) sim->vanishAtExchange(n);
    return sim;
}

} // namespace

Result<std::unique_ptr<SimTracker>> makeSimulatorFromOptions(const QCommandLineParser& p, int appearSeconds) {
    // Tracker 1 with a count of 0: values aimed at @1 still apply, but the tracker gets no unit
    // unless --sim-units or --sim-unit asks for one.
    return makeTracker(p, appearSeconds, 1, 0);
}

Result<SimulatedDoor> makeSimulatedDoor(const QCommandLineParser& p, int appearSeconds) {
    // Needed before trackerCount below, which does not test its number.
    if (Result<> usable = checkSimulatorOptions(p); !usable) return usable.failure();
    SimulatedDoor door;
    // Decided by the option's presence and not by its number: --sim-trackers 1 still makes a
    // bench, whose tracker takes the identity of unit 1.
    if (!p.isSet(QStringLiteral("sim-trackers"))) {
        auto sim = makeSimulatorFromOptions(p, appearSeconds);
        if (!sim) return sim.failure();
        // Taken before the move on the next line, which leaves the local pointer empty.
        door.watcher = &(*sim)->watcher();
        door.transport = std::move(*sim);
        return door;
    }
    auto bench = std::make_unique<SimBench>();
    const int trackers = trackerCount(p);
    // Counted up from 1 because the bench gives out its nodes in the order of adding, so tracker T
    // of the options sits on the T-th node. One failure drops the bench and the trackers already
    // on it.
    for (int k = 1; k <= trackers; ++k) {
        auto sim = makeTracker(p, appearSeconds, k, trackers);
        if (!sim) return sim.failure();
        bench->add(std::move(*sim));
    }
    // The watcher is a member of the bench, so this pointer is good only as long as the transport
    // that owns the bench.
    door.watcher = &bench->watcher();
    door.transport = std::move(bench);
    return door;
}

// Returns the first argument whose bytes do not survive decoding and encoding again, in its
// decoded form, or a null string when they all do. The program's own name, argv[0], is not looked
// at.
QString undecodableArgument(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        const QString decoded = QFile::decodeName(raw);
        // In a UTF-8 locale a stray byte 0xFF decodes to the replacement character, which encodes
        // to three other bytes, so the comparison fails.
        if (QFile::encodeName(decoded) != raw) return decoded;
    }
    return {};
}
