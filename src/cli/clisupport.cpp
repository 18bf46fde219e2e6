// SPDX-License-Identifier: GPL-3.0-or-later
#include "clisupport.h"

#include "cli/terminal.h"
#include "device/firmwareversions.h"
#include "device/hidapitransport.h"
#include "settings/settingsfile.h"
#include "sim/simoptions.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <unistd.h>

std::unique_ptr<CliDevice> openDevice(const QCommandLineParser& p, int* exitCode) {
    auto device = makeDevice(p, exitCode);
    if (!device) return nullptr;
    bool ok = false;
    const double wait = p.value("wait").toDouble(&ok);
    if (!device->waitConnected(ok ? wait : 5.0)) {
        message(QStringLiteral("No tracker found (vendor 0000, product 0333)."));
        *exitCode = NoDevice;
        return nullptr;
    }
    return device;
}

std::optional<uint16_t> firmwareOption(const QCommandLineParser& p) {
    if (!p.isSet("firmware")) return firmware::Newest;
    const QStringList parts = p.value("firmware").split('.');
    bool a = false, b = false;
    const int major = parts.value(0).toInt(&a), minor = parts.value(1).toInt(&b);
    if (parts.size() != 2 || !a || !b || major < 0 || minor < 0 || major * 100 + minor > 65535) {
        message(QStringLiteral("--firmware takes a version such as 10.16"));
        return std::nullopt;
    }
    return uint16_t(major * 100 + minor);
}

std::unique_ptr<CliDevice> makeDevice(const QCommandLineParser& p, int* exitCode) {
    std::unique_ptr<HidTransport> transport;
    if (p.isSet("simulate")) {
        QString error;
        auto sim = makeSimulatorFromOptions(p, &error);
        if (!sim) {
            message(error);
            *exitCode = FileError;
            return nullptr;
        }
        transport = std::move(sim);
    } else {
        transport = std::make_unique<HidapiTransport>();
    }
    return std::make_unique<CliDevice>(std::move(transport));
}

bool readFile(const QString& path, qint64 max, QByteArray* bytes, qint64* size) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        message(QStringLiteral("Cannot read \"%1\": %2").arg(path, f.errorString()));
        return false;
    }
    if (size) *size = f.size();
    *bytes = f.read(max);
    return true;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        message(QStringLiteral("Cannot write \"%1\": %2").arg(path, f.errorString()));
        return false;
    }
    return true;
}

bool loadRecord(const QString& path, SettingsRecord* record) {
    QByteArray bytes;
    qint64 size = 0;
    if (!readFile(path, SettingsRecord::Size, &bytes, &size)) return false;
    const QString note =
        configurationFileNote(loadConfigurationBytes(bytes, size, *record), QFileInfo(path).fileName());
    if (!note.isEmpty()) message(note);
    return true;
}

std::optional<QString> passwordFromUser(const QCommandLineParser& p) {
    if (p.isSet("password-file")) {
        QFile f(p.value("password-file"));
        if (!f.open(QIODevice::ReadOnly)) {
            message(QStringLiteral("Cannot read the password file \"%1\": %2")
                        .arg(f.fileName(), f.errorString()));
            return std::nullopt;
        }
        QString line = QString::fromUtf8(f.readLine());
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        return line;
    }
    if (qEnvironmentVariableIsSet("TROVIK_PASSWORD")) return qEnvironmentVariable("TROVIK_PASSWORD");
    if (!isatty(STDIN_FILENO)) {
        message(QStringLiteral(
            "The settings are protected by a password: give it with --password-file or TROVIK_PASSWORD."));
        return std::nullopt;
    }
    return promptHidden("Password: ");
}

void CliSettingsPrompts::passwordRejected() {
    message(QStringLiteral("Incorrect password!"));
}

bool CliSettingsPrompts::editSettings(SettingsRecord& record, uint16_t) {
    if (!replacement_) return false;
    record = *replacement_;
    return true;
}

int settingsOutcomeExit(SettingsOutcome o) {
    switch (o) {
    case SettingsOutcome::NotConnected:
        return NoDevice;
    case SettingsOutcome::ReadFailed:
        message(QStringLiteral("The settings could not be read."));
        return ExchangeFailed;
    case SettingsOutcome::PasswordCancelled:
    case SettingsOutcome::PasswordRefused:
        return WrongPassword;
    case SettingsOutcome::DeviceLost:
        message(QStringLiteral("The tracker was lost."));
        return ExchangeFailed;
    case SettingsOutcome::Cancelled:
    case SettingsOutcome::Written:
        return Ok;
    }
    return Ok;
}
