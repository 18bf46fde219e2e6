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

// Runs the settings command against a simulated tracker, with the prompts answered from a script,
// and checks the outcome, the writes that reached the tracker and the prompts shown. Data goes
// from the tracker's settings through the link into a record, through the scripted edit, and back
// to the tracker. The tests tick the link after plugging or unplugging, so that it takes up the
// new state before the command runs. Further tests cover configuration files, the length written
// for a version, and the read-back after a write.
struct ScriptedPrompts : SettingsPrompts {
    // No value stands for a closed prompt, which is different from an empty password typed in.
    std::optional<QString> password;
    bool confirm = true;
    int asked = 0, rejected = 0, edited = 0;
    std::optional<QString> askPassword() override {
        ++asked;
        return password;
    }
    void passwordRejected() override { ++rejected; }
    // The phone number goes in whatever the answer is, so a cancelled edit hands back a changed
    // record too, and that change must not reach the tracker.
    bool editSettings(SettingsRecord& record, uint16_t) override {
        ++edited;
        record.setText(Phone1, PhoneWidth, QStringLiteral("+70000000000"));
        return confirm;
    }
};

// A connected simulated tracker with the given control password, and the person's script.
struct Bench {
    // The link is built from the tracker, so the tracker has to be declared first: members are
    // constructed in this order and destroyed in reverse.
    SimTracker sim{quiet()};
    DeviceLink link{sim};
    SettingsRecord record;
    ScriptedPrompts prompts;
    explicit Bench(const QByteArray& password = {}) {
        // The settings are in place before the tick, so the link meets a tracker that already has
        // its password.
        sim.settings() = defaultSimSettings(password);
        link.tick();
    }
    SettingsOutcome run(uint16_t version = 1016) {
        return runSettingsCommand(link, record, version, prompts);
    }
};

} // namespace

// The data columns carry this type through Qt's meta-type system; the macro belongs outside any
// namespace and ahead of the first use.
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
        // -1 leaves the reply whole; 300 cuts it below the 505 bytes of a record.
        QTest::addColumn<int>("replyLength");
        QTest::addColumn<SettingsOutcome>("outcome");
        QTest::addColumn<int>("writes");
        QTest::newRow("written") << ""
                                 << "" << true << -1 << -1 << SettingsOutcome::Written << 1;
        // The read gets through and the tracker is gone at exchange 1, so it is the write that
        // fails, and none is counted.
        QTest::newRow("send refused") << ""
                                      << "" << true << 1 << -1 << SettingsOutcome::WriteFailed << 0;
        QTest::newRow("short read") << ""
                                    << "" << true << -1 << 300 << SettingsOutcome::ReadFailed << 0;
        QTest::newRow("password right") << "pw"
                                        << "pw" << true << -1 << -1 << SettingsOutcome::Written << 1;
        QTest::newRow("password wrong") << "pw"
                                        << "no" << true << -1 << -1 << SettingsOutcome::PasswordRefused << 0;
        // Closing the prompt is not a wrong password: it has its own outcome, and no rejection is
        // told.
        QTest::newRow("password not given")
            << "pw"
            << "-" << true << -1 << -1 << SettingsOutcome::PasswordCancelled << 0;
        // The tracker has no password here, so the scripted answer to the editor decides the
        // ending.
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
        // Armed after the tick, so the connection is already made and the loss falls into the
        // command's own exchanges.
        sim.vanishAtExchange(vanishAt);
        ScriptedPrompts prompts;
        // For "-" the optional stays empty, which the script returns as a closed prompt.
        if (typed != "-") prompts.password = typed;
        prompts.confirm = confirm;
        SettingsRecord record;
        QCOMPARE(runSettingsCommand(link, record, 1016, prompts), outcome);
        QCOMPARE(sim.settingsWrites(), writes);
        // The person is told of a rejection once for a wrong password and not at all for the other
        // endings.
        QCOMPARE(prompts.rejected, outcome == SettingsOutcome::PasswordRefused ? 1 : 0);
        // A successful write and the person's own cancelling need no explanation; the other
        // outcomes in the table must give a reason text.
        QCOMPARE(settingsOutcomeReason(outcome, Language::Russian).isEmpty(),
                 outcome == SettingsOutcome::Written || outcome == SettingsOutcome::Cancelled);
    }

    // The bench connects first and then loses the tracker, so the command meets a link that has
    // seen the loss, not one that was never ticked.
    void notConnectedDoesNothing() {
        Bench b;
        b.sim.unplug();
        b.link.tick();
        QCOMPARE(b.run(), SettingsOutcome::NotConnected);
        QCOMPARE(b.prompts.asked + b.prompts.edited, 0);
        QCOMPARE(b.sim.settingsWrites(), 0);
        QCOMPARE(b.record.u8(0), 10); // the record's report ID is set even so
    }

    void shortReplyOpensNothingAndKeepsTheRecord() {
        Bench b("x");
        // The record starts with known contents, so that a failed read can be shown to leave them
        // alone.
        b.record.replace(defaultSimSettings("x").data(), SettingsRecord::Size);
        const SettingsRecord before = b.record;
        // One byte short of the 505 a record needs.
        b.sim.setSettingsReplyLength(504);
        // The tracker's byte 1 is changed after the record was filled, so that a partial copy of
        // the short reply would show in the comparison below.
        b.sim.settings()[1] = 0x55;
        QCOMPARE(b.run(), SettingsOutcome::ReadFailed);
        QCOMPARE(b.prompts.asked + b.prompts.edited, 0);
        QVERIFY(b.record == before);
        QVERIFY(!b.link.passwordAccepted());
    }

    // Asked once per connection: a right password is not asked again until the tracker is
    // plugged in anew; a wrong one is told and opens nothing.
    void passwordAskedOncePerConnection() {
        Bench b("secret");
        // Runs that pass the password end as Cancelled, which keeps the write count at 0 to the
        // end.
        b.prompts.confirm = false;
        // Differs from the tracker's password in the case of one letter, which is enough for a
        // refusal.
        b.prompts.password = QStringLiteral("Secret");
        QCOMPARE(b.run(), SettingsOutcome::PasswordRefused);
        QCOMPARE(b.prompts.rejected, 1);
        QCOMPARE(b.prompts.edited, 0);
        b.prompts.password = QStringLiteral("secret");
        QCOMPARE(b.run(), SettingsOutcome::Cancelled);
        QCOMPARE(b.run(), SettingsOutcome::Cancelled);
        // Three runs but two questions: the wrong password, then the right one; the third run did
        // not ask.
        QCOMPARE(b.prompts.asked, 2);
        b.sim.unplug();
        // This tick lets the link see the tracker missing before it is plugged in again, which is
        // what ends the accepted password.
        b.link.tick();
        b.sim.plug();
        b.link.tick();
        // With no answer scripted, a run that asks again must end as PasswordCancelled, so the
        // outcome itself shows that the question came back.
        b.prompts.password.reset();
        QCOMPARE(b.run(), SettingsOutcome::PasswordCancelled);
        QCOMPARE(b.prompts.asked, 3);
        QCOMPARE(b.sim.settingsWrites(), 0);
    }

    void writeLengthByVersion_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("length");
        QTest::newRow("0") << 0 << 503;
        // 900 is the last version that gets the short form; from 901 on two more bytes are sent.
        QTest::newRow("900") << 900 << 503;
        QTest::newRow("901") << 901 << 505;
    }
    void writeLengthByVersion() {
        QFETCH(int, version);
        QFETCH(int, length);
        Bench b;
        QCOMPARE(b.run(uint16_t(version)), SettingsOutcome::Written);
        QCOMPARE(b.sim.lastSettingsWriteLength(), length);
        QCOMPARE(int(b.sim.sent().back().bytes.size()), length);
        // The report ID is the first byte sent and is counted in the length.
        QCOMPARE(b.sim.sent().back().bytes[0], uint8_t(10));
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
        file.setBits(ClearMemory, 1); // clear memory
        QByteArray bytes(reinterpret_cast<const char*>(file.data()), SettingsRecord::Size);
        // Cuts the 505 bytes to 250 or pads them with zeros to 600, depending on the row.
        bytes.resize(fileSize, '\0');
        SettingsRecord device;
        device.replace(defaultSimSettings("").data(), SettingsRecord::Size);
        // A text that the file does not have, to tell bytes kept from the tracker from bytes taken
        // from the file.
        device.setText(Sim2Apn, ApnWidth, QStringLiteral("device.apn"));
        SettingsRecord record = device;
        // At most 505 bytes are handed over, so the true size goes along separately: for the
        // 600-byte file it is the size that gives Long.
        QCOMPARE(applyConfigurationFile(bytes.left(SettingsRecord::Size), fileSize, record, 1016), shape);
        QCOMPARE(record.text(Server1Host, HostWidth), QStringLiteral("from.file.example"));
        QCOMPARE(record.bits(ClearMemory), 0);
        QCOMPARE(record.u8(0), 10);
        // Beyond a short file the record read from the tracker stays.
        QCOMPARE(record.text(Sim2Apn, ApnWidth),
                 fileSize < Sim2Apn ? QStringLiteral("device.apn") : QString());
    }

    // The one rule of what is not a settings record: nothing, too little, or no report ID.
    void whatIsNotARecord_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<QString>("refusal");
        // The smallest record accepted: report ID 10 and 504 zero bytes, 505 in all.
        const QByteArray record = QByteArray(1, '\x0A') + QByteArray(504, '\0');
        QTest::newRow("whole record") << record << 505 << "";
        QTest::newRow("longer") << record << 600 << "";
        QTest::newRow("empty") << QByteArray() << 0 << "the file is empty";
        QTest::newRow("short") << record.left(504) << 504
                               << "the file holds 504 bytes, a settings record 505";
        QTest::newRow("one byte") << record.left(1) << 1 << "the file holds 1 bytes, a settings record 505";
        // The length is right, so the refusal comes from the first byte alone, 11 instead of 10.
        QTest::newRow("no report ID")
            << QByteArray(505, '\x0B') << 505 << "the file does not begin with the settings report ID (10)";
    }
    void whatIsNotARecord() {
        QFETCH(QByteArray, start);
        QFETCH(int, fileSize);
        QFETCH(QString, refusal);
        const Result<> english = acceptConfigurationFile(start, fileSize, Language::English);
        QCOMPARE(english ? QString() : english.reason(), refusal);
        // The wording is compared in English; in Russian the verdict has to be the same.
        QCOMPARE(acceptConfigurationFile(start, fileSize, Language::Russian).ok(), refusal.isEmpty());
    }

    // The write is read back and compared over the bytes sent; a tracker that keeps something
    // else is caught, byte by byte.
    void writeIsReadBack() {
        struct StubbornTracker : SimTracker {
            using SimTracker::SimTracker;
            int getFeatureReport(uint8_t* buffer, size_t length) override {
                const int n = SimTracker::getFeatureReport(buffer, length);
                // The byte is altered once a write has been counted, so the first read still gives
                // the true record. The buffer starts with the report ID, so record offsets fit it
                // directly.
                if (settingsWrites() > 0) buffer[Phone1] = 'X';
                return n;
            }
        } sim{quiet()};
        sim.settings() = defaultSimSettings("");
        DeviceLink link(sim);
        link.tick();
        SettingsRecord record;
        QVERIFY(readSettingsRecord(link, record));
        const SettingsWriteCheck check = writeAndReadBack(link, record, 1016);
        // A differing read-back does not change the outcome: the write itself went through, and
        // the difference is reported in the other fields.
        QCOMPARE(check.outcome, SettingsOutcome::Written);
        QVERIFY(check.readBack);
        QCOMPARE(check.differing, std::vector<int>{Phone1});
        QCOMPARE(check.back.u8(Phone1), int('X'));

        SimTracker plain{quiet()};
        plain.settings() = defaultSimSettings("");
        DeviceLink other(plain);
        other.tick();
        // At version 900 the comparison covers the 503 bytes sent, so the two bytes left out
        // cannot count as a difference.
        QVERIFY(writeAndReadBack(other, record, 900).confirmed());
        QCOMPARE(plain.lastSettingsWriteLength(), 503);
        plain.unplug();
        other.tick();
        // With the tracker gone before the write, this function reports DeviceLost, where the
        // whole command reports NotConnected.
        QCOMPARE(writeAndReadBack(other, record, 1016).outcome, SettingsOutcome::DeviceLost);
    }
};

// The class has Q_OBJECT inside a .cpp file, so the generated moc code has to be included after
// it.
QTEST_MAIN(TestSettingsCommand)
#include "test_settingscommand.moc"
