// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainunit.h"
#include "device/cp1251.h"
#include "device/statusreport.h"
#include "modal.h"
#include "settings/settings.h"
#include "settings/settingsflow.h"
#include "settings/settingsrecord.h"
#include "sim/simdata.h"
#include "testsupport.h"
#include "ui/password.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace field;

// The settings command and configuration files against the simulated tracker.
class TestSettingsFlow : public QObject {
    Q_OBJECT

    struct Bench {
        SimTracker sim;
        TMainForm w{sim};
        explicit Bench(const QString& password = {}) : sim(quiet()) {
            sim.settings() = defaultSimSettings(toCp1251(password));
            w.Timer1->stop();
            w.Timer1Timer();
            DeviceVersion = 1016;
        }
    };

    static ModalScript::Step typePassword(const char* text) {
        return [text](QWidget* w) {
            auto* d = static_cast<TPasswordDlg*>(w);
            d->sEdit1->setText(QString::fromUtf8(text));
            d->sButton1->click();
        };
    }
    static void accept(QWidget* w) { static_cast<QDialog*>(w)->accept(); }
    static void reject(QWidget* w) { static_cast<QDialog*>(w)->reject(); }

  private slots:
    void init() { SettingsBlock = SettingsRecord(); }

    void emptyPasswordOpensDirectly() {
        Bench b;
        ModalScript script;
        script.then("TSettingsForm", reject);
        b.w.Button2Click();
        QVERIFY(script.done());
        QVERIFY(b.w.link().passwordAccepted());
        QCOMPARE(b.sim.settingsWrites(), 0);
        QVERIFY(SettingsBlock.bytes() == b.sim.settings());
    }

    void rightPasswordThenConfirmWritesWhatTheEditorProduced() {
        Bench b("Сим-сим");
        ModalScript script;
        script.then("TPasswordDlg", typePassword("Сим-сим")).then("TSettingsForm", [](QWidget* w) {
            auto* f = static_cast<TSettingsForm*>(w);
            f->edit("sEdit4")->setText("new.host.example");
            f->list("sComboBox18")->setCurrentIndex(1);
            f->accept();
        });
        b.w.Button2Click();
        QVERIFY(script.done());
        QCOMPARE(b.sim.settingsWrites(), 1);
        QCOMPARE(b.sim.lastSettingsWriteLength(), 505);
        QVERIFY(SettingsBlock.bytes() == b.sim.settings());
        QCOMPARE(SettingsBlock.text(Server1Host, HostWidth), QStringLiteral("new.host.example"));
        QCOMPARE(SettingsBlock.bits(DeviceFlags, 3, 1), 1);

        // Accepted once: no prompt during this connection, even after a password change.
        ModalScript again;
        again.then("TSettingsForm", [](QWidget* w) {
            auto* f = static_cast<TSettingsForm*>(w);
            f->edit("sEdit3")->setText("other");
            f->accept();
        });
        b.w.Button2Click();
        QVERIFY(again.done());
        ModalScript third;
        third.then("TSettingsForm", reject);
        b.w.Button2Click();
        QVERIFY(third.done());

        // Unplugged and found again: the prompt returns.
        b.sim.unplug();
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
        SettingsRecord mine;
        WindowSettingsPrompts prompts(&b.w, nullptr);
        ModalScript script;
        script.then("TSettingsForm", [](QWidget* w) {
            auto* f = static_cast<TSettingsForm*>(w);
            QCOMPARE(f->edit("sEdit4")->text(), QStringLiteral("tracker.norvel.example"));
            f->edit("sEdit4")->setText("mine.example");
            f->accept();
        });
        QCOMPARE(runSettingsCommand(b.w.link(), mine, 1016, prompts), SettingsOutcome::Written);
        QVERIFY(script.done());
        QCOMPARE(mine.text(Server1Host, HostWidth), QStringLiteral("mine.example"));
        QVERIFY(mine.bytes() == b.sim.settings());
        QVERIFY(SettingsBlock == SettingsRecord()); // the held record is not touched
    }

    void wrongPasswordSaysSoAndOpensNothing() {
        Bench b("secret");
        QString message;
        ModalScript script;
        script.then("TPasswordDlg", typePassword("Secret")).message(&message);
        b.w.Button2Click();
        QVERIFY(script.done());
        QCOMPARE(message, QStringLiteral("Incorrect password!"));
        QVERIFY(!b.w.link().passwordAccepted());
        QCOMPARE(b.sim.settingsWrites(), 0);
    }

    void cancelSendsNothing() {
        Bench b;
        ModalScript script;
        script.then("TSettingsForm", [](QWidget* w) {
            static_cast<TSettingsForm*>(w)->edit("sEdit4")->setText("changed");
            w->close();
        });
        b.w.Button2Click();
        QVERIFY(script.done());
        QCOMPARE(b.sim.settingsWrites(), 0);
        QCOMPARE(SettingsBlock.text(Server1Host, HostWidth), QStringLiteral("tracker.norvel.example"));
    }

    void deviceLostWhileTheDialogIsOpen() {
        Bench b;
        ModalScript script;
        script.then("TSettingsForm", [&b](QWidget* w) {
            static_cast<TSettingsForm*>(w)->edit("sEdit4")->setText("edited");
            b.sim.unplug();
            b.w.Timer1Timer(); // the cycle notices the loss meanwhile
            accept(w);
        });
        b.w.Button2Click();
        QVERIFY(script.done());
        QCOMPARE(b.sim.settingsWrites(), 0);
        QCOMPARE(SettingsBlock.text(Server1Host, HostWidth), QStringLiteral("edited"));
        QVERIFY(!b.w.Button2->isEnabled());
    }

    void saveThenLoadRoundTrip() {
        Bench b;
        QTemporaryDir dir;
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
        QCOMPARE(bytes.at(0), '\x0A');
        QCOMPARE(SettingsBlock.text(Phone1, PhoneWidth), QStringLiteral("+70001112233"));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(SettingsBlock.data()), 505), bytes);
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
            .then("TSettingsForm", [](QWidget* w) {
                auto* f = static_cast<TSettingsForm*>(w);
                QCOMPARE(f->edit("sEdit6")->text(), QStringLiteral("+70001112233"));
                QCOMPARE(f->StatusNote->text(), QString());
                accept(w);
            });
        b.w.Button2Click();
        QVERIFY(load.done());
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b.sim.settings().data()), 505), bytes);
    }

    void oddFileIsLoadedWithANote() {
        Bench b;
        QTemporaryDir dir;
        QFile odd(dir.filePath("short.tcfg"));
        QVERIFY(odd.open(QIODevice::WriteOnly));
        odd.write(QByteArray(100, '\x07'));
        odd.close();
        QString note;
        ModalScript script;
        script
            .then("TSettingsForm",
                  [](QWidget* w) { ModalScript::clickLater(static_cast<TSettingsForm*>(w)->Button2); })
            .file(odd.fileName())
            .then("TSettingsForm", [&note](QWidget* w) {
                note = static_cast<TSettingsForm*>(w)->StatusNote->text();
                reject(w);
            });
        b.w.Button2Click();
        QVERIFY(script.done());
        QVERIFY2(note.contains("short.tcfg"), qPrintable(note));
        QCOMPARE(SettingsBlock.u8(0), 10);
        QCOMPARE(SettingsBlock.u8(99), 7);
        QCOMPARE(SettingsBlock.u8(100), int(b.sim.settings()[100]));
    }

    void failedSaveKeepsTheRecordAndShowsTheFile() {
        Bench b;
        QString message;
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
            .then("TSettingsForm", reject);
        b.w.Button2Click();
        QVERIFY(script.done());
        QVERIFY2(message.contains("x.tcfg"), qPrintable(message));
        QCOMPARE(SettingsBlock.text(Phone1, PhoneWidth), QStringLiteral("+79161234567"));
    }
};

QTEST_MAIN(TestSettingsFlow)
#include "test_settingsflow.moc"
