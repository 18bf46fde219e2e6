// SPDX-License-Identifier: GPL-3.0-or-later
#include "simoptions.h"

#include "simdata.h"

#include "device/cp1251.h"

#include <QFile>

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

bool readAll(const QString& path, QByteArray* bytes, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read \"%1\": %2").arg(path, f.errorString());
        return false;
    }
    *bytes = f.readAll();
    return true;
}

int millis(const QCommandLineParser& p, const char* name, int fallback) {
    bool ok = false;
    const double s = p.value(QLatin1String(name)).toDouble(&ok);
    return ok ? int(s * 1000) : fallback;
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
        if (!readAll(p.value(QStringLiteral("sim-settings")), &bytes, error)) return nullptr;
        std::copy_n(bytes.begin(), std::min<qsizetype>(bytes.size(), reports::SettingsLength),
                    sim->settings().begin());
        sim->settings()[0] = reports::Settings;
    }

    if (p.isSet(QStringLiteral("sim-recent"))) {
        QByteArray bytes;
        if (!readAll(p.value(QStringLiteral("sim-recent")), &bytes, error)) return nullptr;
        std::vector<SimRecord> records;
        for (qsizetype at = 0; at + 57 <= bytes.size() && records.size() < 119; at += 57) {
            SimRecord r;
            std::copy_n(bytes.begin() + at, 57, r.begin());
            records.push_back(r);
        }
        sim->setRecentRecords(std::move(records));
    } else {
        sim->setRecentRecords(makeRecentRecords(119, 20000));
    }

    if (p.isSet(QStringLiteral("sim-flash"))) {
        QByteArray bytes;
        if (!readAll(p.value(QStringLiteral("sim-flash")), &bytes, error)) return nullptr;
        std::vector<SimBlock> blocks;
        for (qsizetype at = 0; at + 1024 <= bytes.size() && blocks.size() < 4096; at += 1024) {
            SimBlock b;
            std::copy_n(bytes.begin() + at, 1024, b.begin());
            blocks.push_back(b);
        }
        sim->setFlashBlocks(std::move(blocks));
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
