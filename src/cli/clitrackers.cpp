// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clitrackers.h"

#include "cli/clisupport.h"
#include "device/linkproblemtext.h"
#include "device/reports.h"

#include <QElapsedTimer>
#include <QThread>
#include <cstring>

namespace {

// Describes attached trackers, as a fixed key, a phrase or a list line, and settles which of them
// a command talks to. chooseTracker is where it comes together: with no --device it counts the
// trackers and lists them only if there are several, and with --device it lists them again and
// again until one matches or the time is up. Its result is the wanted path set on the device's
// link, so it has to run before the connection is waited for. When no choice can be made, the list
// is printed and the failure carries an empty reason.
QString versionOf(uint16_t v) {
    // 1016 gives 1016 / 100 = 10 and 1016 % 100 = 16, so "10.16"; 1005 gives "10.05", the minor
    // part padded to two digits. 0 stands for a version not known.
    return v ? QStringLiteral("%1.%2").arg(v / 100).arg(v % 100, 2, 10, QLatin1Char('0'))
             : QStringLiteral("-");
}

void tellList(const std::vector<AttachedTracker>& list, Language language) {
    for (const AttachedTracker& t : list)
        message(QStringLiteral("  ") + trackerListLine(t, language));
}

int ourTrackers(HidTransport& door) {
    int n = 0;
    for (const HidDeviceInfo& info : door.enumerate(reports::VendorId, reports::ProductId))
        n += info.vendorId == reports::VendorId && info.productId == reports::ProductId;
    return n;
}

} // namespace

// The key is the same in either language, unlike trackerStateText. The two switches cover the same
// kinds, so a new kind needs a case in both or it shows as gone.
QString trackerStateKey(const AttachedTracker& t) {
    switch (t.problem.kind) {
    case LinkProblem::Kind::None:
        return QStringLiteral("usable");
    case LinkProblem::Kind::NoAccess:
        return QStringLiteral("no-access");
    case LinkProblem::Kind::Busy:
        return QStringLiteral("busy");
    case LinkProblem::Kind::OpenFailed:
        return QStringLiteral("open-failed");
    case LinkProblem::Kind::StartRefused:
        return QStringLiteral("refused-start");
    case LinkProblem::Kind::NoAnswer:
        return QStringLiteral("no-answer");
    case LinkProblem::Kind::NotPresent:
        break;
    }
    return QStringLiteral("gone");
}

QString trackerStateText(const AttachedTracker& t, Language language) {
    const LinkProblem& p = t.problem;
    switch (p.kind) {
    case LinkProblem::Kind::None:
        return BiText{"готов к работе", "usable"}.text(language);
    case LinkProblem::Kind::NoAccess:
        return BiText{"нет доступа: узел %1, права %2 (нет правила udev)",
                      "no access: node of %1, mode %2 (no udev rule)"}
            .text(language)
            .arg(QString::fromStdString(p.owner), modeText(p.mode));
    case LinkProblem::Kind::Busy:
        return BiText{"занят другой программой", "busy: held by another program"}.text(language);
    case LinkProblem::Kind::OpenFailed:
        // strerror gives bytes in the locale's encoding, hence fromLocal8Bit and not the UTF-8
        // conversion used for paths.
        return BiText{"не открывается: %1", "cannot be opened: %1"}.text(language).arg(
            QString::fromLocal8Bit(std::strerror(p.error)));
    case LinkProblem::Kind::StartRefused:
        return BiText{"отказал в старте", "refused the start"}.text(language);
    case LinkProblem::Kind::NoAnswer:
        return BiText{"не отвечает", "does not answer"}.text(language);
    case LinkProblem::Kind::NotPresent:
        break;
    }
    return BiText{"отключён", "gone"}.text(language);
}

QString trackerListLine(const AttachedTracker& t, Language language) {
    // ID and IMEI come from the same identity, so they are known or shown as "-" together; the
    // version is judged on its own.
    const QString id = t.identity.known ? QString::number(t.identity.deviceId) : QStringLiteral("-");
    const QString imei = t.identity.known ? QString::number(t.identity.imei) : QStringLiteral("-");
    return BiText{"%1  ID %2  IMEI %3  прошивка %4  %5", "%1  ID %2  IMEI %3  firmware %4  %5"}
        .text(language)
        .arg(QString::fromStdString(t.path), id, imei, versionOf(t.deviceVersion),
             trackerStateText(t, language));
}

CliResult<void> chooseTracker(const QCommandLineParser& p, CliDevice& device, Reach reach) {
    if (device.replay()) return {}; // a replayed tracker is the only one there is
    const Language language = cliLanguage(p);
    HidTransport& door = device.link().transport();
    // While this lives a signal sets `interrupted` and does not end the program, which lets the
    // listing and the loop below stop in order.
    StopBySignal stoppable;
    const auto stop = [] { return interrupted != 0; };

    if (!p.isSet(QStringLiteral("device"))) {
        // None attached is also a success: no path is set, and the wait for a connection that
        // follows in openDevice finds the tracker or reports the problem. Counting first spares
        // the usual single tracker the slower listing.
        if (ourTrackers(door) <= 1) return {};
        const std::vector<AttachedTracker> list = listTrackers(door, ListStatusSeconds, stop);
        std::vector<const AttachedTracker*> usable;
        for (const AttachedTracker& t : list)
            if (t.usable()) usable.push_back(&t);
        // Reading may settle on the one usable tracker among several, say one free and two busy. A
        // command that changes a tracker gets no such guess, even with one usable, since the
        // person may have meant another.
        if (reach == Reach::Reads && usable.size() == 1) {
            device.link().setWantedPath(usable.front()->path);
            return {};
        }
        if (reach == Reach::Reads && usable.empty()) {
            message(BiText{"Ни один из подключённых трекеров не готов к работе:",
                           "None of the trackers attached can be used:"}
                        .text(language));
            tellList(list, language);
            return fail(Exit::NoDevice, QString());
        }
        // Reached by a changing command whenever several trackers were counted, and by a reading
        // one when two or more are usable. It is Usage, not NoDevice, because naming a tracker is
        // what resolves it.
        message(
            (reach == Reach::Changes
                 ? BiText{"Подключено несколько трекеров; эта команда меняет трекер, укажите его в --device "
                          "(IMEI, ID устройства или узел):",
                          "Several trackers are attached; this command changes a tracker: name it with "
                          "--device (IMEI, device ID or node):"}
                 : BiText{"Подключено несколько пригодных трекеров; укажите один в --device (IMEI, ID "
                          "устройства или узел):",
                          "Several usable trackers are attached; name one with --device (IMEI, device ID "
                          "or node):"})
                .text(language));
        tellList(list, language);
        return fail(Exit::Usage, QString());
    }

    const QString selector = p.value(QStringLiteral("device"));
    const double wait = secondsOption(p, QStringLiteral("wait"), 5.0).value_or(5.0);
    QElapsedTimer clock;
    clock.start();
    std::vector<AttachedTracker> list;
    // The listing comes before the time check, so --wait 0 still looks once. Each round replaces
    // the list, and the one told at the end is the latest.
    while (!interrupted) {
        list = listTrackers(door, ListStatusSeconds, stop);
        for (const AttachedTracker& t : list) {
            if (!matchesSelector(t, selector)) continue;
            // The first match decides. One that is present but not usable ends the command at once
            // with its problem, without using up the rest of the wait.
            if (!t.usable()) return fail(Exit::NoDevice, linkProblemLine(t.problem, language));
            device.link().setWantedPath(t.path);
            return {};
        }
        // elapsed() is in milliseconds and `wait` in seconds: with 5, the loop ends after the
        // first listing that finishes at 5000 ms or later, so the whole can take somewhat longer
        // than asked.
        if (clock.elapsed() >= wait * 1000) break;
        QThread::msleep(200);
    }
    // A stop by the person is not reported as a missing tracker: no message and no list.
    if (interrupted) return fail(Exit::NoDevice, QString());
    message(BiText{"Ни один трекер не подходит под --device %1 (ждали %2 с).",
                   "No tracker matches --device %1 (waited %2 s)."}
                .text(language)
                .arg(shownValue(selector))
                .arg(wait));
    tellList(list, language);
    return fail(Exit::NoDevice, QString());
}
