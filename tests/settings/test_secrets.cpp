// SPDX-License-Identifier: GPL-3.0-or-later
// The tracker's passwords and PINs (the control password, the SIMs' APN passwords and PINs) are
// never printed: a difference names them by key only, in the timeline, after a write whose
// read-back differs in the window and in trovik-cli.
#include "../cli/clirun.h"
#include "app/window/mainunit.h"
#include "device/cp1251.h"
#include "history/historytext.h"
#include "modal.h"
#include "settings/recordfields.h"
#include "settings/settingsdiff.h"
#include "settings/window/settings.h"
#include "settings/window/settingsflow.h"
#include "settings/window/writequestion.h"
#include "sim/simdata.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace field;

namespace {

SettingsRecord simRecord(const QByteArray& password = "secret") {
    SettingsRecord r;
    r.replace(defaultSimSettings(password).data(), SettingsRecord::Size);
    return r;
}

// What the secrets of these tests are set to: none of them may be seen anywhere.
const QString SecretPassword = QStringLiteral("Zq9x");
const QString SecretApn = QStringLiteral("apnQ7w");
constexpr int SecretPin = 4321;

// A tracker that, once written to, reads back other values than it was given: another server
// host, and other secrets.
struct ChangingTracker : SimTracker {
    using SimTracker::SimTracker;
    int getFeatureReport(uint8_t* buffer, size_t length) override {
        const int n = SimTracker::getFeatureReport(buffer, length);
        if (settingsWrites() > 0 && n == SettingsRecord::Size) {
            SettingsRecord r;
            r.replace(buffer, SettingsRecord::Size);
            r.setText(Server1Host, HostWidth, QStringLiteral("changed.example"));
            r.setText(Sim1ApnPassword, ShortTextWidth, SecretApn);
            r.setU16(Sim1Pin, SecretPin);
            r.setText(ControlPassword, PasswordWidth, SecretPassword);
            std::copy_n(r.data(), SettingsRecord::Size, buffer);
        }
        return n;
    }
};

void verifyNoSecret(const QString& text) {
    for (const QString& secret : {SecretPassword, SecretApn, QString::number(SecretPin)})
        QVERIFY2(!text.contains(secret), qPrintable(text));
}

} // namespace

class TestSecrets : public QObject {
    Q_OBJECT
  private slots:
    // Each secret field differs only as a fact: no value either way, its key to name it.
    void differencesNameSecretsOnly_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("key");
        QTest::newRow("control password")
            << ControlPassword << QByteArray("other\0", 6) << "service.password";
        QTest::newRow("SIM1 APN password")
            << Sim1ApnPassword << QByteArray("apnQ7w\0", 7) << "sim1.apn_password";
        QTest::newRow("SIM2 APN password")
            << Sim2ApnPassword << QByteArray("apnQ7w\0", 7) << "sim2.apn_password";
        QTest::newRow("SIM1 PIN") << Sim1Pin << QByteArray("\xe1\x10", 2) << "sim1.pin";
        QTest::newRow("SIM2 PIN") << Sim2Pin << QByteArray("\xe1\x10", 2) << "sim2.pin";
    }
    void differencesNameSecretsOnly() {
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, key);
        const SettingsRecord a = simRecord();
        SettingsRecord b = a;
        std::copy(bytes.cbegin(), bytes.cend(), b.data() + offset);
        const auto differences = settingsDifferences(a, b, 1016, true);
        QCOMPARE(int(differences.size()), 1);
        const SettingDifference& d = differences.front();
        QVERIFY(d.secret);
        QCOMPARE(d.key, key);
        QCOMPARE(settingName(d), key);
        QVERIFY(d.before.isEmpty() && d.after.isEmpty());

        // The timeline: changed, without either value (the control password is told by the
        // history's own comparison, not by the records, which hold it blank).
        const QStringList lines = settingsChangeLines(a, b, false, 1016, Language::English);
        if (key == QLatin1String("service.password"))
            QVERIFY(lines.isEmpty());
        else
            QCOMPARE(lines, QStringList{key + QStringLiteral(": changed")});
    }

    // The window's check after a write: the differing settings by key, the secrets only as
    // differing.
    void windowReadBackNamesSecretsOnly() {
        ChangingTracker sim(quiet());
        sim.settings() = defaultSimSettings("");
        TMainForm w(sim);
        w.Timer1->stop();
        w.Timer1Timer();
        sim.queueStatus(sim.makeStatusReport());
        w.Timer1Timer();
        w.link().connection().DeviceVersion = 1016;
        QString outcome;
        ModalScript script;
        script
            .then("TSettingsForm",
                  [](QWidget* d) {
                      auto* f = static_cast<TSettingsForm*>(d);
                      f->edit("sEdit4")->setText("new.host.example");
                      ModalScript::clickLater(f->Button1);
                  })
            .then("TWriteQuestion", [](QWidget* q) { static_cast<TWriteQuestion*>(q)->sButton1->click(); })
            .message(&outcome)
            .then("TSettingsForm",
                  [](QWidget* d) { QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection); })
            // The tracker holds other values than the form: closing asks before it loses them.
            .then("QMessageBox",
                  [](QWidget* d) { d->findChild<QPushButton*>(QStringLiteral("discardButton"))->click(); });
        runSettingsCommand(&w, w.link(), Language::Russian, [] {});
        QVERIFY(script.done());
        QVERIFY2(outcome.contains("трекер хранит другое"), qPrintable(outcome));
        QVERIFY2(outcome.contains("server1.host") && outcome.contains("new.host.example → changed.example"),
                 qPrintable(outcome));
        for (const char* key : {"sim1.apn_password", "sim1.pin", "service.password"}) {
            const QString line = outcome.split('\n').filter(QString::fromLatin1(key)).value(0);
            QVERIFY2(line.endsWith(QStringLiteral(": отличается")), qPrintable(outcome));
        }
        verifyNoSecret(outcome);
    }

    // trovik-cli settings write to a tracker that keeps what it had (its flash write failed):
    // each differing setting by key, the secrets only as differing, no byte of any.
    void cliReadBackNamesSecretsOnly() {
        QTemporaryDir dir;
        const QString read = dir.filePath("read.tcfg"), wanted = dir.filePath("wanted.tcfg");
        const QStringList replay{
            "--lang", "en", "--no-history", "--simulate", "--sim-appear-after", "0", "--sim-keep-settings"};
        QCOMPARE(cli(replay + QStringList{"settings", "read", "-o", read}).code, 0);
        const CliOutput set = cli({"--lang", "en", "settings", "set", read, "server2.port=8080",
                                   "sim1.apn_password=" + SecretApn, "sim1.pin=" + QString::number(SecretPin),
                                   "service.password=" + SecretPassword, "-o", wanted});
        QVERIFY2(set.code == 0, set.err.constData());

        const CliOutput write = cli(replay + QStringList{"settings", "write", wanted});
        QCOMPARE(write.code, 1);
        const QString err = QString::fromUtf8(write.err);
        QVERIFY2(err.contains("server2.port: written 8080, read back 20333\n"), qPrintable(err));
        for (const char* key : {"sim1.apn_password", "sim1.pin", "service.password"})
            QVERIFY2(err.contains(QString::fromLatin1(key) + QStringLiteral(": differs\n")), qPrintable(err));
        QVERIFY2(err.endsWith("Wrote 505 bytes; the read-back differs.\n"), qPrintable(err));
        QVERIFY2(!err.contains("0x") && !err.contains(QRegularExpression("byte \\d")), qPrintable(err));
        verifyNoSecret(err);
    }
};

QTEST_MAIN(TestSecrets)
#include "test_secrets.moc"
