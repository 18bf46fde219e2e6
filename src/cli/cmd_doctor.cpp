// SPDX-License-Identifier: GPL-3.0-or-later
// doctor: why a tracker can or cannot be used, and the fix for each failure.
#include "cli/clisupport.h"
#include "cli/command.h"
#include "cli/terminal.h"
#include "device/diagnosis.h"
#include "device/linkproblemtext.h"
#include "device/reports.h"
#include "device/udevrule.h"
#include "io/systemuser.h"
#include "language/uilanguage.h"

namespace {

// Tells the findings of one diagnose() call line by line: the tracker's nodes, the udev rule,
// whether each node opens, and how the handshake went. The report functions only read the shared
// Diagnosis and print through good() and bad(), which mark a line "ok" or "!!" and put the fix and
// its commands below. With two or more trackers attached, reportEachTracker goes back to the
// transport and lists them one by one, so it runs after the diagnosis is complete. The last line
// and the exit code both follow d.usable().
const BiText Library{"Библиотека HID: %1", "HID library: %1"};
const BiText PlugItIn{"Подключите трекер кабелем с данными; lsusb должен показать %1:%2.",
                      "Plug the tracker in with a data cable; lsusb should list %1:%2."};
const BiText Device{"Трекер: %1, шина %2, владелец %3, права %4, %5",
                    "Tracker: %1, bus %2, owner %3, mode %4, %5"};
const BiText NodeMissing{"Трекер: %1, узла нет", "Tracker: %1, no such node"};
const BiText AclEntryFor{"ACL для %1: %2", "ACL for %1: %2"};
const BiText AclNoEntry{"в ACL нет записи для %1", "no ACL entry for %1"};
const BiText AclNone{"ACL нет", "no ACL"};
const BiText AclUnreadable{"ACL не читается", "ACL cannot be read"};
const BiText RuleMissing{"Правило udev %1 не установлено (искали в %2).",
                         "The udev rule %1 is not installed (looked in %2)."};
const BiText RuleOk{"Правило udev: %1, совпадает с поставляемым.", "udev rule: %1, the same as shipped."};
const BiText RuleDiffers{"Правило udev %1 отличается от поставляемого.",
                         "The udev rule %1 differs from the one shipped."};
const BiText RuleNotRegular{"Правило udev %1 — не обычный файл (канал, устройство или папка).",
                            "The udev rule %1 is not a regular file (a pipe, a device or a folder)."};
const BiText RuleUnreadable{"Правило udev %1 не читается: %2.", "The udev rule %1 cannot be read: %2."};
const BiText RuleLookAtIt{"Посмотрите, что это (ls -l %1), прежде чем заменять его поставляемым правилом.",
                          "Look at what it is (ls -l %1) before you replace it with the shipped rule."};
const BiText RuleShadowed{"Его копию %1 udev не читает: её перекрывает первая.",
                          "udev ignores its copy %1: the first one hides it."};
const BiText RuleFix{"Установите правило, перезагрузите правила udev и переподключите трекер:",
                     "Install the rule, reload udev's rules and plug the tracker in again:"};
const BiText Opens{"Узел %1 открывается.", "The node %1 opens."};
const BiText Answered{"Трекер ответил и принял запуск.", "The tracker answered and accepted the start."};
const BiText NotAnswered{"Трекер не ответил за отведённое время.", "The tracker did not answer in time."};
const BiText Usable{"Трекер готов к работе.", "The tracker is usable."};
const BiText NotUsable{"Трекер недоступен.", "The tracker cannot be used."};
const BiText EachTracker{"Каждый подключённый трекер:", "Each tracker attached:"};

// Reads the bytes as UTF-8, as fromStdString does; paths, owners and reasons from the diagnosis
// pass through here before they go into a text.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

void good(const QString& text) {
    out() << "ok  " << text << '\n';
}

// Without a fix or commands only the "!!" line is printed. The fix is indented by four blanks and
// the commands by six, so that both read as belonging to the failure above them.
void bad(const QString& text, const QString& fix = {}, const QStringList& commands = {}) {
    out() << "!!  " << text << '\n';
    if (!fix.isEmpty()) out() << "    " << fix << '\n';
    for (const QString& command : commands)
        out() << "      " << command << '\n';
}

QStringList ruleCommands() {
    QStringList commands;
    for (const std::string& c : udevRuleInstallCommands())
        commands << q(c);
    return commands;
}

QString userName() {
    return systemUserName();
}

// The order of the checks matters: an ACL that could not be read is told as such before its
// entries are looked at, or its empty list could pass for "no ACL". The entry is looked up by the
// numeric user ID, while the text shows the user's name.
QString aclText(const HidrawNodeAccess& node, Language language) {
    if (!node.aclKnown) return AclUnreadable.text(language);
    if (node.acl.empty()) return AclNone.text(language);
    const std::optional<unsigned> own = aclUserPermission(node.acl, systemUserId());
    if (!own) return AclNoEntry.text(language).arg(userName());
    return AclEntryFor.text(language).arg(userName(), q(permissionText(*own)));
}

void reportDevices(const Diagnosis& d, Language language) {
    // With no device found the loop below has nothing to go through, so this is the only line
    // about devices.
    if (d.devices.empty())
        bad(noTrackerLine(language),
            PlugItIn.text(language).arg(usbIdText(reports::VendorId), usbIdText(reports::ProductId)));
    for (const DiagnosedDevice& device : d.devices) {
        const HidrawNodeAccess& n = device.node;
        const QString bus = device.info.bus.empty() ? QStringLiteral("?") : q(device.info.bus);
        // A node that does not exist has no owner, mode or ACL to show, so only the path the
        // device was listed under is told.
        if (!n.exists) {
            bad(NodeMissing.text(language).arg(q(device.info.path)));
            continue;
        }
        // "ok" here means that the node exists, with its rights shown as they are; whether it can
        // be opened is told by reportAccess.
        good(Device.text(language).arg(q(n.path), bus, q(n.owner), modeText(n.mode), aclText(n, language)));
    }
}

// The chain goes from "no file" through "cannot be compared" to the comparison itself, so
// `matches` is consulted only for a rule that was found and has neither problem. Only a missing or
// differing rule gets the install commands; for the other two the user is first sent to look at
// what lies there.
void reportRule(const UdevRuleCheck& rule, const std::vector<std::string>& folders, Language language) {
    QStringList where;
    for (const std::string& f : folders)
        where << q(f);
    if (rule.installedAt.empty())
        bad(RuleMissing.text(language).arg(UdevRuleFileName, where.join(QStringLiteral(", "))),
            RuleFix.text(language), ruleCommands());
    else if (rule.problem == UdevRuleCheck::Problem::NotRegular)
        bad(RuleNotRegular.text(language).arg(q(rule.installedAt)),
            RuleLookAtIt.text(language).arg(q(rule.installedAt)));
    else if (rule.problem == UdevRuleCheck::Problem::Unreadable)
        bad(RuleUnreadable.text(language).arg(q(rule.installedAt), q(rule.reason)),
            RuleLookAtIt.text(language).arg(q(rule.installedAt)));
    else if (rule.matches)
        good(RuleOk.text(language).arg(q(rule.installedAt)));
    else
        bad(RuleDiffers.text(language).arg(q(rule.installedAt)), RuleFix.text(language), ruleCommands());
    // Told whatever the verdict above, even for a matching rule, and indented without a mark of
    // its own: each line continues the one about the rule in force.
    for (const std::string& copy : rule.shadowed)
        out() << "    " << RuleShadowed.text(language).arg(q(copy)) << '\n';
}

void reportAccess(const Diagnosis& d, Language language) {
    for (const DiagnosedDevice& device : d.devices) {
        // reportDevices has already told of the missing node; a second "!!" for it would add
        // nothing.
        if (!device.node.exists) continue;
        if (device.node.openError == 0) {
            good(Opens.text(language).arg(q(device.node.path)));
            continue;
        }
        // The failed open is turned into a link problem first, so that it gets its cause, fix and
        // commands from the same describeLinkProblem as a failed handshake.
        const LinkProblemText why = describeLinkProblem(problemFromNode(device.node), language);
        bad(why.caption + ". " + why.cause, why.fix, why.commands);
    }
}

void reportHandshake(const Diagnosis& d, Language language) {
    // Silence rather than a failure: without an attempt there is no answer to judge.
    if (!d.handshakeTried) return;
    if (d.usable()) {
        good(Answered.text(language));
        return;
    }
    // An empty caption means that the problem has no text of its own; the failure is then told as
    // a tracker that did not answer in time.
    const LinkProblemText why = describeLinkProblem(d.handshake, language);
    if (why.caption.isEmpty())
        bad(NotAnswered.text(language));
    else
        bad(why.caption + ". " + why.cause, why.fix, why.commands);
}

// With several attached, each one on its own: which it is, and what keeps it from use.
void reportEachTracker(const Diagnosis& d, HidTransport& transport, Language language) {
    // A single tracker is already covered by the reports before this one.
    if (d.devices.size() < 2) return;
    out() << EachTracker.text(language) << '\n';
    StopBySignal stoppable;
    // Each tracker gets up to ListStatusSeconds (2 seconds) for its first status report, so
    // several silent ones can make this step noticeably longer. The callback lets a signal cut the
    // listing short.
    for (const AttachedTracker& t :
         listTrackers(transport, ListStatusSeconds, [] { return interrupted != 0; })) {
        if (t.usable()) {
            good(trackerListLine(t, language));
            continue;
        }
        const LinkProblemText why = describeLinkProblem(t.problem, language);
        // The caption and cause are not printed here, unlike in reportHandshake: the list line
        // carries the tracker's state, and only the fix and commands are added.
        bad(trackerListLine(t, language), why.fix, why.commands);
    }
}

} // namespace

Exit runDoctor(const CliRun& run) {
    const QCommandLineParser& p = run.options;
    const Language language = cliLanguage(run.options);
    auto opened = makeTransport(p);
    if (!opened) return exitFor(opened);
    const std::unique_ptr<HidTransport> transport = std::move(*opened);
    DiagnosisFolders folders;
    folders.udevRules = udevRuleFolders();
    // --rules-dir may be given several times. The folders named replace the default ones entirely
    // instead of joining them, and keep the order given, which counts because the first copy of a
    // rule hides later ones.
    if (p.isSet("rules-dir")) {
        folders.udevRules.clear();
        for (const QString& dir : p.values("rules-dir"))
            folders.udevRules.push_back(dir.toStdString());
    }
    if (p.isSet("sys-dir")) folders.sys = p.value("sys-dir").toStdString();
    const Diagnosis d = diagnose(*transport, folders, secondsOption(p, "wait", 5.0).value_or(5.0));
    out() << Library.text(language).arg(q(d.backend)) << '\n';
    reportDevices(d, language);
    // Gets the same folder list that diagnose() searched, so that "looked in" names the folders
    // really used, those of --rules-dir included.
    reportRule(d.rule, folders.udevRules, language);
    reportAccess(d, language);
    reportHandshake(d, language);
    reportEachTracker(d, *transport, language);
    out() << (d.usable() ? Usable : NotUsable).text(language) << '\n';
    return d.usable() ? Exit::Ok : Exit::NoDevice;
}
