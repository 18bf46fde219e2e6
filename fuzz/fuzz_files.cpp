// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of files a person gives: the input is written to a file and read as a firmware
// image (then sent to the simulated tracker), a password file, the simulator's settings,
// recent-record and flash files, and, split in two, the two files of `settings diff`.
#include "firmware/firmwareimage.h"
#include "firmware/firmwareupload.h"
#include "settings/passwordfile.h"
#include "settings/settingsdiff.h"
#include "settings/settingsfile.h"
#include "sim/simoptions.h"

#include <algorithm>

#include <QBuffer>
#include <QCommandLineParser>
#include <QFile>
#include <QTemporaryDir>

namespace {
struct Quiet : RunProgress {
    void begin() override {}
    void step(int, const QString&) override {}
    void end() override {}
};

const QTemporaryDir& folder() {
    static const QTemporaryDir dir;
    return dir;
}

QString put(const QString& name, const QByteArray& bytes) {
    const QString path = folder().filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    return path;
}

SettingsRecord recordFrom(const QByteArray& bytes) {
    SettingsRecord r;
    loadConfigurationBytes(bytes.left(SettingsRecord::Size), bytes.size(), r);
    return r;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = put(QStringLiteral("input"), input);

    const FileReadResult image = readFirmwareImage(path, Language::Russian);
    if (image.ok() != (size > 0)) __builtin_trap();
    if (image.ok() && size <= 8 * 1024) {
        SimOptions options;
        options.autoReports = false;
        options.appearAfterMs = 0;
        SimTracker sim(options);
        DeviceLink link(sim);
        link.tick();
        QBuffer buffer;
        buffer.setData(image->bytes);
        buffer.open(QIODevice::ReadOnly);
        Quiet quiet;
        const FirmwareResult result =
            uploadFirmware(link, buffer, image->bytes.size(), quiet, Language::Russian);
        if (result.outcome == FirmwareOutcome::Written && sim.firmwareImage().left(int(size)) != input)
            __builtin_trap(); // the tracker did not get the file's bytes
    }

    const FileReadResult start = readRegularFile(path, PasswordFileLimit, Language::Russian);
    if (start) {
        const Result<QString> password = passwordFromFileStart(start->bytes, start->size, Language::Russian);
        if (!password && password.reason().isEmpty()) __builtin_trap();
    }

    QCommandLineParser parser;
    addSimulatorOptions(parser);
    if (parser.parse(
            {"trovik", "--simulate", "--sim-settings", path, "--sim-recent", path, "--sim-flash", path})) {
        if (!makeSimulatorFromOptions(parser)) __builtin_trap(); // a regular file always loads
    }

    const qsizetype half = input.size() / 2;
    const SettingsRecord a = recordFrom(input.left(half)), b = recordFrom(input.mid(half));
    // Every byte after the report ID is accounted for: no difference listed means equal records,
    // and the control password is never given as a value.
    const auto differences = settingsDifferences(a, b, uint16_t(size), size % 2);
    const bool equal = std::equal(a.bytes().begin() + 1, a.bytes().end(), b.bytes().begin() + 1);
    if (differences.empty() != equal) __builtin_trap();
    for (const SettingDifference& d : differences)
        if (d.secret && !(d.before.isEmpty() && d.after.isEmpty())) __builtin_trap();
    return 0;
}
