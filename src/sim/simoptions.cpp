// SPDX-License-Identifier: GPL-3.0-or-later
#include "simoptions.h"

#include "simdata.h"

#include "device/cp1251.h"

#include "io/fileread.h"

void addSimulatorOptions(QCommandLineParser& parser) {
    parser.addOptions({
        {"simulate", "Attach the built-in simulated tracker instead of a USB device."},
        {"sim-settings", "Simulated tracker: its settings record from a configuration file.", "file.tcfg"},
        {"sim-password", "Simulated tracker: its control password (when no settings file is given).", "text"},
        {"sim-recent", "Simulated tracker: recent records, raw 57-byte records (up to 119).", "file"},
        {"sim-flash", "Simulated tracker: flash archive, raw 1024-byte blocks.", "file"},
        {"sim-blocks", "Simulated tracker: generate a flash archive of this many blocks (default 60).",
         "count"},
        {"sim-firmware", "Simulated tracker: firmware version (default 10.16).", "M.N"},
        {"sim-appear-after", "Simulated tracker: plugged in after this many seconds (default 1).", "seconds"},
        {"sim-unplug-after", "Simulated tracker: unplugged after this many seconds.", "seconds"},
        {"sim-replug-after", "Simulated tracker: plugged in again after this many seconds.", "seconds"},
        {"sim-refuse-start", "Simulated tracker: refuse the start command."},
        {"sim-no-answer", "Simulated tracker: answer no command (a tracker that hangs)."},
        {"sim-no-access", "Simulated tracker: present, but its node cannot be opened (no udev rule)."},
        {"sim-units",
         "Simulated tracker: a line of N units, each with its own device ID, IMEI and settings record; "
         "each is unplugged 2 s after its last settings exchange and the next is plugged in 1 s later.",
         "N"},
        {"sim-fail-record", "Simulated tracker: fail the k-th recent-record request (from 0).", "k"},
        {"sim-fail-block", "Simulated tracker: fail the k-th flash-block request (from 0).", "k"},
        {"sim-fail-firmware-block", "Simulated tracker: fail firmware block k (from 0).", "k"},
    });
}

namespace {

constexpr int MaxRecentRecords = 119, MaxFlashBlocks = 4096;

// Through the program's one reader: only a regular file, and no more than the simulated
// tracker can hold.
bool readAll(const QString& path, qint64 limit, QByteArray* bytes, QString* error) {
    FileReadResult read = readRegularFile(path, limit);
    if (!read.ok()) {
        *error = QStringLiteral("Cannot read \"%1\": %2").arg(path, read.reason);
        return false;
    }
    *bytes = std::move(read.bytes);
    return true;
}

int millis(const QCommandLineParser& p, const char* name, int fallback) {
    bool ok = false;
    const double s = p.value(QLatin1String(name)).toDouble(&ok);
    return ok ? int(s * 1000) : fallback;
}

// A file's bytes as whole records (or blocks) of the chunk's size, at most `limit` of them; a
// partial one at the end is left out.
template <class Chunk> std::vector<Chunk> wholeChunks(const QByteArray& bytes, size_t limit) {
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

std::unique_ptr<SimTracker> makeSimulatorFromOptions(const QCommandLineParser& p, QString* error) {
    SimOptions o;
    o.appearAfterMs = millis(p, "sim-appear-after", 1000);
    o.unplugAfterMs = millis(p, "sim-unplug-after", -1);
    o.replugAfterMs = millis(p, "sim-replug-after", -1);
    o.refuseStart = p.isSet(QStringLiteral("sim-refuse-start"));
    o.noAnswer = p.isSet(QStringLiteral("sim-no-answer"));
    o.noAccess = p.isSet(QStringLiteral("sim-no-access"));
    if (p.isSet(QStringLiteral("sim-firmware"))) {
        const QStringList parts = p.value(QStringLiteral("sim-firmware")).split('.');
        bool okMajor = false, okMinor = false;
        const int major = parts.value(0).toInt(&okMajor), minor = parts.value(1).toInt(&okMinor);
        if (parts.size() != 2 || !okMajor || !okMinor || major < 0 || major > 255 || minor < 0 ||
            minor > 255) {
            *error = QStringLiteral("--sim-firmware takes a version such as 10.16");
            return nullptr;
        }
        o.fwMajor = uint8_t(major);
        o.fwMinor = uint8_t(minor);
    }
    auto sim = std::make_unique<SimTracker>(o);

    sim->settings() = defaultSimSettings(toCp1251(p.value(QStringLiteral("sim-password"))));
    if (p.isSet(QStringLiteral("sim-settings"))) {
        QByteArray bytes;
        if (!readAll(p.value(QStringLiteral("sim-settings")), reports::SettingsLength, &bytes, error))
            return nullptr;
        std::copy_n(bytes.begin(), std::min<qsizetype>(bytes.size(), reports::SettingsLength),
                    sim->settings().begin());
        sim->settings()[0] = reports::Settings;
    }

    if (p.isSet(QStringLiteral("sim-recent"))) {
        QByteArray bytes;
        if (!readAll(p.value(QStringLiteral("sim-recent")), qint64(MaxRecentRecords) * 57, &bytes, error))
            return nullptr;
        sim->setRecentRecords(wholeChunks<SimRecord>(bytes, size_t(MaxRecentRecords)));
    } else {
        sim->setRecentRecords(makeRecentRecords(119, 20000));
    }

    if (p.isSet(QStringLiteral("sim-flash"))) {
        QByteArray bytes;
        if (!readAll(p.value(QStringLiteral("sim-flash")), qint64(MaxFlashBlocks) * 1024, &bytes, error))
            return nullptr;
        sim->setFlashBlocks(wholeChunks<SimBlock>(bytes, size_t(MaxFlashBlocks)));
    } else {
        bool ok = false;
        int blocks = p.value(QStringLiteral("sim-blocks")).toInt(&ok);
        if (!ok) blocks = 60;
        sim->setFlashBlocks(makeFlashArchive(qBound(0, blocks, 4096), 9));
    }
    bool ok = false;
    if (p.isSet(QStringLiteral("sim-units"))) {
        const int units = p.value(QStringLiteral("sim-units")).toInt(&ok);
        if (!ok || units < 1 || units > 10000) {
            *error = QStringLiteral("--sim-units takes a number of units from 1 to 10000");
            return nullptr;
        }
        sim->setLine(makeSimLine(units, sim->settings()));
    }
    if (const int k = p.value(QStringLiteral("sim-fail-record")).toInt(&ok); ok) sim->failRecentRecordAt(k);
    if (const int k = p.value(QStringLiteral("sim-fail-block")).toInt(&ok); ok) sim->failFlashBlockAt(k);
    if (const int k = p.value(QStringLiteral("sim-fail-firmware-block")).toInt(&ok); ok)
        sim->failFirmwareBlockAt(k);
    return sim;
}
