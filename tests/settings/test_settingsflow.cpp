// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/mainunit.h"
#include "device/cp1251.h"
#include "device/statusreport.h"
#include "keptrecords.h"
#include "modal.h"
#include "settings/editormodel.h"
#include "settings/settingsrecord.h"
#include "settings/window/settings.h"
#include "settings/window/settingsflow.h"
#include "settings/window/writequestion.h"
#include "sim/simdata.h"
#include "testsupport.h"
#include "window/password.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace field;

// The settings command and configuration files against the simulated tracker.
class TestSettingsFlow : public QObject {
    Q_OBJECT

    struct Bench {
        // Declared before `w`, because members are built in declaration order and `w` is handed a
        // reference to it. Destruction runs the other way, so the window goes while its tracker
        // still exists.
        SimTracker sim;
        TMainForm w{sim};
        // Both members are already built when the body runs, so the window meets the tracker
        // before the settings below replace those it started with. An empty `password` gives a
        // tracker that opens the settings with no prompt.
        explicit Bench(const QString& password = {}) : sim(quiet()) {
            sim.settings() = defaultSimSettings(toCp1251(password));
            // Polling is driven by hand from here on. A live timer would also tick inside the
            // nested event loops of the modal dialogs, adding exchanges at moments no test chose;
            // failedWriteKeepsTheDialog counts exchanges and depends on there being none.
            w.Timer1->stop();
            // Two ticks are needed: this one finds the tracker, and the one inside status() reads
            // its report. deviceLostWhileTheDialogIsOpen shows the state between them, where the
            // write is not yet offered.
            w.Timer1Timer();
            status(sim.makeStatusReport());
            // Set after the status report has been read, so the tick cannot put another version
            // over it. 1016 is above 900, so a settings write sends 505 bytes; see
            // untouchedWriteSendsTheRecordAsItWas for the shorter form.
            w.link().connection().DeviceVersion = 1016;
        }
        // The record the connection holds.
        SettingsRecord& held() { return w.link().connection().SettingsBlock; }
        // A status report read by the polling cycle.
        void status(const std::array<uint8_t, 64>& report) {
            // Queued before the tick that consumes it; the other way round the report would wait
            // for the next call to Timer1Timer().
            sim.queueStatus(report);
            w.Timer1Timer();
        }
    };

    // Clicks "Записать в устройство" after `edit`; `answer` handles the question, and the
    // outcome's message box text goes to `outcome`.
    static void write(ModalScript& script, ModalScript::Step edit, ModalScript::Step answer,
                      QString* outcome = nullptr) {
        // Only appends steps to `script`; nothing happens until the test opens the settings
        // command. The order is the form, the question, then the outcome's message box, and the
        // box is expected even when `outcome` is null. Steps for a file to load go into the script
        // before this call, and steps for a dialog that stays open go after it.
        script
            .then("TSettingsForm",
                  [edit](QWidget* w) {
                      // Callers pass nullptr for a write with no edits, so the step is tested
                      // before it is called.
                      if (edit) edit(w);
                      // Clicked from the event loop, because Button1 opens the question as a
                      // further modal dialog. A direct click would not return until that dialog
                      // was answered, while the script would still be inside this step.
                      ModalScript::clickLater(static_cast<TSettingsForm*>(w)->Button1);
                  })
            .then("TWriteQuestion", answer)
            .message(outcome);
    }

    // The returned step keeps the pointer, not a copy of the text, so `text` has to outlive the
    // script. String literals do.
    static ModalScript::Step typePassword(const char* text) {
        return [text](QWidget* w) {
            auto* d = static_cast<TPasswordDlg*>(w);
            d->sEdit1->setText(QString::fromUtf8(text));
            // Clicked from the event loop: a wrong password opens a message box over the dialog.
            ModalScript::clickLater(d->sButton1);
        };
    }
    // Has the shape of a ModalScript::Step, so it can be handed over as the `answer` of write() or
    // called at the end of a lambda that has first looked at the question.
    static void writeIt(QWidget* w) { static_cast<TWriteQuestion*>(w)->sButton1->click(); }
    // A direct call, fit for a form with nothing to lose: untouched, or just saved to a file. With
    // edits the form would open its question inside this call, which is what cancelLater is for.
    static void reject(QWidget* w) { static_cast<QDialog*>(w)->reject(); }
    // Cancel with edits asks first: cancelled from the event loop so that the question can be
    // answered, with `discard` (or `keepEditing`).
    static void cancelLater(QWidget* w) { QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection); }
    // Found by object name and not by caption, so the wording or language of the buttons can
    // change without touching the tests.
    static void discard(QWidget* w) { w->findChild<QPushButton*>("discardButton")->click(); }
    static void keepEditing(QWidget* w) { w->findChild<QPushButton*>("keepButton")->click(); }

  private slots:
    // No TPasswordDlg step is scripted, so the form has to be the first dialog to appear. The link
    // still counts the password as accepted, and opening and cancelling leaves the held record
    // equal to the tracker's, byte for byte.
    void emptyPasswordOpensDirectly() {
        Bench b;
        ModalScript script;
        script.then("TSettingsForm", reject);
        b.w.Button2Click();
        QVERIFY(script.done());
        QVERIFY(b.w.link().passwordAccepted());
        QCOMPARE(b.sim.settingsWrites(), 0);
        QVERIFY(b.held().bytes() == b.sim.settings());
    }

    // Four visits to the command on one Bench, each building on the last: the first asks for the
    // password and writes, the second writes without asking, the third just opens, and the fourth
    // asks again after a replug. The write count is 1 after the first and 2 at the end, so the
    // last two sent nothing.
    void rightPasswordThenConfirmWritesWhatTheEditorProduced() {
        // A Cyrillic password takes the comparison through the code page: it is typed as Unicode,
        // while the tracker's record was filled from toCp1251().
        Bench b("Сим-сим");
        ModalScript script;
        script.then("TPasswordDlg", typePassword("Сим-сим"));
        QString outcome;
        write(
            script,
            [](QWidget* w) {
                auto* f = static_cast<TSettingsForm*>(w);
                f->edit("sEdit4")->setText("new.host.example");
                // One list drives several flags of the record: index 1 ends up as ClearMemory = 1
                // below, while index 2 sets WarehouseMode in writeShowsTheChangesFirst. Reordering
                // its items would change which command the tracker gets.
                f->list("sComboBox18")->setCurrentIndex(1);
            },
            writeIt, &outcome);
        b.w.Button2Click();
        QVERIFY(script.done());
        QVERIFY2(outcome.contains("Настройки записаны"), qPrintable(outcome));
        QCOMPARE(b.sim.settingsWrites(), 1);
        QCOMPARE(b.sim.lastSettingsWriteLength(), 505);
        QVERIFY(b.held().bytes() == b.sim.settings());
        QCOMPARE(b.held().text(Server1Host, HostWidth), QStringLiteral("new.host.example"));
        QCOMPARE(b.held().bits(ClearMemory), 1);

        // Accepted once: no prompt during this connection, even after a password change.
        ModalScript again;
        // sEdit3 holds the service password, the setting listed as service.password in
        // writeShowsTheChangesFirst. After this write the tracker's password is no longer the one
        // typed at the prompt, yet the third script still meets the form first, because acceptance
        // belongs to the connection and not to the text.
        write(
            again, [](QWidget* w) { static_cast<TSettingsForm*>(w)->edit("sEdit3")->setText("other"); },
            writeIt);
        b.w.Button2Click();
        QVERIFY(again.done());
        ModalScript third;
        third.then("TSettingsForm", reject);
        b.w.Button2Click();
        QVERIFY(third.done());

        // Unplugged and found again: the prompt returns.
        b.sim.unplug();
        // The loss is noticed by a polling tick, not by unplug() itself. Without a tick between
        // unplug() and plug() the window would not see the gap, and the earlier acceptance would
        // still stand.
        b.w.Timer1Timer();
        b.sim.plug();
        b.w.Timer1Timer();
        ModalScript asked;
        asked.then("TPasswordDlg", [](QWidget* w) { w->close(); });
        b.w.Button2Click();
        QVERIFY(asked.done());
        QCOMPARE(b.sim.settingsWrites(), 2);
    }

    void theDialogEditsTheRecordItIsHanded() {
        Bench b;
        // Handed over blank. The host name that the first step finds in the form shows that
        // runSettingsCommand reads the tracker's settings into this record before the dialog
        // opens.
        SettingsRecord mine;
        int refreshed = 0;
        ModalScript script;
        write(
            script,
            [](QWidget* w) {
                auto* f = static_cast<TSettingsForm*>(w);
                QCOMPARE(f->edit("sEdit4")->text(), QStringLiteral("tracker.norvel.example"));
                f->edit("sEdit4")->setText("mine.example");
            },
            writeIt);
        // Called directly, not through Button2Click, so that the record, the version and the
        // callback are the test's own. The callback is expected to run exactly once for one
        // completed write.
        QCOMPARE(runSettingsCommand(&b.w, b.w.link(), mine, 1016, Language::Russian,
                                    [&refreshed] { ++refreshed; }),
                 SettingsOutcome::Written);
        QVERIFY(script.done());
        QCOMPARE(refreshed, 1);
        QCOMPARE(mine.text(Server1Host, HostWidth), QStringLiteral("mine.example"));
        QVERIFY(mine.bytes() == b.sim.settings());
        QVERIFY(b.held() == SettingsRecord()); // the held record is not touched
    }

    // Enter in a field, a spin box or a list leaves the dialog open and writes nothing.
    void enterDoesNotWrite_data() {
        // The name is passed on to f->widget(), and the key travels as a plain int, cast back to
        // Qt::Key where it is pressed. The rows cover a line edit, a spin box and a list, with
        // both the main Return key and the keypad's Enter.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::newRow("host, Return") << "sEdit4" << int(Qt::Key_Return);
        QTest::newRow("time zone, Enter") << "sSpinEdit18" << int(Qt::Key_Enter);
        QTest::newRow("motion mode, Return") << "sComboBox3" << int(Qt::Key_Return);
    }
    void enterDoesNotWrite() {
        QFETCH(QString, control);
        QFETCH(int, key);
        Bench b;
        bool stillOpen = false;
        ModalScript script;
        // Capturing by reference works because Button2Click() blocks until the modal dialogs are
        // finished, so the locals outlive every step. That holds for the other scripts in this
        // class that capture this way.
        script.then("TSettingsForm", [&](QWidget* w) {
            auto* f = static_cast<TSettingsForm*>(w);
            QWidget* target = f->widget(control.toLatin1().constData());
            // Looks for the page that contains the control and brings it to the front. A widget on
            // a hidden page does not get the keyboard focus, and the key press would then not
            // stand for a person typing in the field.
            for (int page = 0; page < f->sPageControl1->count(); ++page)
                if (f->sPageControl1->widget(page)->isAncestorOf(target))
                    f->sPageControl1->setCurrentIndex(page);
            target->setFocus();
            // A real keypad sends Key_Enter with KeypadModifier, and code that handles keys may
            // look at the modifier, so the simulated press carries it too.
            QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            // Lets anything the key may have set off from the event loop, such as a closing form
            // or an opening question, take effect before the state is read.
            QCoreApplication::processEvents();
            // Being visible is not enough: with a question or a message box on top the form would
            // still be visible, but it would not be the active modal widget.
            stillOpen = f->isVisible() && QApplication::activeModalWidget() == f;
            reject(w);
        });
        b.w.Button2Click();
        QVERIFY(script.done());
        QVERIFY(stillOpen);
        QCOMPARE(b.sim.settingsWrites(), 0);
    }

    // The question lists what changes, the password only as changing, and names the command the
    // tracker will carry out; cancelling it returns to the dialog with the edits.
    void writeShowsTheChangesFirst() {
        Bench b;
        // The steps store what they see and most checks wait until the flow has ended. A failing
        // QVERIFY inside a step returns from that lambda alone, not from the test function.
        QString listed, commands, outcome;
        // The flags start at the opposite of what is expected, so a step that did not run cannot
        // pass for one that found the right state. The other tests start theirs the same way.
        bool commandsShown = false, cancelIsDefault = false;
        ModalScript script;
        script
            .then("TSettingsForm",
                  [](QWidget* w) {
                      auto* f = static_cast<TSettingsForm*>(w);
                      f->edit("sEdit4")->setText("new.host.example");
                      f->edit("sEdit3")->setText("s3cret-pw");
                      // Index 2 turns on warehouse mode, which is a command to the tracker as well
                      // as a setting. That is why the question has to name it in sLabel2, apart
                      // from the list of changes in Memo.
                      f->list("sComboBox18")->setCurrentIndex(2);
                      ModalScript::clickLater(f->Button1);
                  })
            .then("TWriteQuestion", [&](QWidget* w) {
                auto* q = static_cast<TWriteQuestion*>(w);
                listed = q->Memo->toPlainText();
                commands = q->sLabel2->text();
                // isVisibleTo() asks whether the label itself is hidden within the dialog,
                // whatever the state of the dialog's own window, which isVisible() would mix in.
                commandsShown = q->sLabel2->isVisibleTo(q);
                cancelIsDefault = q->sButton2->isDefault();
                q->sButton2->click();
            });
        // Cancelling the question does not end the command: the form is active again and must
        // still hold the new host. Its second Button1 click leads to a second question, this time
        // answered with the write.
        script.then("TSettingsForm", [](QWidget* w) {
            auto* f = static_cast<TSettingsForm*>(w);
            QCOMPARE(f->edit("sEdit4")->text(), QStringLiteral("new.host.example"));
            ModalScript::clickLater(f->Button1);
        });
        script.then("TWriteQuestion", [&b](QWidget* w) {
            QCOMPARE(b.sim.settingsWrites(), 0); // nothing was sent after the cancel
            writeIt(w);
        });
        script.message(&outcome);
        b.w.Button2Click();
        QVERIFY(script.done());
        QVERIFY2(listed.contains("server1.host") &&
                     listed.contains("tracker.norvel.example → new.host.example"),
                 qPrintable(listed));
        QVERIFY2(listed.contains("service.password") && listed.contains("изменится"), qPrintable(listed));
        // Looks for the start of the typed password and not the whole of it, so that a shortened
        // form in the list would be caught as well.
        QVERIFY(!listed.contains("s3cret"));
        QVERIFY(commandsShown);
        QVERIFY(cancelIsDefault);
        QVERIFY2(commands.contains("включить режим склад"), qPrintable(commands));
        QVERIFY2(outcome.contains("Настройки записаны"), qPrintable(outcome));
        QCOMPARE(b.sim.settingsWrites(), 1);
        QCOMPARE(b.held().bits(WarehouseMode), 1);
    }

    // Nothing edited: the question says so and still lets the settings be written again.
    void noChangeIsSaid() {
        Bench b;
        QString said;
        bool listShown = true, commandsShown = true;
        ModalScript script;
        // With no edit the question still appears, but it has neither a list nor commands to show,
        // so both widgets are expected to be hidden. The answer writes anyway, and the tracker
        // counts one write.
        write(script, nullptr, [&](QWidget* w) {
            auto* q = static_cast<TWriteQuestion*>(w);
            said = q->sLabel1->text();
            listShown = q->Memo->isVisibleTo(q);
            commandsShown = q->sLabel2->isVisibleTo(q);
            writeIt(w);
        });
        b.w.Button2Click();
        QVERIFY(script.done());
        QVERIFY2(said.startsWith("Изменений нет"), qPrintable(said));
        QVERIFY(!listShown);
        QVERIFY(!commandsShown);
        QCOMPARE(b.sim.settingsWrites(), 1);
    }

    // The whole window flow with no edit, on the tracker's own record and on a file loaded over
    // it: the tracker is sent back every byte as it was, values the editor cannot show included.
    void untouchedWriteSendsTheRecordAsItWas_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("fromFile");
        // Each kept record gives two rows. In the first the tracker itself holds the bytes; in the
        // second they are loaded from a file over the tracker's default settings, so both ways
        // into the editor have to keep them.
        for (const KeptCase& c : keptCases(30)) {
            const QByteArray bytes(reinterpret_cast<const char*>(c.record.data()), SettingsRecord::Size);
            QTest::newRow(qPrintable(c.name)) << int(c.version) << bytes << false;
            QTest::newRow(qPrintable(c.name + ", from a file")) << int(c.version) << bytes << true;
        }
    }
    void untouchedWriteSendsTheRecordAsItWas() {
        QFETCH(int, version);
        QFETCH(QByteArray, record);
        QFETCH(bool, fromFile);
        Bench b;
        // Replaces the version Bench has set. It has to be done before the command opens, since
        // the version decides how many bytes are sent.
        b.w.link().connection().DeviceVersion = uint16_t(version);
        QTemporaryDir dir;
        const QString path = dir.filePath("kept.tcfg");
        // The QFile lives in this block, so its destructor closes it and flushes the bytes before
        // the dialog reads the file. The size check on write() keeps a cut-short file from being
        // tested in place of the record.
        if (fromFile) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(record) == record.size());
        } else {
            std::copy(record.cbegin(), record.cend(), b.sim.settings().begin());
        }
        // Taken after the copy above. In the tracker's own case it equals `record`; in the file
        // case it is the default settings, and any bytes past the sent length must still match it
        // afterwards.
        const std::array<uint8_t, SettingsRecord::Size> before = b.sim.settings();
        QString said, outcome;
        ModalScript script;
        if (fromFile)
            script
                .then("TSettingsForm",
                      [](QWidget* w) { ModalScript::clickLater(static_cast<TSettingsForm*>(w)->Button2); })
                .file(path);
        write(
            script, nullptr,
            [&](QWidget* w) {
                said = static_cast<TWriteQuestion*>(w)->sLabel1->text();
                writeIt(w);
            },
            &outcome);
        b.w.Button2Click();
        QVERIFY(script.done());
        QCOMPARE(b.sim.settingsWrites(), 1);
        // Checked just for the tracker's own record. A record loaded from a file is compared with
        // the tracker's default settings, from which it may differ, so the question may rightly
        // list changes.
        if (!fromFile) QVERIFY2(said.startsWith("Изменений нет"), qPrintable(said));
        // The limit is exclusive: version 1016 sends 505 bytes, while 900 itself sends 503. In the
        // shorter case bytes 0 to 502 must come from `record`, and those from index 503 on must
        // still be what the tracker had before.
        const int sent = version > 900 ? 505 : 503;
        for (int i = 0; i < SettingsRecord::Size; ++i) {
            const uint8_t expected = i < sent ? uint8_t(record.at(i)) : before[size_t(i)];
            QVERIFY2(
                b.sim.settings()[size_t(i)] == expected,
                qPrintable(
                    QString("byte %1 is %2, was %3").arg(i).arg(b.sim.settings()[size_t(i)]).arg(expected)));
        }
        QVERIFY2(outcome.contains("Настройки записаны"), qPrintable(outcome));
    }

    // A write that fails, or cannot be checked, is told, and the dialog stays with the edits.
    void failedWriteKeepsTheDialog_data() {
        QTest::addColumn<int>("vanishAt"); // the exchange at which the tracker goes
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("sent");
        // The exchange number picks the half of a write that is lost. At 0 the write itself fails
        // and the tracker counts none; at 1 the settings have gone out, so one write is counted,
        // and it is the reading back that fails.
        QTest::newRow("refused") << 0 << "Трекер не принял настройки." << 0;
        QTest::newRow("not read back") << 1 << "запись не проверена" << 1;
    }
    void failedWriteKeepsTheDialog() {
        QFETCH(int, vanishAt);
        QFETCH(QString, told);
        QFETCH(int, sent);
        Bench b;
        QString outcome, kept;
        bool writeOffered = true;
        ModalScript script;
        write(
            script,
            [&b, vanishAt](QWidget* w) {
                static_cast<TSettingsForm*>(w)->edit("sEdit4")->setText("edited");
                // Armed in the edit step, after the form has opened and just before Button1 is
                // clicked. The exchanges that read the settings are over by then, so the next one,
                // number 0, is the write.
                b.sim.vanishAtExchange(vanishAt);
            },
            writeIt, &outcome);
        script.then("TSettingsForm", [&](QWidget* w) {
            auto* f = static_cast<TSettingsForm*>(w);
            kept = f->edit("sEdit4")->text();
            b.w.Timer1Timer(); // the cycle finds the tracker gone
            writeOffered = f->Button1->isEnabled();
            cancelLater(w);
        });
        // Sent but not read back is taken as written: closing then loses nothing.
        if (!sent) script.then("QMessageBox", discard);
        // The result reports the write, not how the form was closed. Both rows end with a cancel,
        // yet settings that were sent but not read back give Written, and refused ones give
        // WriteFailed.
        QCOMPARE(runSettingsCommand(&b.w, b.w.link(), Language::Russian, [] {}),
                 sent ? SettingsOutcome::Written : SettingsOutcome::WriteFailed);
        QVERIFY(script.done());
        QVERIFY2(outcome.contains(told) && outcome.contains("Правки остались"), qPrintable(outcome));
        QCOMPARE(kept, QStringLiteral("edited"));
        QVERIFY(!writeOffered);
        QCOMPARE(b.sim.settingsWrites(), sent);
    }

    // "Secret" and "secret" differ in one letter's case, so the comparison has to be
    // case-sensitive. After the message box the prompt returns with the wrong text selected, ready
    // to be typed over, and the right password then opens the form.
    void wrongPasswordSaysSoAndAsksAgain() {
        Bench b("secret");
        QString message, selected;
        bool opened = false;
        ModalScript script;
        script.then("TPasswordDlg", typePassword("Secret"))
            .message(&message)
            .then("TPasswordDlg",
                  [&selected](QWidget* w) {
                      auto* d = static_cast<TPasswordDlg*>(w);
                      selected = d->sEdit1->selectedText();
                      d->sEdit1->setText("secret");
                      // A direct click is enough here, unlike in typePassword: the password is
                      // right, so no message box opens over the prompt.
                      d->sButton1->click();
                  })
            .then("TSettingsForm", [&opened](QWidget* w) {
                opened = true;
                reject(w);
            });
        b.w.Button2Click();
        QVERIFY(script.done());
        QCOMPARE(message, QStringLiteral("Неверный пароль!"));
        QCOMPARE(selected, QStringLiteral("Secret"));
        QVERIFY(opened);
        QVERIFY(b.w.link().passwordAccepted());
    }

    // A cancelled prompt ends the command: the script has no step for the form, and the link must
    // not count the password as accepted, so the next visit would have to ask again.
    void wrongPasswordThenCancelOpensNothing() {
        Bench b("secret");
        QString message;
        ModalScript script;
        script.then("TPasswordDlg", typePassword("Secret"))
            .message(&message)
            .then("TPasswordDlg", [](QWidget* w) { static_cast<TPasswordDlg*>(w)->sButton2->click(); });
        b.w.Button2Click();
        QVERIFY(script.done());
        QCOMPARE(message, QStringLiteral("Неверный пароль!"));
        QVERIFY(!b.w.link().passwordAccepted());
        QCOMPARE(b.sim.settingsWrites(), 0);
    }

    void cancelSendsNothing() {
        Bench b;
        ModalScript script;
        script
            .then("TSettingsForm",
                  [](QWidget* w) {
                      static_cast<TSettingsForm*>(w)->edit("sEdit4")->setText("changed");
                      // Queued for the same reason as in cancelLater: closing with an edit opens
                      // the question, which the next step has to answer.
                      QMetaObject::invokeMethod(w, "close", Qt::QueuedConnection);
                  })
            .then("QMessageBox", discard);
        b.w.Button2Click();
        QVERIFY(script.done());
        QCOMPARE(b.sim.settingsWrites(), 0);
        QCOMPARE(b.held().text(Server1Host, HostWidth), QStringLiteral("tracker.norvel.example"));
    }

    // Two dialogs follow the same tracker; the one opened first closes first, and the other
    // still hears that the tracker went, as the main window does.
    void dialogsClosingOutOfOrderEachFollowTheTracker() {
        Bench b;
        // Separate copies, so that each form edits a record of its own and both can be open at
        // once. They are declared before the forms that are handed them and so outlive both.
        SettingsRecord first = b.held(), second = b.held();
        // On the heap, so that it can be destroyed while the later form is still alive. Deleting
        // it also takes it off its parent `b.w`, so the window does not delete it again; `newer`
        // leaves the stack before `b` does.
        auto older = std::make_unique<TSettingsForm>(&b.w, first, 1016, Language::Russian);
        older->attachTracker(b.w.link(), {});
        TSettingsForm newer(&b.w, second, 1016, Language::Russian);
        newer.attachTracker(b.w.link(), {});
        // Gone before the tracker is unplugged. If closing a form put back whatever follower it
        // had found when it was attached, this would cut off `newer`, and the tick below would not
        // reach it.
        older.reset();
        b.sim.unplug();
        b.w.Timer1Timer();
        QVERIFY(!newer.Button1->isEnabled());
        QVERIFY2(newer.LinkNote->text().contains("отключён"), qPrintable(newer.LinkNote->text()));
        QCOMPARE(b.w.sLabel10->text(), QStringLiteral("Устройство отключено"));
    }

    // Cancel, Escape or the close button with edits, or after loading a file, asks first with the
    // changes listed; keeping them returns to the dialog as it was. A dialog with nothing to
    // lose (untouched, a value typed back, or the edits saved to a file) closes at once.
    void closingWithEditsAsksFirst_data() {
        QTest::addColumn<QString>("how");   // edit, file, back, saved, none
        QTest::addColumn<QString>("close"); // cancel, escape, window
        QTest::addColumn<bool>("asked");
        QTest::newRow("edit, Cancel") << "edit"
                                      << "cancel" << true;
        QTest::newRow("edit, Escape") << "edit"
                                      << "escape" << true;
        QTest::newRow("edit, close button") << "edit"
                                            << "window" << true;
        QTest::newRow("file loaded, Escape") << "file"
                                             << "escape" << true;
        // Whether there is something to lose is judged by the values, not by whether a field was
        // touched, so an edit that ends at the tracker's value closes without a question.
        QTest::newRow("value typed back") << "back"
                                          << "escape" << false;
        QTest::newRow("edit saved to a file") << "saved"
                                              << "cancel" << false;
        QTest::newRow("untouched") << "none"
                                   << "escape" << false;
    }
    void closingWithEditsAsksFirst() {
        QFETCH(QString, how);
        QFETCH(QString, close);
        QFETCH(bool, asked);
        Bench b;
        QTemporaryDir dir;
        const QString path = dir.filePath("other.tcfg");
        if (how == QLatin1String("file")) {
            SettingsRecord other;
            // Starts from the tracker's own bytes and alters one field, so the loaded file differs
            // in server1.port and nothing else.
            other.replace(b.sim.settings().data(), SettingsRecord::Size);
            other.setU16(Server1Port, 30000);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(reinterpret_cast<const char*>(other.data()), SettingsRecord::Size);
        }
        // Closes the form in the way the row names, from the event loop, because the question may
        // open during the call. Passing `w` as the timer's context drops the call if the form is
        // destroyed first.
        const auto closeIt = [close](QWidget* w) {
            QTimer::singleShot(0, w, [w, close] {
                if (close == QLatin1String("cancel")) static_cast<TSettingsForm*>(w)->Button4->click();
                if (close == QLatin1String("escape")) QTest::keyClick(w, Qt::Key_Escape);
                if (close == QLatin1String("window")) w->close();
            });
        };
        QString question, listed;
        bool keptOpen = false, keepIsDefault = false;
        ModalScript script;
        script.then("TSettingsForm", [&](QWidget* w) {
            auto* f = static_cast<TSettingsForm*>(w);
            if (how == QLatin1String("edit") || how == QLatin1String("saved"))
                f->edit("sEdit4")->setText("new.host.example");
            if (how == QLatin1String("back")) {
                f->edit("sEdit4")->setText("new.host.example");
                f->edit("sEdit4")->setText("tracker.norvel.example");
            }
            // Loading and saving go through a file dialog first, so for these rows the closing
            // waits for a second form step, added below. The other rows close the form from this
            // step.
            if (how == QLatin1String("file"))
                ModalScript::clickLater(f->Button2);
            else if (how == QLatin1String("saved"))
                ModalScript::clickLater(f->Button3);
            else
                closeIt(w);
        });
        if (how == QLatin1String("file") || how == QLatin1String("saved"))
            script.file(path).then("TSettingsForm", closeIt);
        // The asked rows close twice. The first question is answered with keep, the form must
        // still be there, and closing it again brings the question back, now answered with discard
        // so that the command can end.
        if (asked) {
            script
                .then("QMessageBox",
                      [&](QWidget* w) {
                          auto* box = static_cast<QMessageBox*>(w);
                          question = box->text();
                          listed = box->informativeText();
                          // Compared as pointers: the button that Enter would press must be the
                          // one that keeps the edits, so a stray key loses nothing.
                          keepIsDefault = box->defaultButton() == w->findChild<QPushButton*>("keepButton");
                          keepEditing(w);
                      })
                .then("TSettingsForm",
                      [&](QWidget* w) {
                          keptOpen = w->isVisible();
                          closeIt(w);
                      })
                .then("QMessageBox", discard);
        }
        b.w.Button2Click();
        QVERIFY(script.done());
        QCOMPARE(b.sim.settingsWrites(), 0);
        if (!asked) return;
        QVERIFY(keptOpen);
        QVERIFY(keepIsDefault);
        QVERIFY2(question.startsWith("Отменить правки?"), qPrintable(question));
        const QString line = how == QLatin1String("file") ? "server1.port" : "server1.host";
        const QString change =
            how == QLatin1String("file") ? "→ 30000" : "tracker.norvel.example → new.host.example";
        QVERIFY2(listed.contains(line) && listed.contains(change), qPrintable(listed));
    }

    // A changed control's caption is bold and a screen reader hears "changed" with the value the
    // tracker holds; typing the value back removes the mark, and a loaded file marks what differs.
    void changedFieldsAreMarked() {
        Bench b;
        QTemporaryDir dir;
        const QString path = dir.filePath("other.tcfg");
        SettingsRecord other;
        other.replace(b.sim.settings().data(), SettingsRecord::Size);
        other.setU16(Server1Port, 30000);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(other.data()), SettingsRecord::Size);
        // Closed by hand, because `file` lives to the end of the function. Without this its bytes
        // could still sit in the write buffer when the form loads the file.
        file.close();
        QStringList markedAtFirst, markedEdited, markedBack, markedLoaded;
        bool boldEdited = false, boldBack = true, spinBold = false;
        QString description, portDescription;
        ModalScript script;
        script
            .then("TSettingsForm",
                  [&](QWidget* w) {
                      auto* f = static_cast<TSettingsForm*>(w);
                      markedAtFirst = f->markedChanges();
                      f->edit("sEdit4")->setText("new.host.example");
                      markedEdited = f->markedChanges();
                      boldEdited = f->label("sEdit4Label")->font().bold();
                      description = f->edit("sEdit4")->accessibleDescription();
                      f->edit("sEdit4")->setText("tracker.norvel.example");
                      markedBack = f->markedChanges();
                      boldBack = f->label("sEdit4Label")->font().bold();
                      // The spin box is checked apart from the line edit. It is stepped back down
                      // once the caption has been read, so the form has no edits of its own left
                      // when the file is loaded.
                      f->spin("sSpinEdit18")->stepUp();
                      spinBold = f->label("sSpinEdit18Label")->font().bold();
                      f->spin("sSpinEdit18")->stepDown();
                      ModalScript::clickLater(f->Button2);
                  })
            .file(path)
            .then("TSettingsForm",
                  [&](QWidget* w) {
                      auto* f = static_cast<TSettingsForm*>(w);
                      markedLoaded = f->markedChanges();
                      // The control is looked up by the setting's key through the editor model, so
                      // this check does not depend on which widget edits the port.
                      portDescription =
                          f->widget(editor::setting("server1.port")->control)->accessibleDescription();
                      cancelLater(w);
                  })
            .then("QMessageBox", discard);
        b.w.Button2Click();
        QVERIFY(script.done());
        QCOMPARE(markedAtFirst, QStringList());
        // markedChanges() gives the keys of the settings, not the names of their controls.
        // Comparing the whole list also shows that no other field was marked.
        QCOMPARE(markedEdited, QStringList{"server1.host"});
        QVERIFY(boldEdited);
        QCOMPARE(description, QStringLiteral("изменено, в трекере: tracker.norvel.example"));
        QCOMPARE(markedBack, QStringList());
        QVERIFY(!boldBack);
        QVERIFY(spinBold);
        QCOMPARE(markedLoaded, QStringList{"server1.port"});
        QVERIFY2(portDescription.startsWith("изменено, в трекере: "), qPrintable(portDescription));
    }

    // A refused value takes the person to its field: its page, the focus, its text selected.
    void refusedValueShowsItsField_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("toTracker"); // the write, else the save to a file
        // The port is stored with setU16 elsewhere in these tests, so 70000 is past the largest
        // value it can hold, 65535. The phone row is refused for its space:
        // failedSaveKeepsTheRecordAndShowsTheFile types the same digits without one and gets as
        // far as the file.
        QTest::newRow("port, write") << "server1.port"
                                     << "70000" << true;
        QTest::newRow("phone, save") << "phone1.number"
                                     << "+7 999" << false;
    }
    void refusedValueShowsItsField() {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(bool, toTracker);
        const Setting* setting = editor::setting(key);
        QVERIFY2(setting, qPrintable(key));
        Bench b;
        QString told, selected;
        int page = -1;
        QWidget* focused = nullptr;
        // Kept for comparing addresses after the flow, when the form may already be gone. Reading
        // through it is limited to the steps, where the form is alive.
        QWidget* field = nullptr;
        ModalScript script;
        script
            .then("TSettingsForm",
                  [&](QWidget* w) {
                      auto* f = static_cast<TSettingsForm*>(w);
                      field = f->widget(setting->control);
                      static_cast<QLineEdit*>(field)->setText(typed);
                      // Another page in front, the focus elsewhere.
                      f->sPageControl1->setCurrentIndex(editor::pageOf(*setting) == 0 ? 1 : 0);
                      // Puts the focus away from the field, so that finding it there afterwards
                      // can only come from the refusal.
                      f->Button4->setFocus();
                      ModalScript::clickLater(toTracker ? f->Button1 : f->Button3);
                  })
            .message(&told)
            .then("TSettingsForm",
                  [&](QWidget* w) {
                      auto* f = static_cast<TSettingsForm*>(w);
                      page = f->sPageControl1->currentIndex();
                      focused = f->focusWidget();
                      selected = static_cast<QLineEdit*>(field)->selectedText();
                      // The refused text is still an edit in the form, so cancelling asks first
                      // and the script needs the discard step.
                      cancelLater(w);
                  })
            .then("QMessageBox", discard);
        b.w.Button2Click();
        QVERIFY(script.done());
        QVERIFY2(told.contains(key), qPrintable(told));
        QCOMPARE(page, editor::pageOf(*setting));
        QCOMPARE(focused, field);
        QCOMPARE(selected, typed);
        QCOMPARE(b.sim.settingsWrites(), 0);
    }

    // Unplugged while the dialog is open: said at once, the edits stay and can be saved, and
    // the write comes back only for the same tracker.
    void deviceLostWhileTheDialogIsOpen() {
        Bench b;
        QTemporaryDir dir;
        const QString path = dir.filePath("kept.tcfg");
        // A copy of this tracker's own report with one bit turned over, so it reads as a different
        // tracker. The unaltered report from makeStatusReport() later stands for the original one
        // coming back.
        auto other = b.sim.makeStatusReport();
        other[39] ^= 0x01; // another IMEI
        QString note, otherNote, outcome;
        bool noteBefore = true, offeredGone = true, offeredChecking = true, offeredOther = true,
             offeredBack = false, noteBack = true;
        ModalScript script;
        script
            .then("TSettingsForm",
                  [&](QWidget* w) {
                      auto* f = static_cast<TSettingsForm*>(w);
                      noteBefore = f->LinkNote->isVisibleTo(f);
                      f->edit("sEdit4")->setText("edited");
                      b.sim.unplug();
                      b.w.Timer1Timer();
                      offeredGone = f->Button1->isEnabled();
                      // Stored as an empty string when the note is hidden, so the text check at
                      // the end also proves that it was visible.
                      note = f->LinkNote->isVisibleTo(f) ? f->LinkNote->text() : QString();
                      ModalScript::clickLater(f->Button3);
                  })
            .file(path)
            .then("TSettingsForm",
                  [&](QWidget* w) {
                      auto* f = static_cast<TSettingsForm*>(w);
                      QCOMPARE(f->edit("sEdit4")->text(), QStringLiteral("edited"));
                      b.sim.plug();
                      b.w.Timer1Timer();
                      offeredChecking = f->Button1->isEnabled(); // which tracker shows in its status
                      // Three stages after the replug, with the write offered in the last one
                      // alone: found but not yet identified, identified as another tracker, and
                      // identified as the tracker whose settings are being edited.
                      b.status(other);
                      offeredOther = f->Button1->isEnabled();
                      otherNote = f->LinkNote->text();
                      b.status(b.sim.makeStatusReport());
                      offeredBack = f->Button1->isEnabled();
                      noteBack = f->LinkNote->isVisibleTo(f);
                      ModalScript::clickLater(f->Button1);
                  })
            .then("TWriteQuestion", writeIt)
            .message(&outcome);
        b.w.Button2Click();
        QVERIFY(script.done());
        QVERIFY(!noteBefore);
        QVERIFY(!offeredGone);
        QVERIFY2(note.contains("отключён"), qPrintable(note));
        QVERIFY(!offeredChecking);
        QVERIFY(!offeredOther);
        QVERIFY2(otherNote.contains("другой трекер") && otherNote.contains("10234"), qPrintable(otherNote));
        QVERIFY(offeredBack);
        QVERIFY(!noteBack);
        QVERIFY2(outcome.contains("Настройки записаны"), qPrintable(outcome));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("edited"));
        QCOMPARE(b.sim.settingsWrites(), 1);
        QCOMPARE(b.held().text(Server1Host, HostWidth), QStringLiteral("edited"));
    }

    // Three visits share one file: the first creates it, the second saves over it, and the third
    // loads it and writes it to the tracker. The final check compares the tracker's settings with
    // the bytes read after the first save.
    void saveThenLoadRoundTrip() {
        Bench b;
        QTemporaryDir dir;
        // Has no extension on purpose: the check below finds the file as unit7.tcfg, so the save
        // has to add it.
        const QString path = dir.filePath("unit7");
        ModalScript script;
        script
            .then("TSettingsForm",
                  [](QWidget* w) {
                      auto* f = static_cast<TSettingsForm*>(w);
                      f->edit("sEdit6")->setText("+70001112233");
                      ModalScript::clickLater(f->Button3); // save: the record takes the edited values
                  })
            .file(path)
            .then("TSettingsForm", reject); // cancel after a save
        b.w.Button2Click();
        QVERIFY(script.done());
        QFile file(path + ".tcfg");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.size(), 505);
        // The first byte is the report ID, 0x0A, that a file must start with to be loaded;
        // oddFileIsRefused covers files that start otherwise.
        QCOMPARE(bytes.at(0), '\x0A');
        // A successful save also puts the edits into the held record, and the write count shows
        // that nothing went to the tracker. A failed save leaves the held record as it was; see
        // failedSaveKeepsTheRecordAndShowsTheFile.
        QCOMPARE(b.held().text(Phone1, PhoneWidth), QStringLiteral("+70001112233"));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b.held().data()), 505), bytes);
        QCOMPARE(b.sim.settingsWrites(), 0);

        // Saving over an existing file replaces it once the user says so.
        ModalScript again;
        again
            .then("TSettingsForm",
                  [](QWidget* w) {
                      auto* f = static_cast<TSettingsForm*>(w);
                      f->edit("sEdit6")->setText("+70001112233");
                      ModalScript::clickLater(f->Button3);
                  })
            .file(path + ".tcfg")
            .replace()
            .then("TSettingsForm", reject);
        b.w.Button2Click();
        QVERIFY(again.done());

        // Load it into a fresh dialog over a different device record, then write it.
        ModalScript load;
        load.then("TSettingsForm",
                  [](QWidget* w) { ModalScript::clickLater(static_cast<TSettingsForm*>(w)->Button2); })
            .file(path + ".tcfg")
            .then("TSettingsForm",
                  [](QWidget* w) {
                      auto* f = static_cast<TSettingsForm*>(w);
                      QCOMPARE(f->edit("sEdit6")->text(), QStringLiteral("+70001112233"));
                      // A file of exactly 505 bytes loads without a note. The "longer" row of
                      // oddFileIsRefused is the case that gets one.
                      QCOMPARE(f->StatusNote->text(), QString());
                      ModalScript::clickLater(f->Button1);
                  })
            .then("TWriteQuestion", writeIt)
            .message();
        b.w.Button2Click();
        QVERIFY(load.done());
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b.sim.settings().data()), 505), bytes);
    }

    // A file that is not a settings record is refused with the reason, and neither the dialog
    // nor the record changes; a longer one loads its first 505 bytes, with a note.
    void oddFileIsRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // empty: loaded
        QByteArray random(505, Qt::Uninitialized);
        // Fills the array with a fixed pattern, the same on each run: 7, 158, then 309 % 256 = 53,
        // and so on. The first byte is 7 and not 10, so the length is right and the report ID is
        // what gets it refused.
        for (int i = 0; i < random.size(); ++i)
            random[i] = char((i * 151 + 7) % 256);
        QTest::newRow("empty") << QByteArray() << "файл пуст";
        // 1 + 99 = 100 bytes, the number the message has to give. The report ID is right, so the
        // length is the one thing wrong with it.
        QTest::newRow("short") << (QByteArray(1, '\x0A') + QByteArray(99, '\x07')) << "100 байт";
        QTest::newRow("no report ID") << QByteArray(505, '\x07') << "номера отчёта";
        QTest::newRow("random") << random << "номера отчёта";
        // 1 + 599 = 600 bytes, of which the first 505 are loaded. An empty reason is what tells
        // the test to expect a note in the form and not a message box.
        QTest::newRow("longer") << (QByteArray(1, '\x0A') + QByteArray(599, '\x07')) << "";
    }
    void oddFileIsRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        Bench b;
        QTemporaryDir dir;
        QFile odd(dir.filePath("odd.tcfg"));
        QVERIFY(odd.open(QIODevice::WriteOnly));
        odd.write(bytes);
        odd.close();
        QString message, note, host;
        ModalScript script;
        script
            .then("TSettingsForm",
                  [](QWidget* w) { ModalScript::clickLater(static_cast<TSettingsForm*>(w)->Button2); })
            .file(odd.fileName());
        if (!reason.isEmpty()) script.message(&message);
        script.then("TSettingsForm", [&](QWidget* w) {
            auto* f = static_cast<TSettingsForm*>(w);
            note = f->StatusNote->text();
            host = f->edit("sEdit4")->text();
            cancelLater(w);
        });
        // A loaded file counts as a change that would be lost, so cancelling asks. After a refused
        // file the form is as it was and closes without a question.
        if (reason.isEmpty()) script.then("QMessageBox", discard); // the loaded file is not written
        b.w.Button2Click();
        QVERIFY(script.done());
        QCOMPARE(b.held().u8(0), 10);
        if (reason.isEmpty()) {
            QVERIFY2(note.contains("odd.tcfg"), qPrintable(note));
            // Loading fills the held record at once, and discarding in the form does not bring the
            // earlier one back, so the file's 7 is still expected at index 99.
            QCOMPARE(b.held().u8(99), 7);
            return;
        }
        QVERIFY2(message.contains("odd.tcfg") && message.contains(reason), qPrintable(message));
        QCOMPARE(host, QStringLiteral("tracker.norvel.example"));
        QVERIFY(b.held().bytes() == b.sim.settings());
        QCOMPARE(note, QString());
    }

    void failedSaveKeepsTheRecordAndShowsTheFile() {
        Bench b;
        QString message;
        // filePath() just builds the path and creates nothing, so the save fails for want of the
        // folder.
        const QString path = QDir::temp().filePath("trovik-missing-folder/x.tcfg");
        ModalScript script;
        script
            .then("TSettingsForm",
                  [](QWidget* w) {
                      auto* f = static_cast<TSettingsForm*>(w);
                      f->edit("sEdit6")->setText("+7999");
                      ModalScript::clickLater(f->Button3);
                  })
            .file(path)
            .message(&message)
            .then("TSettingsForm", cancelLater)
            .then("QMessageBox", discard);
        b.w.Button2Click();
        QVERIFY(script.done());
        QVERIFY2(message.contains("x.tcfg"), qPrintable(message));
        // The number typed in the form must not reach the held record when the file could not be
        // written.
        QCOMPARE(b.held().text(Phone1, PhoneWidth), QStringLiteral("+79161234567"));
    }
};

// With the widgets module in use this creates the QApplication that the forms need, then runs the
// private slots as tests, taking the ones ending in _data as their tables. The include after it
// brings in the meta-object code, which is needed because the Q_OBJECT class is defined in a
// source file.
QTEST_MAIN(TestSettingsFlow)
#include "test_settingsflow.moc"
