// SPDX-License-Identifier: GPL-3.0-or-later
// trovik-cli: the configurator's device work from a terminal, for scripts and batches.
#include "archive/archivedownload.h"
#include "cli/clidevice.h"
#include "device/cp1251.h"
#include "device/hidapitransport.h"
#include "device/statusreport.h"
#include "firmware/firmwareupload.h"
#include "settings/settingscommand.h"
#include "settings/settingsfile.h"
#include "settings/settingsview.h"
#include "sim/simoptions.h"
#include "ui/language.h"
#include "ui/uilanguage.h"

#include "trovik_version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <csignal>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

enum Exit {
    Ok = 0,
    Different = 1,
    Usage = 2,
    NoDevice = 3,
    WrongPassword = 4,
    ExchangeFailed = 5,
    FileError = 6
};

const char* const ExitCodes = "Exit codes: 0 success, 1 settings differ, 2 usage error, 3 no device, "
                              "4 wrong or missing password, 5 exchange with the device failed, 6 file error.";

struct Command {
    const char* name;
    const char* synopsis;
    const char* help;
};

const Command Commands[] = {
    {"status", "status [--json] [--count N]",
     "Waits for N status reports (default 1) and prints, for each, what the main window shows; with --json "
     "the "
     "decoded raw fields and those texts."},
    {"log", "log [--seconds S]",
     "Prints the event log as it is assembled, progress marks included, until S seconds pass or Ctrl-C."},
    {"settings read", "settings read -o FILE.tcfg",
     "Reads the settings record (asking for the control password when it has one) and saves it as a "
     "configuration file."},
    {"settings write", "settings write FILE.tcfg",
     "Writes a configuration file's record to the device (password, 503 or 505 bytes by firmware version), "
     "reads it "
     "back and reports any difference."},
    {"settings show", "settings show FILE.tcfg [--firmware M.N] [--json]",
     "Every setting as the settings editor shows it for that firmware version (default: the newest), page by "
     "page."},
    {"settings diff", "settings diff A.tcfg B.tcfg",
     "The settings that differ, by caption, with both values; differing reserved bytes by offset. Exit 1 "
     "when they differ."},
    {"archive", "archive -o FILE.csv [--settings FILE.tcfg]",
     "Downloads the archive and writes the CSV exactly as the archive window exports it. The SIM2 columns "
     "follow the "
     "settings record given (none: empty, as in the configurator before settings are read)."},
    {"firmware", "firmware FILE.rom", "Writes a firmware image to the device."},
};

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

void message(const QString& text) {
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
}

bool stderrIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

// A one-line progress bar on a terminal; nothing when standard error is not one.
void progressBar(int percent, const QString& status) {
    if (!stderrIsTerminal()) return;
    const int filled = percent * 30 / 100;
    std::fprintf(stderr, "\r[%s%s] %3d%% %-32s", QByteArray(filled, '#').constData(),
                 QByteArray(30 - filled, '.').constData(), percent, qPrintable(status));
    std::fflush(stderr);
}
void progressDone() {
    if (stderrIsTerminal()) std::fputs("\n", stderr);
}

struct BarProgress : RunProgress {
    void begin() override {}
    void step(int percent, const QString& status) override { progressBar(percent, status); }
    void end() override { progressDone(); }
};

// The control password is never taken from the command line.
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
    std::fputs("Password: ", stderr);
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    char buffer[256] = {};
    const bool got = std::fgets(buffer, sizeof buffer, stdin) != nullptr;
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fputs("\n", stderr);
    if (!got) return std::nullopt;
    QString line = QString::fromLocal8Bit(buffer);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

class CliSettingsPrompts : public SettingsPrompts {
  public:
    CliSettingsPrompts(const QCommandLineParser& p, const SettingsRecord* replacement)
        : parser_(p), replacement_(replacement) {}
    std::optional<QString> askPassword() override { return passwordFromUser(parser_); }
    void passwordRejected() override { message(QStringLiteral("Incorrect password!")); }
    bool editSettings(SettingsRecord& record, uint16_t) override {
        if (!replacement_) return false;
        record = *replacement_;
        return true;
    }

  private:
    const QCommandLineParser& parser_;
    const SettingsRecord* replacement_;
};

bool readFile(const QString& path, qint64 max, QByteArray* bytes, qint64* size = nullptr) {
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

QString mainText(const char* source) {
    return QCoreApplication::translate("TMainForm", source);
}

void printStatus(const uint8_t* report, bool json) {
    const StatusFields f = parseStatusReport(report);
    const StatusView v = decodeStatus(f, UiLanguage);
    if (json) {
        QJsonObject raw{{"fw_major", f.fwMajor},
                        {"fw_minor", f.fwMinor},
                        {"temperature", f.temperature},
                        {"battery_mv", f.batteryMv},
                        {"flags0", f.flags0},
                        {"flags1", f.flags1},
                        {"flags2", f.flags2},
                        {"latitude", double(f.latitude)},
                        {"longitude", double(f.longitude)},
                        {"sat_view", f.satView},
                        {"hdop", f.hdop},
                        {"speed", f.speed},
                        {"course", f.course},
                        {"altitude", f.altitude},
                        {"csq1", f.csq1},
                        {"csq2", f.csq2},
                        {"mcc1", f.mcc1},
                        {"mnc1", f.mnc1},
                        {"mcc2", f.mcc2},
                        {"mnc2", f.mnc2},
                        {"imei", QString::number(f.imei)},
                        {"device_time", qint64(f.deviceTime)},
                        {"session_time", qint64(f.sessionTime)},
                        {"server_id", f.serverId},
                        {"psm_code", f.psmCode},
                        {"psm_percent", f.psmPercent}};
        QJsonObject shown{{"firmware", v.firmware},
                          {"server_id", v.serverId},
                          {"imei", v.imei},
                          {"battery", v.battery},
                          {"device_time", v.deviceTime},
                          {"session_time", v.sessionTime},
                          {"temperature", v.temperature},
                          {"gsm", v.gsmWord},
                          {"sim1_network", v.operator1Visible ? v.operator1 : QString()},
                          {"sim2_network", v.operator2Visible ? v.operator2 : QString()},
                          {"sim1_signal", v.level1Hint},
                          {"sim2_signal", v.level2Hint},
                          {"sending", v.sendingWord},
                          {"precision", v.precisionWord},
                          {"latitude", v.latitude},
                          {"longitude", v.longitude},
                          {"satellites", v.satellites},
                          {"speed", v.speed},
                          {"altitude", v.altitude},
                          {"course", v.course},
                          {"hdop", v.mapHint},
                          {"psm", v.psmHint},
                          {"motion", v.motionHint},
                          {"button", v.buttonHint},
                          {"alarm", v.alarmHint}};
        out() << QJsonDocument(QJsonObject{{"raw", raw}, {"shown", shown}}).toJson(QJsonDocument::Compact)
              << '\n';
        out().flush();
        return;
    }
    const auto line = [](const QString& caption, const QString& value) {
        out() << caption << ' ' << value << '\n';
    };
    line(mainText("Версия ПО") + ':', v.firmware);
    line(mainText("ID устройства") + ':', v.serverId);
    line(mainText("IMEI (BLE) ").trimmed() + ':', v.imei);
    line(mainText("Батарея") + ':', v.battery);
    line(mainText("Время и дата") + ':', v.deviceTime);
    line(mainText("Просыпается") + ':', v.sessionTime);
    line(mainText("Температура") + ':', v.temperature);
    line(QStringLiteral("GSM:"), v.gsmWord);
    line(QStringLiteral("SIM1:"),
         (v.operator1Visible ? v.operator1 : QStringLiteral("-")) + QStringLiteral(", ") + v.level1Hint);
    line(QStringLiteral("SIM2:"),
         (v.operator2Visible ? v.operator2 : QStringLiteral("-")) + QStringLiteral(", ") + v.level2Hint);
    line(mainText("Отправка пакета данных на сервер") + ':', v.sendingWord);
    line(QStringLiteral("GNSS:"), v.precisionWord + QStringLiteral(", ") + v.mapHint);
    line(mainText("Широта:"), v.latitude);
    line(mainText("Долгота:"), v.longitude);
    line(mainText("Спутники:"), v.satellites + QStringLiteral(", ") + v.psmHint);
    line(mainText("Скорость:"), v.speed);
    line(mainText("Высота:"), v.altitude);
    line(mainText("Курс:"), v.course);
    line(BiText{"Датчик движения:", "Motion sensor:"}.text(), v.motionHint);
    line(BiText{"Кнопка:", "Button:"}.text(), v.buttonHint);
    line(BiText{"Будильник:", "Alarm clock:"}.text(), v.alarmHint);
    out() << '\n';
    out().flush();
}

std::unique_ptr<CliDevice> openDevice(const QCommandLineParser& p, int* exitCode) {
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
    auto device = std::make_unique<CliDevice>(std::move(transport));
    bool ok = false;
    const double wait = p.value("wait").toDouble(&ok);
    if (!device->waitConnected(ok ? wait : 5.0)) {
        message(QStringLiteral("No tracker found (vendor 0000, product 0333)."));
        *exitCode = NoDevice;
        return nullptr;
    }
    return device;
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

volatile std::sig_atomic_t interrupted = 0;

int run(const QCommandLineParser& p, const QStringList& args) {
    const QString command = args.value(0);
    const QString sub = args.value(1);
    const bool json = p.isSet("json");

    if (command == "settings" && (sub == "show" || sub == "diff")) {
        if (sub == "show") {
            if (args.size() != 3) return Usage;
            SettingsRecord record;
            if (!loadRecord(args[2], &record)) return FileError;
            uint16_t version = 1016;
            if (p.isSet("firmware")) {
                const QStringList parts = p.value("firmware").split('.');
                bool a = false, b = false;
                const int major = parts.value(0).toInt(&a), minor = parts.value(1).toInt(&b);
                if (parts.size() != 2 || !a || !b || major < 0 || minor < 0 || major * 100 + minor > 65535)
                    return Usage;
                version = uint16_t(major * 100 + minor);
            }
            const auto shown = shownSettings(record, version, UiLanguage);
            if (json) {
                QJsonArray list;
                for (const ShownSetting& s : shown)
                    list.append(QJsonObject{{"page", s.pageTitle},
                                            {"group", s.group},
                                            {"caption", s.caption},
                                            {"control", s.control},
                                            {"value", s.value}});
                out() << QJsonDocument(list).toJson(QJsonDocument::Indented);
                return Ok;
            }
            int page = -1;
            for (const ShownSetting& s : shown) {
                if (s.page != page) {
                    page = s.page;
                    out() << (page ? "\n" : "") << "[" << s.pageTitle << "]\n";
                }
                out() << "  "
                      << (s.group.isEmpty() || s.group == s.caption ? s.caption : s.group + " / " + s.caption)
                      << ": " << s.value << '\n';
            }
            return Ok;
        }
        if (args.size() != 4) return Usage;
        SettingsRecord a, b;
        if (!loadRecord(args[2], &a) || !loadRecord(args[3], &b)) return FileError;
        const auto left = shownSettings(a, 1016, UiLanguage), right = shownSettings(b, 1016, UiLanguage);
        bool differ = false;
        for (size_t i = 0; i < left.size(); ++i) {
            if (left[i].value == right[i].value) continue;
            differ = true;
            out() << left[i].pageTitle << " / " << left[i].caption << ": " << left[i].value << " -> "
                  << right[i].value << '\n';
        }
        for (int offset : differingReservedBytes(a, b)) {
            differ = true;
            out() << QString::asprintf("reserved byte %d: 0x%02X -> 0x%02X\n", offset, a.u8(offset),
                                       b.u8(offset));
        }
        if (!differ && !(a == b))
            out() << "(the records differ only in bytes the editor derives or does not show)\n";
        return differ ? Different : Ok;
    }

    int exitCode = Ok;
    if (command == "status") {
        bool ok = false;
        int count = p.isSet("count") ? p.value("count").toInt(&ok) : 1;
        if (p.isSet("count") && (!ok || count < 1)) return Usage;
        auto device = openDevice(p, &exitCode);
        if (!device) return exitCode;
        const bool alive = device->run(-1, [&](DeviceLink::TickEvent e, const DeviceLink& link) {
            if (e != DeviceLink::TickEvent::StatusReport) return !interrupted;
            printStatus(link.reportBuffer().data(), json);
            return --count > 0 && !interrupted;
        });
        return alive ? Ok : ExchangeFailed;
    }
    if (command == "log") {
        bool ok = false;
        const double seconds = p.isSet("seconds") ? p.value("seconds").toDouble(&ok) : -1;
        if (p.isSet("seconds") && (!ok || seconds < 0)) return Usage;
        auto device = openDevice(p, &exitCode);
        if (!device) return exitCode;
        struct PrintingSink : LogSink {
            void addLine(const QString&) override {}
            void extendLastLine(const QString&) override {}
            void clearLines() override {}
            void appendText(const QString& text) override {
                QString plain = text;
                out() << plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                out().flush();
            }
        } sink;
        EventLog log(sink);
        const bool alive = device->run(seconds, [&](DeviceLink::TickEvent e, const DeviceLink& link) {
            if (e == DeviceLink::TickEvent::TextReport)
                log.appendTextReport(link.reportBuffer().data(), link.lastReadCount());
            return !interrupted;
        });
        return alive ? Ok : ExchangeFailed;
    }
    if (command == "settings" && sub == "read") {
        if (args.size() != 2 || !p.isSet("output")) return Usage;
        auto device = openDevice(p, &exitCode);
        if (!device) return exitCode;
        SettingsRecord record;
        if (!readSettingsRecord(device->link(), record))
            return settingsOutcomeExit(SettingsOutcome::ReadFailed);
        CliSettingsPrompts prompts(p, nullptr);
        const SettingsOutcome password = checkControlPassword(device->link(), record, prompts);
        if (password != SettingsOutcome::Written) return settingsOutcomeExit(password);
        return writeFile(p.value("output"), configurationFileBytes(record)) ? Ok : FileError;
    }
    if (command == "settings" && sub == "write") {
        if (args.size() != 3) return Usage;
        SettingsRecord wanted;
        if (!loadRecord(args[2], &wanted)) return FileError;
        auto device = openDevice(p, &exitCode);
        if (!device) return exitCode;
        device->learnVersion(3.0);
        SettingsRecord record;
        CliSettingsPrompts prompts(p, &wanted);
        const SettingsOutcome outcome = runSettingsCommand(device->link(), record, DeviceVersion, prompts);
        if (outcome != SettingsOutcome::Written) return settingsOutcomeExit(outcome);
        SettingsRecord back;
        if (!readSettingsRecord(device->link(), back))
            return settingsOutcomeExit(SettingsOutcome::ReadFailed);
        const int written = reports::settingsWriteLength(DeviceVersion);
        int differences = 0;
        for (int i = 0; i < written; ++i) {
            if (back.u8(i) == wanted.u8(i)) continue;
            ++differences;
            message(
                QString::asprintf("byte %d: written 0x%02X, read back 0x%02X", i, wanted.u8(i), back.u8(i)));
        }
        message(QStringLiteral("Wrote %1 bytes; %2")
                    .arg(written)
                    .arg(differences ? QStringLiteral("the read-back differs.")
                                     : QStringLiteral("the read-back matches.")));
        return differences ? Different : Ok;
    }
    if (command == "archive") {
        if (args.size() != 1 || !p.isSet("output")) return Usage;
        SettingsRecord held;
        if (p.isSet("settings") && !loadRecord(p.value("settings"), &held)) return FileError;
        auto device = openDevice(p, &exitCode);
        if (!device) return exitCode;
        BarProgress progress;
        ArchiveTable table;
        switch (downloadArchive(device->link(), sim2InUse(held.data()), progress, table)) {
        case ArchiveOutcome::NotConnected:
            return NoDevice;
        case ArchiveOutcome::RecentFailed:
        case ArchiveOutcome::BlockFailed:
            message(QStringLiteral("The archive download failed."));
            return ExchangeFailed;
        case ArchiveOutcome::NoRecentRecords:
            message(QStringLiteral("The tracker holds no valid recent record: nothing to show."));
            return Ok;
        case ArchiveOutcome::Done:
            break;
        }
        if (!writeFile(p.value("output"), archiveCsv(archiveTitles(UiLanguage), table))) return FileError;
        message(QStringLiteral("%1 rows written.").arg(table.rowCount()));
        return Ok;
    }
    if (command == "firmware") {
        if (args.size() != 2) return Usage;
        QFile image(args[1]);
        if (!image.open(QIODevice::ReadOnly)) {
            message(QStringLiteral("Cannot read \"%1\": %2").arg(args[1], image.errorString()));
            return FileError;
        }
        auto device = openDevice(p, &exitCode);
        if (!device) return exitCode;
        BarProgress progress;
        const FirmwareResult result = uploadFirmware(device->link(), image, image.size(), progress);
        switch (result.outcome) {
        case FirmwareOutcome::NotConnected:
            return NoDevice;
        case FirmwareOutcome::SendFailed:
            message(result.status);
            return ExchangeFailed;
        case FirmwareOutcome::ReadFailed:
            message(QStringLiteral("Cannot read \"%1\": %2").arg(args[1], image.errorString()));
            return FileError;
        case FirmwareOutcome::Written:
            message(QStringLiteral("%1 blocks written.").arg(result.blocks));
            return Ok;
        }
    }
    return Usage;
}

QString usageText() {
    QString text = QStringLiteral("Usage: trovik-cli [options] COMMAND ...\n\nCommands:\n");
    for (const Command& c : Commands)
        text += QStringLiteral("  %1\n").arg(QLatin1String(c.synopsis));
    text += QStringLiteral("\n'trovik-cli COMMAND --help' tells more about a command.\n");
    return text;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("trovik-cli"));
    std::signal(SIGINT, [](int) { interrupted = 1; });

    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("The Norvel tracker configurator's device work from a terminal.\n") + ExitCodes);
    p.addOptions({
        {{"h", "help"}, "Shows this help, or a command's."},
        {"version", "Shows the version."},
        {"lang", "Language of every text shown: ru (default) or en.", "ru|en"},
        {"wait", "Seconds to wait for a tracker to appear (default 5).", "seconds"},
        {"json", "status, settings show: JSON output."},
        {"count", "status: how many status reports (default 1).", "N"},
        {"seconds", "log: how long to follow the log (default: until Ctrl-C).", "S"},
        {{"o", "output"}, "settings read, archive: the file to write.", "file"},
        {"firmware", "settings show: the firmware version to show the settings for (default 10.16).", "M.N"},
        {"settings", "archive: the settings record that decides the SIM2 columns.", "file.tcfg"},
        {"password-file", "The control password, first line of this file (or set TROVIK_PASSWORD).", "file"},
    });
    addSimulatorOptions(p);
    p.addPositionalArgument("command", "status, log, settings read|write|show|diff, archive, firmware");

    if (!p.parse(app.arguments())) {
        message(p.errorText());
        message(usageText());
        return Usage;
    }
    if (p.isSet("version")) {
        out() << "trovik-cli " << TROVIK_VERSION << '\n';
        return Ok;
    }
    const QStringList args = p.positionalArguments();
    if (p.isSet("help")) {
        if (args.isEmpty()) {
            out() << p.helpText() << '\n' << usageText() << ExitCodes << '\n';
            return Ok;
        }
        const QString name = args.size() > 1 && args[0] == "settings" ? args[0] + ' ' + args[1] : args[0];
        for (const Command& c : Commands)
            if (name == QLatin1String(c.name)) {
                out() << "Usage: trovik-cli [options] " << c.synopsis << "\n\n"
                      << c.help << "\n\n"
                      << ExitCodes << '\n';
                return Ok;
            }
        message(QStringLiteral("Unknown command: %1").arg(name));
        return Usage;
    }
    const QString lang = p.value("lang");
    if (!lang.isEmpty() && lang != "ru" && lang != "en") {
        message(QStringLiteral("--lang takes ru or en"));
        return Usage;
    }
    UiLanguage = lang == "en";
    if (UiLanguage && !loadLanguage(true)) message(QStringLiteral("The English texts could not be loaded."));

    const int code = run(p, args);
    if (code == Usage) message(usageText());
    out().flush();
    return code;
}
