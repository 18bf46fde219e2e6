// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clisupport.h"

#include "cli/standardstreams.h"
#include "cli/terminal.h"
#include "device/firmwareversions.h"
#include "device/hidapitransport.h"
#include "device/linkproblemtext.h"
#include "device/reports.h"
#include "device/versiontext.h"
#include "language/uilanguage.h"
#include "replay/replayoptions.h"
#include "replay/taptransport.h"
#include "settings/passwordfile.h"
#include "settings/settingsfile.h"
#include "sim/simoptions.h"

#include "trovik_version.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <optional>

// Turns the parsed command line into what a command works with: a language, checked numbers, a
// connected tracker, file contents, a password and an exit code. On the way to a tracker, makeDoor
// picks the transport, makeTransport may wrap it for recording, makeDevice builds a CliDevice on
// it, and openDevice then has chooseTracker and waitConnected settle which tracker is used. The
// option and file helpers print their own reason and return nothing or false, so a caller just
// stops; those returning a CliResult carry the reason in the failure, or an empty one when it was
// already told. CliSettingsPrompts remembers from askPassword to exitCode whether the password
// file failed.
Language cliLanguage(const QCommandLineParser& p) {
    if (!p.isSet(QStringLiteral("lang"))) return localeLanguage(QLocale::system());
    return languageOf(p.value(QStringLiteral("lang")) == QLatin1String("en"));
}

// The cut comes before the escaping, so an escape sequence is not split; the result can therefore
// be longer than the 64 characters kept. A value of 100 plain characters shows its first 64 and an
// ellipsis, one of exactly 64 is shown whole.
QString shownValue(const QString& value) {
    constexpr qsizetype Shown = 64;
    return escapeControls(value.size() > Shown ? value.left(Shown) + QStringLiteral("…") : value);
}

std::optional<double> secondsOption(const QCommandLineParser& p, const QString& name, double fallback) {
    // The fallback is returned as it is, not held to the range below.
    if (!p.isSet(name)) return fallback;
    bool ok = false;
    const double value = p.value(name).toDouble(&ok);
    if (ok && value >= 0 && value <= 1e9) return value; // also refuses nan and inf
    message(BiText{"--%1: нужно число секунд, 0 или больше (дано \"%2\")",
                   "--%1 takes a number of seconds, 0 or more (got \"%2\")"}
                .text(cliLanguage(p))
                .arg(name, shownValue(p.value(name))));
    return std::nullopt;
}

// toInt sets ok to false for a fraction, stray text or a number too large for int, so all of these
// end in the same message as a number below `least`. With least 1, "3" gives 3, while "0" and
// "2.5" are refused.
std::optional<int> countOption(const QCommandLineParser& p, const QString& name, int fallback, int least) {
    if (!p.isSet(name)) return fallback;
    bool ok = false;
    const int value = p.value(name).toInt(&ok);
    if (ok && value >= least) return value;
    // The typed value is filled in last: each arg() call replaces the lowest marker left, so a
    // "%3" typed by the person would otherwise be taken for one of the message's own.
    message(BiText{"--%1: нужно целое число, %2 или больше (дано \"%3\")",
                   "--%1 takes a whole number of %2 or more (got \"%3\")"}
                .text(cliLanguage(p))
                .arg(name)
                .arg(least)
                .arg(shownValue(p.value(name))));
    return std::nullopt;
}

CliResult<std::unique_ptr<CliDevice>> openDevice(const QCommandLineParser& p, Reach reach) {
    auto device = makeDevice(p);
    if (!device) return device;
    CliDevice& tracker = **device;
    // The choice comes before the wait because it sets the path the link is to connect to. When it
    // fails, its failure is passed on unchanged, Usage and NoDevice alike.
    if (const CliResult<void> chosen = chooseTracker(p, tracker, reach); !chosen) return chosen.failure();
    // secondsOption gives nothing for a value it refused, having told why; value_or then supplies
    // the same 5 seconds as a missing option.
    if (!tracker.waitConnected(secondsOption(p, "wait", 5.0).value_or(5.0))) {
        // Several trackers tried: each one's problem.
        if (!interrupted && tracker.link().trackerProblems().size() > 1) {
            // One line for each tracker tried, after which the failure goes out with an empty
            // reason because everything has been told. An interrupted wait skips this and is left
            // without a reason too.
            for (const LinkProblem& problem : tracker.link().trackerProblems())
                message(QString::fromStdString(problem.path) + ": " +
                        linkProblemLine(problem, cliLanguage(p)));
            return fail(Exit::NoDevice, QString());
        }
        // Say why, as the doctor would: no tracker, no access to its node, refused start...
        return fail(Exit::NoDevice,
                    interrupted ? QString() : linkProblemLine(tracker.link().problem(), cliLanguage(p)));
    }
    return device;
}

// Without the option the newest known firmware is assumed. A typed 10.16 becomes 10 × 100 + 16 =
// 1016; the largest accepted, 255.255, becomes 25755, so the narrowing to 16 bits loses nothing.
std::optional<uint16_t> firmwareOption(const QCommandLineParser& p) {
    if (!p.isSet("firmware")) return firmware::Newest;
    const auto typed = parseVersionText(p.value("firmware"));
    if (!typed) {
        message(BiText{"--firmware: нужна версия вида 10.16, каждая часть от 0 до 255 (дано \"%1\")",
                       "--firmware takes a version such as 10.16, each part 0 to 255 (got \"%1\")"}
                    .text(cliLanguage(p))
                    .arg(shownValue(p.value("firmware"))));
        return std::nullopt;
    }
    return uint16_t(typed->deviceVersion());
}

namespace {

// The order of the tests is the precedence: --replay wins over --simulate, and real hardware is
// reached only when neither is given.
CliResult<std::unique_ptr<HidTransport>> makeDoor(const QCommandLineParser& p) {
    auto replay = replayFromOptions(p, cliLanguage(p));
    if (!replay) return fail(Exit::FileError, replay.reason());
    // A good result may still hold no transport: that means no replay was asked for, and the
    // choice goes on.
    if (*replay) return std::move(*replay);
    if (!p.isSet("simulate")) return std::make_unique<HidapiTransport>();
    auto sim = makeSimulatedDoor(p, CliSimAppearSeconds);
    if (!sim) return fail(Exit::FileError, sim.reason());
    return std::move(sim->transport);
}

} // namespace

// The tap takes ownership of the door and stands in for it, so the device built on top needs no
// knowledge of the recording. If the recording cannot be set up, tap and door are both destroyed
// on return and the command gets no transport.
CliResult<std::unique_ptr<HidTransport>> makeTransport(const QCommandLineParser& p) {
    auto door = makeDoor(p);
    if (!door) return door;
    if (!p.isSet("record")) return door;
    auto tap = std::make_unique<TapTransport>(std::move(*door));
    // Recording is set up before the transport is handed on, so no exchange can precede it. The
    // lambda sends what the recording reports through it to message().
    const Result<> recording = recordFromOptions(p, *tap, QStringLiteral("trovik-cli " TROVIK_VERSION),
                                                 cliLanguage(p), [](const QString& why) { message(why); });
    if (!recording) return fail(Exit::FileError, recording.reason());
    return std::unique_ptr<HidTransport>(std::move(tap));
}

CliResult<std::unique_ptr<CliDevice>> makeDevice(const QCommandLineParser& p) {
    auto transport = makeTransport(p);
    if (!transport) return transport.failure();
    return std::make_unique<CliDevice>(std::move(*transport));
}

// Only the last part of a path is shown: "/tmp/unit.bin" becomes "unit.bin".
QString shownFileName(const QString& path, Language language) {
    if (namesStandardInput(path)) return BiText{"стандартный ввод", "standard input"}.text(language);
    return QFileInfo(path).fileName();
}

// Both branches tell a failure before returning it, so a caller that prints the reason again would
// show it twice.
FileReadResult readFile(const QString& path, qint64 limit, Language language) {
    if (namesStandardInput(path)) {
        FileReadResult read = readStandardInput(limit, language);
        if (!read)
            message(BiText{"Не удалось прочитать стандартный ввод: %1", "Cannot read standard input: %1"}
                        .text(language)
                        .arg(read.reason()));
        return read;
    }
    FileReadResult read = readRegularFile(path, limit, language);
    if (!read) message(cannotReadText(path, read.reason(), language));
    return read;
}

// `access` matters only for a named file; standard output takes the first branch and ignores it.
bool writeFile(const QString& path, const QByteArray& bytes, Language language, FileAccess access) {
    if (namesStandardOutput(path)) {
        const Result<> written = writeStandardOutput(bytes, language);
        if (!written)
            message(BiText{"Стандартный вывод не записан: %1", "Standard output could not be written: %1"}
                        .text(language)
                        .arg(written.reason()));
        return written.ok();
    }
    // A file is written in a moment, whole or not at all: a signal meanwhile waits for the outcome,
    // so that a file written whole is not followed by the signal's exit code. A pipe or a device
    // may wait for its reader as long as it likes: a signal still ends that wait at once.
    std::optional<StopBySignal> waits;
    if (!writtenAsStream(path)) waits.emplace();
    const Result<> written = writeWholeFile(path, bytes, language, access);
    if (written) {
        // Called while `waits` is still in scope: a signal that came during the write of a regular
        // file finds the work already marked done when the guard ends.
        workDone();
        return true;
    }
    message(cannotWriteText(path, written.reason(), language));
    return false;
}

bool sendableConfiguration(const QString& path, const FileContents& file, bool force, Language language) {
    // The emptiness test must precede the look at byte 0. The cast is needed because char may be
    // signed, and an ID of 0x80 or more would then compare as negative. Only this first byte is
    // checked, not the length or the rest.
    if (force || (!file.bytes.isEmpty() && uint8_t(file.bytes[0]) == reports::Settings)) return true;
    message((file.bytes.isEmpty()
                 ? BiText{"\"%1\" пуст, это не файл конфигурации; с --force он будет отправлен всё равно.",
                          "\"%1\" is empty, not a configuration file; --force sends it anyway."}
                 : BiText{"\"%1\" не начинается с ID отчёта настроек, это не файл конфигурации; с --force он "
                          "будет отправлен всё равно.",
                          "\"%1\" is without the settings report ID, not a configuration file; --force sends "
                          "it anyway."})
                .text(language)
                .arg(path));
    return false;
}

// False means only that the file could not be read, and the record is then untouched. A note about
// the contents is printed but the load still counts, so a caller cannot learn from the result that
// there was one.
bool loadRecord(const QString& path, SettingsRecord* record, Language language) {
    const auto read = readFile(path, SettingsRecord::Size, language);
    if (!read) return false;
    const QString note = configurationFileNote(loadConfigurationBytes(read->bytes, read->size, *record),
                                               shownFileName(path, language));
    if (!note.isEmpty()) message(note);
    return true;
}

namespace {

std::optional<QString> passwordFromFile(const QString& path, Language language) {
    const auto read = readFile(path, PasswordFileLimit, language);
    // readFile has told its reason already; only a file that was read but holds no usable password
    // is told below.
    if (!read) return std::nullopt;
    const Result<QString> password = passwordFromFileStart(read->bytes, read->size, language);
    if (!password) {
        message(cannotReadText(path, password.reason(), language));
        return std::nullopt;
    }
    return *password;
}

} // namespace

// The first source present decides: the file, then the environment, then the terminal. A password
// file that fails does not fall through to the others, so a script that names one is never left
// waiting at a prompt.
std::optional<QString> CliSettingsPrompts::askPassword() {
    if (parser_.isSet("password-file")) {
        auto password = passwordFromFile(parser_.value("password-file"), cliLanguage(parser_));
        // Set on each call, so it describes the latest attempt. exitCode reads it to tell a file
        // that failed from a password not given.
        passwordFileFailed_ = !password;
        return password;
    }
    // The test is whether the variable is set, not whether it holds text: an empty one is taken as
    // the answer and no prompt follows.
    if (qEnvironmentVariableIsSet("TROVIK_PASSWORD")) return qEnvironmentVariable("TROVIK_PASSWORD");
    // Without a terminal there is nobody to prompt, and standard input may be carrying the
    // command's data.
    if (!stdinIsTerminal()) {
        message(BiText{"В настройках задан пароль управления: укажите его в --password-file или "
                       "TROVIK_PASSWORD.",
                       "The settings record holds a control password: give it with --password-file or "
                       "TROVIK_PASSWORD."}
                    .text(cliLanguage(parser_)));
        return std::nullopt;
    }
    // The encoded prompt is kept in a variable because promptHidden gets a bare pointer into it.
    const QByteArray prompt = BiText{"Пароль: ", "Password: "}.text(cliLanguage(parser_)).toLocal8Bit();
    return promptHidden(prompt.constData());
}

void CliSettingsPrompts::passwordRejected() {
    message(words::IncorrectPassword.text(cliLanguage(parser_)));
}

bool CliSettingsPrompts::editSettings(SettingsRecord& record, uint16_t deviceVersion) {
    // An empty function counts as a refusal; it has to be tested first, since calling an empty
    // std::function throws.
    return edit_ && edit_(record, deviceVersion);
}

Exit CliSettingsPrompts::exitCode(PasswordCheck check) const {
    switch (check) {
    case PasswordCheck::Accepted:
        return Exit::Ok;
    case PasswordCheck::Cancelled:
        // Passed through the other overload, so that the rule about a failed password file stands
        // in one place.
        return exitCode(SettingsOutcome::PasswordCancelled);
    case PasswordCheck::Refused:
        return exitCode(SettingsOutcome::PasswordRefused);
    }
    return Exit::Ok;
}

Exit CliSettingsPrompts::exitCode(SettingsOutcome outcome) const {
    switch (outcome) {
    case SettingsOutcome::NotConnected:
        return Exit::NoDevice;
    case SettingsOutcome::PasswordCancelled:
        // Both a failed password file and a missing password arrive here as a cancelled password;
        // the flag tells them apart.
        return passwordFileFailed_ ? Exit::FileError : Exit::WrongPassword;
    case SettingsOutcome::PasswordRefused: // passwordRejected told it already
        return Exit::WrongPassword;
    case SettingsOutcome::ReadFailed:
    case SettingsOutcome::DeviceLost:
    case SettingsOutcome::WriteFailed:
        // The only outcomes this function prints a reason for. Calling it twice for one of them
        // would print the reason twice, though it is const.
        message(settingsOutcomeReason(outcome, cliLanguage(parser_)));
        return Exit::ExchangeFailed;
    // An edit called off is a normal end, the same to a script as settings written.
    case SettingsOutcome::Cancelled:
    case SettingsOutcome::Written:
        return Exit::Ok;
    }
    return Exit::Ok;
}
