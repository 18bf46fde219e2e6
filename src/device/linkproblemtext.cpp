// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/linkproblemtext.h"

#include "device/hidrawnode.h"
#include "device/reports.h"
#include "device/udevrule.h"
#include "language/uilanguage.h"

#include <cstring>

namespace {

// Turns a LinkProblem into words in the language asked for: a short caption, the cause, the remedy
// and the shell commands that go with it. The sentence templates come first, each with its Russian
// and English side by side, and describeLinkProblem picks a set by the problem's kind and fills in
// the node's details. The LinkProblemText it returns renders itself as terminal text or as HTML,
// while linkProblemLine needs just the caption for its single line. Nothing is kept between calls.
const BiText NoAccessCaption{"Трекер найден, нет доступа к %1", "Tracker found, no access to %1"};
const BiText BusyCaption{"Трекер найден, %1 занят", "Tracker found, %1 is busy"};
const BiText OpenFailedCaption{"Трекер найден, %1 не открывается", "Tracker found, %1 does not open"};
// This caption and the next have no %1, so describeLinkProblem uses them without arg(); a marker
// added here would be shown as it stands.
const BiText RefusedCaption{"Трекер найден, но не принял запуск", "Tracker found but refused to start"};
const BiText NoAnswerCaption{"Трекер найден, но не отвечает", "Tracker found but does not answer"};
const BiText NotPresentLine{"Трекер не найден (производитель %1, изделие %2).",
                            "No tracker found (vendor %1, product %2)."};
// Starts with a colon because linkProblemLine joins it straight to a caption, which is why the
// captions carry no full stop of their own.
const BiText DoctorPointer{": как исправить, покажет trovik-cli doctor.",
                           ": trovik-cli doctor shows the fix."};

// The markers are filled by position: path, owner, then the text from modeText. Both languages
// need all three, though a translation may put them in another order.
const BiText NoAccessCause{"Узел %1 (владелец %2, права %3) закрыт для этого пользователя: "
                           "правило udev для трекера не установлено или установлено после его "
                           "подключения.",
                           "The node %1 (owner %2, mode %3) is closed to this user: the tracker's "
                           "udev rule is not installed, or was installed after it was plugged in."};
const BiText NoAccessFix{"Установите пакет trovik или само правило, перезагрузите правила udev и "
                         "переподключите трекер:",
                         "Install the trovik package or the rule itself, reload udev's rules and "
                         "plug the tracker in again:"};
const BiText BusyCause{"Узел %1 открыт другой программой.", "Another program holds the node %1."};
// Speaks of "the command below", so the Busy case must supply a command and both renderings must
// put the commands after the fix.
const BiText BusyFix{"Закройте её (её покажет команда ниже) и переподключите трекер.",
                     "Close it (the command below shows which) and plug the tracker in again."};
const BiText OpenFailedCause{"Узел %1 не открывается: %2.", "The node %1 does not open: %2."};
const BiText ReplugFix{"Отключите и снова подключите трекер; подробности покажет trovik-cli doctor.",
                       "Unplug the tracker and plug it in again; trovik-cli doctor shows more."};
const BiText RefusedCause{"Трекер на %1 открыт, но не принял команду запуска; попытки повторяются.",
                          "The tracker on %1 is open but did not accept the start command; the "
                          "program keeps trying."};
const BiText NoAnswerCause{"Трекер на %1 открыт, но не отвечает на команды.",
                           "The tracker on %1 is open but answers no command."};
const BiText NoAnswerFix{"Отключите и снова подключите трекер; если не поможет, проверьте кабель и "
                         "питание.",
                         "Unplug the tracker and plug it in again; if that does not help, check the "
                         "cable and its power."};

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// The number is octal, padded with zeros to four digits; the letters come from three groups of
// three bits, for user, group and others. Octal 0600 gives 6, 0 and 0, hence "0600 (rw-------)".
// Bits above the lowest nine show in the number alone.
QString modeText(unsigned mode) {
    return QStringLiteral("%1 (%2)")
        .arg(mode, 4, 8, QLatin1Char('0'))
        .arg(q(permissionText(mode >> 6 & 7) + permissionText(mode >> 3 & 7) + permissionText(mode & 7)));
}

QString LinkProblemText::plainText() const {
    QString text = cause + "\n" + fix;
    for (const QString& command : commands)
        text += "\n  " + command;
    return text;
}

// The cause may hold a device path and system error text, and commands may hold <, > or &, so each
// piece is escaped before it joins the markup.
QString LinkProblemText::richText() const {
    // The words wrap at a readable width; a long pipe continues on the next line.
    QString html = "<table width=\"520\"><tr><td><p>" + cause.toHtmlEscaped() + "</p><p>" +
                   fix.toHtmlEscaped() + "</p></td></tr></table>";
    // Each pipe moves to a new line behind a backslash, so "a | b" still pastes into a shell as
    // one command. The breaks go in before escaping, and <pre> keeps them and the indent.
    if (!commands.isEmpty())
        html += "<pre>" + commands.join('\n').replace(" | ", " \\\n    | ").toHtmlEscaped() + "</pre>";
    return html;
}

// The braces fill LinkProblemText in the order of its fields: caption, cause, fix, commands.
// Several values go into one arg() call, so a "%2" inside a path is not taken for a marker.
LinkProblemText describeLinkProblem(const LinkProblem& p, Language language) {
    const QString path = q(p.path);
    switch (p.kind) {
    case LinkProblem::Kind::NoAccess: {
        QStringList commands;
        for (const std::string& command : udevRuleInstallCommands())
            commands << q(command);
        return {NoAccessCaption.text(language).arg(path),
                NoAccessCause.text(language).arg(path, q(p.owner), modeText(p.mode)),
                NoAccessFix.text(language), commands};
    }
    case LinkProblem::Kind::Busy:
        return {BusyCaption.text(language).arg(path),
                BusyCause.text(language).arg(path),
                BusyFix.text(language),
                {"sudo fuser -v " + path}};
    case LinkProblem::Kind::OpenFailed:
        // strerror answers in the C library's own language and encoding, not in `language`;
        // fromLocal8Bit decodes it.
        return {OpenFailedCaption.text(language).arg(path),
                OpenFailedCause.text(language).arg(path, QString::fromLocal8Bit(std::strerror(p.error))),
                ReplugFix.text(language),
                {}};
    case LinkProblem::Kind::StartRefused:
        return {RefusedCaption.text(language),
                RefusedCause.text(language).arg(path),
                ReplugFix.text(language),
                {}};
    case LinkProblem::Kind::NoAnswer:
        return {NoAnswerCaption.text(language),
                NoAnswerCause.text(language).arg(path),
                NoAnswerFix.text(language),
                {}};
    // With no tracker to describe, all four fields stay empty; noTrackerLine has the words for
    // that case.
    case LinkProblem::Kind::None:
    case LinkProblem::Kind::NotPresent:
        break;
    }
    return {};
}

// Hexadecimal without a prefix, filled to four digits: 0x0333 gives "0333", where plain conversion
// would give "333".
QString usbIdText(uint16_t id) {
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
}

QString noTrackerLine(Language language) {
    return NotPresentLine.text(language).arg(usbIdText(reports::VendorId), usbIdText(reports::ProductId));
}

QString linkProblemLine(const LinkProblem& p, Language language) {
    // Without this test the empty caption would leave a line that begins with the colon of
    // DoctorPointer.
    if (!p.trackerPresent()) return noTrackerLine(language);
    return describeLinkProblem(p, language).caption + DoctorPointer.text(language);
}
