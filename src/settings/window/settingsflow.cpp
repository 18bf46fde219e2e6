// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/window/settingsflow.h"

#include "history/historyread.h"
#include "history/historyrecord.h"
#include "history/historytext.h"

#include "language/uilanguage.h"
#include "settings/window/settings.h"
#include "window/password.h"
#include "window/worksteps.h"

#include <QLineEdit>
#include <QMessageBox>

// Runs the settings command for the window: opens the settings behind a password step, shows the
// settings dialog over the caller's record, and hands what was read and written to the history.
// The prompts object goes to openSettingsForEdit, and the dialog is built only once that succeeds.
// One record reference runs through every step, so each history entry is a copy of the record at
// that moment. The shorter overload takes record and version from the connection and forwards to
// the longer one.
std::optional<QString>
WindowPasswordPrompts::askPasswordUntil(const std::function<bool(const QString&)>& isRight) {
    TPasswordDlg dialog(owner_);
    // askPassword() comes through here with an empty isRight, so this call also has to work
    // without a check to run.
    dialog.setCheck(isRight, language_);
    // An empty optional means the person cancelled, which stays distinct from an accepted but
    // empty password.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.sEdit1->text();
}

void WindowPasswordPrompts::passwordRejected() {
    QMessageBox::warning(owner_, QStringLiteral("Trovik"), words::IncorrectPassword.text(language_),
                         QMessageBox::Ok);
}

SettingsOutcome runSettingsCommand(QWidget* owner, DeviceLink& link, SettingsRecord& record,
                                   uint16_t deviceVersion, Language language,
                                   std::function<void()> refreshState, const WindowHistory& history) {
    WindowPasswordPrompts prompts(owner, language);
    // A failed or cancelled opening returns its own outcome, before any dialog is shown or history
    // entry kept.
    if (const auto opened = openSettingsForEdit(link, record, prompts); !opened) return opened.kind();
    const auto keep = [&](bool written) {
        // The inner function owns a copy of the record taken at this call, so later changes to
        // `record` cannot reach an entry that is stored afterwards.
        history.keep(link.connection(),
                     [written, kept = record](HistoryStore& store, const HistoryTracker& t) {
                         return recordSettings(store, t, HistorySource::Window, written, kept);
                     });
    };
    keep(false);
    TSettingsForm dialog(owner, record, deviceVersion, language);
    // The version rules come before the filling, and the tracker is attached before exec():
    // without one the write button would only confirm the dialog.
    dialog.applyVersionRules();
    dialog.FillEditor();
    dialog.attachTracker(link, std::move(refreshState));
    // The history is looked up by IMEI, so earlier records are offered only when the connection's
    // identity is known.
    if (history && link.connection().identity.known) {
        const int64_t imei = link.connection().identity.imei;
        // Read off the window's thread (the form waits for it), through a connection of its own
        // that only reads, once the entries kept so far are in.
        HistoryPlace place = history.keeper->place();
        place.readOnly = true;
        // A shared future can be copied, which std::function requires of everything its closure
        // captures.
        std::shared_future<void> kept = history.keeper->kept();
        dialog.offerEarlierRecords([place, kept, imei, language]() -> TSettingsForm::EarlierRecords {
            std::vector<TSettingsForm::EarlierRecord> earlier;
            kept.wait();
            auto store = HistoryStore::open(place, language);
            // The reason ends up in the window, so it goes through withoutPassword first.
            if (!store) return fail(place.withoutPassword(store.reason()));
            const auto timeline = historyTimeline(**store, imei);
            if (!timeline) return fail(place.withoutPassword(timeline.reason()));
            // Inserting at the front reverses the timeline: entries 1, 2, 3 come out as 3, 2, 1,
            // the newest-first order the form expects. Entries without settings are skipped.
            for (const TimelineEntry& e : *timeline)
                if (e.settings)
                    earlier.insert(earlier.begin(),
                                   TSettingsForm::EarlierRecord{
                                       QStringLiteral("%1  %2  %3")
                                           .arg(historyTimeText(e.at), e.bench,
                                                e.event.kind == QLatin1String("settings_write")
                                                    ? BiText{"записаны", "written"}.text(language)
                                                : e.event.kind == QLatin1String("provision")
                                                    ? BiText{"записаны линией настройки",
                                                             "written by the provisioning line"}
                                                          .text(language)
                                                    : BiText{"прочитаны", "read"}.text(language)),
                                       *e.settings});
            return earlier;
        });
    }
    dialog.exec();
    // The outcome is that of the last write and does not depend on how the dialog was closed, so a
    // write followed by a cancel is still kept.
    if (dialog.writeOutcome() == SettingsOutcome::Written) {
        keep(true);
        // The dialog closes by itself only once the record read back is the one written.
        history.tell(
            worksteps::settingsWritten(link.connection(), dialog.result() == QDialog::Accepted, language));
    }
    return dialog.writeOutcome();
}

SettingsOutcome runSettingsCommand(QWidget* owner, DeviceLink& link, Language language,
                                   std::function<void()> refreshState, const WindowHistory& history) {
    TrackerConnection& held = link.connection();
    // The held record is passed by reference, so the dialog works directly on the connection's own
    // copy.
    return runSettingsCommand(owner, link, held.SettingsBlock, held.DeviceVersion, language,
                              std::move(refreshState), history);
}
