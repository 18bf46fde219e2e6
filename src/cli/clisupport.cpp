// SPDX-License-Identifier: GPL-3.0-or-later
#include "clisupport.h"

#include "cli/terminal.h"
#include "device/firmwareversions.h"
#include "device/hidapitransport.h"
#include "settings/settingsfile.h"
#include "sim/simoptions.h"
#include "ui/linkproblemtext.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

std::unique_ptr<CliDevice> openDevice(const QCommandLineParser& p, int* exitCode) {
    auto device = makeDevice(p, exitCode);
    if (!device) return nullptr;
    bool ok = false;
    const double wait = p.value("wait").toDouble(&ok);
    if (!device->waitConnected(ok ? wait : 5.0)) {
        // Say why, as the doctor would: no tracker, no access to its node, refused start...
        // (in English, as every message on standard error).
        message(linkProblemLine(device->link().problem(), true));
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

std::optional<FileReadResult> readFile(const QString& path, qint64 limit) {
    FileReadResult read = readRegularFile(path, limit);
    if (!read.ok()) {
        message(QStringLiteral("Cannot read \"%1\": %2").arg(path, read.reason));
        return std::nullopt;
    }
    return read;
}

bool writeFile(const QString& path, const QByteArray& bytes, FileAccess access) {
    const FileWriteResult written = writeWholeFile(path, bytes, access);
    if (!written.ok) message(QStringLiteral("Cannot write \"%1\": %2").arg(path, written.reason));
    return written.ok;
}

bool loadRecord(const QString& path, SettingsRecord* record) {
    const auto read = readFile(path, SettingsRecord::Size);
    if (!read) return false;
    const QString note = configurationFileNote(loadConfigurationBytes(read->bytes, read->size, *record),
                                               QFileInfo(path).fileName());
    if (!note.isEmpty()) message(note);
    return true;
}

namespace {

// The first line of a password file. It can hold no more than the record's password field.
std::optional<QString> passwordFromFile(const QString& path) {
    constexpr qint64 Limit = 256;
    const auto read = readFile(path, Limit);
    if (!read) return std::nullopt;
    const qsizetype end = read->bytes.indexOf('\n');
    if (end < 0 && read->size > Limit) {
        message(QStringLiteral("Cannot read \"%1\": %2").arg(path, tooLargeReason(Limit)));
        return std::nullopt;
    }
    QString line = QString::fromUtf8(read->bytes.left(end < 0 ? read->bytes.size() : end));
    if (line.endsWith('\r')) line.chop(1);
    if (line.size() > field::PasswordWidth) {
        message(QStringLiteral("The first line of \"%1\" is longer than a control password (%2 characters).")
                    .arg(path)
                    .arg(field::PasswordWidth));
        return std::nullopt;
    }
    return line;
}

} // namespace

std::optional<QString> CliSettingsPrompts::askPassword() {
    if (parser_.isSet("password-file")) {
        auto password = passwordFromFile(parser_.value("password-file"));
        passwordFileFailed_ = !password;
        return password;
    }
    if (qEnvironmentVariableIsSet("TROVIK_PASSWORD")) return qEnvironmentVariable("TROVIK_PASSWORD");
    if (!isatty(STDIN_FILENO)) {
        message(QStringLiteral("The settings record holds a control password: give it with --password-file "
                               "or TROVIK_PASSWORD."));
        return std::nullopt;
    }
    return promptHidden("Password: ");
}

void CliSettingsPrompts::passwordRejected() {
    message(QStringLiteral("Incorrect password!"));
}

bool CliSettingsPrompts::editSettings(SettingsRecord& record, uint16_t deviceVersion) {
    return edit_ && edit_(record, deviceVersion);
}

int CliSettingsPrompts::exitCode(PasswordCheck check) const {
    switch (check) {
    case PasswordCheck::Accepted:
        return Ok;
    case PasswordCheck::Cancelled:
        return exitCode(SettingsOutcome::PasswordCancelled);
    case PasswordCheck::Refused:
        return exitCode(SettingsOutcome::PasswordRefused);
    }
    return Ok;
}

int CliSettingsPrompts::exitCode(SettingsOutcome outcome) const {
    switch (outcome) {
    case SettingsOutcome::NotConnected:
        return NoDevice;
    case SettingsOutcome::PasswordCancelled:
        return passwordFileFailed_ ? FileError : WrongPassword;
    case SettingsOutcome::PasswordRefused: // "Incorrect password!" was told already
        return WrongPassword;
    case SettingsOutcome::ReadFailed:
    case SettingsOutcome::DeviceLost:
    case SettingsOutcome::WriteFailed:
        message(settingsOutcomeReason(outcome));
        return ExchangeFailed;
    case SettingsOutcome::Cancelled:
    case SettingsOutcome::Written:
        return Ok;
    }
    return Ok;
}
