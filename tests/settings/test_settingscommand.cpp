// SPDX-License-Identifier: GPL-3.0-or-later
// How the settings command ends, with scripted prompts, and what a configuration file sends.
#include "device/cp1251.h"
#include "settings/settingscommand.h"
#include "settings/settingsfile.h"
#include "sim/simdata.h"
#include "testsupport.h"

#include <QtTest>

using namespace field;

namespace {

struct ScriptedPrompts : SettingsPrompts {
    std::optional<QString> password;
    bool confirm = true;
    int rejected = 0, written = 0;
    std::optional<QString> askPassword() override { return password; }
    void passwordRejected() override { ++rejected; }
    bool editSettings(SettingsRecord& record, uint16_t) override {
        record.setText(Phone1, PhoneWidth, QStringLiteral("+70000000000"));
        return confirm;
    }
    void settingsWritten() override { ++written; }
};

} // namespace

Q_DECLARE_METATYPE(SettingsOutcome)
Q_DECLARE_METATYPE(ConfigurationShape)

class TestSettingsCommand : public QObject {
    Q_OBJECT
  private slots:
    // Each ending has its own outcome; a refused write is not "written".
    void outcomes_data() {
        QTest::addColumn<QString>("devicePassword");
        QTest::addColumn<QString>("typed"); // "-": the prompt is closed
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("vanishAt"); // exchange at which the tracker goes, -1 never
        QTest::addColumn<int>("replyLength");
        QTest::addColumn<SettingsOutcome>("outcome");
        QTest::addColumn<int>("writes");
        QTest::newRow("written") << ""
                                 << "" << true << -1 << -1 << SettingsOutcome::Written << 1;
        QTest::newRow("send refused") << ""
                                      << "" << true << 1 << -1 << SettingsOutcome::WriteFailed << 0;
        QTest::newRow("short read") << ""
                                    << "" << true << -1 << 300 << SettingsOutcome::ReadFailed << 0;
        QTest::newRow("password right") << "pw"
                                        << "pw" << true << -1 << -1 << SettingsOutcome::Written << 1;
        QTest::newRow("password wrong") << "pw"
                                        << "no" << true << -1 << -1 << SettingsOutcome::PasswordRefused << 0;
        QTest::newRow("password not given")
            << "pw"
            << "-" << true << -1 << -1 << SettingsOutcome::PasswordCancelled << 0;
        QTest::newRow("edit cancelled") << ""
                                        << "" << false << -1 << -1 << SettingsOutcome::Cancelled << 0;
    }
    void outcomes() {
        QFETCH(QString, devicePassword);
        QFETCH(QString, typed);
        QFETCH(bool, confirm);
        QFETCH(int, vanishAt);
        QFETCH(int, replyLength);
        QFETCH(SettingsOutcome, outcome);
        QFETCH(int, writes);
        SimTracker sim(quiet());
        sim.settings() = defaultSimSettings(toCp1251(devicePassword));
        sim.setSettingsReplyLength(replyLength);
        DeviceLink link(sim);
        link.tick();
        sim.vanishAtExchange(vanishAt);
        ScriptedPrompts prompts;
        if (typed != "-") prompts.password = typed;
        prompts.confirm = confirm;
        SettingsRecord record;
        QCOMPARE(runSettingsCommand(link, record, 1016, prompts), outcome);
        QCOMPARE(sim.settingsWrites(), writes);
        QCOMPARE(prompts.rejected, outcome == SettingsOutcome::PasswordRefused ? 1 : 0);
        const bool edited = outcome == SettingsOutcome::Written || outcome == SettingsOutcome::WriteFailed;
        QCOMPARE(prompts.written, edited ? 1 : 0);
        QCOMPARE(settingsOutcomeReason(outcome).isEmpty(),
                 outcome == SettingsOutcome::Written || outcome == SettingsOutcome::Cancelled);
    }

    // A file sent to the tracker is loaded as the window loads it, then goes through the
    // editor's write-back rules: the one-shot clear-memory command is never sent.
    void fileAsTheWindowSendsIt_data() {
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<ConfigurationShape>("shape");
        QTest::newRow("whole record") << 505 << ConfigurationShape::Exact;
        QTest::newRow("first half") << 250 << ConfigurationShape::Short;
        QTest::newRow("longer") << 600 << ConfigurationShape::Long;
    }
    void fileAsTheWindowSendsIt() {
        QFETCH(int, fileSize);
        QFETCH(ConfigurationShape, shape);
        SettingsRecord file;
        file.resetForRead();
        file.setText(Server1Host, HostWidth, QStringLiteral("from.file.example"));
        file.setBits(DeviceFlags, 3, 1, 1); // clear memory
        QByteArray bytes(reinterpret_cast<const char*>(file.data()), SettingsRecord::Size);
        bytes.resize(fileSize, '\0');
        SettingsRecord device;
        device.replace(defaultSimSettings("").data(), SettingsRecord::Size);
        device.setText(Sim2Apn, ApnWidth, QStringLiteral("device.apn"));
        SettingsRecord record = device;
        QCOMPARE(applyConfigurationFile(bytes.left(SettingsRecord::Size), fileSize, record, 1016), shape);
        QCOMPARE(record.text(Server1Host, HostWidth), QStringLiteral("from.file.example"));
        QCOMPARE(record.bits(DeviceFlags, 3, 1), 0);
        QCOMPARE(record.u8(0), 10);
        // Beyond a short file the record read from the tracker stays.
        QCOMPARE(record.text(Sim2Apn, ApnWidth), fileSize < Sim2Apn ? QStringLiteral("device.apn") : QString());
    }
};

QTEST_MAIN(TestSettingsCommand)
#include "test_settingscommand.moc"
