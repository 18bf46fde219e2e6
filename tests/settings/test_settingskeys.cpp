// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/language.h"
#include "language/uilanguage.h"
#include "settings/settingskeys.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// Checks the settings table from two sides. The first tests walk editor::Settings itself and prove
// that its rows are unique, well formed and point at rows and groups that exist. The later ones go
// through settingKeys, which turns the table into a listing for one firmware version and language,
// and compare captions, visibility, conditions and entry counts. A slot ending in _data fills the
// rows with which Qt Test then runs its namesake once per row. The loaded language is shared
// state, so the test that switches it puts Russian back.
class TestSettingsKeys : public QObject {
    Q_OBJECT
  private slots:
    void everyControlHasOneWellFormedKey() {
        // At least one dot is required, and a part may not start with a digit or hold capitals:
        // "server1.host" passes, "host" and "server1.1st" do not.
        const QRegularExpression form(QStringLiteral("^[a-z][a-z0-9_]*(\\.[a-z][a-z0-9_]*)+$"));
        QSet<QString> keys;
        for (const Setting& c : editor::Settings) {
            const QString key = QLatin1String(c.key);
            QVERIFY2(form.match(key).hasMatch(), c.control);
            QVERIFY2(!keys.contains(key), c.key);
            keys.insert(key);
            // Addresses are compared, not contents: the lookup has to return this very row of the
            // table, because other code steps from one row to its neighbour.
            QCOMPARE(editor::setting(key), &c);
        }
        QCOMPARE(keys.size(), qsizetype(std::size(editor::Settings)));
    }

    // The table's rows name each other by key and their groups by name; a name that points
    // nowhere would only show as a wrong write-back.
    void theTableHoldsTogether() {
        QSet<QString> controls;
        for (const Setting& s : editor::Settings) {
            QVERIFY2(!controls.contains(QLatin1String(s.control)), s.control);
            controls.insert(QLatin1String(s.control));
            bool grouped = false;
            for (const GroupSpec& g : editor::Groups)
                grouped = grouped || QLatin1String(g.name) == QLatin1String(s.group);
            QVERIFY2(grouped, s.key);
            // Null entries in uses are empty slots and are passed over; a slot that is filled must
            // name an existing key.
            for (const char* other : s.uses)
                QVERIFY2(!other || editor::setting(QLatin1String(other)), s.key);
            if (s.enabledBy.key) {
                // A setting can only be enabled by a list, so a key that resolves to another kind
                // of row fails as well as one that resolves to nothing.
                const Setting* list = editor::setting(QLatin1String(s.enabledBy.key));
                QVERIFY2(list && list->kind == SettingKind::List, s.key);
            }
            // The comparison works both ways: a row whose codec or cross check reads other
            // settings must name at least one, and a row without such a need must name none.
            QVERIFY2((s.codec == Codec::InUse || s.codec == Codec::ScheduleHour ||
                      s.check != CrossCheck::None) == (s.uses[0] != nullptr),
                     s.key);
            if (s.codec == Codec::Hours) {
                // The minutes are found as the next row after the hours, so the two rows may not
                // be parted or swapped. They share the field of the hours row: 7 hours 45 minutes
                // is stored as the one number 465.
                const Setting& minutes = *(&s + 1);
                QVERIFY2(minutes.codec == Codec::Minutes && minutes.sameRow && !minutes.place.field, s.key);
            }
            // Every setting but the minutes and the command list owns a field.
            QCOMPARE(s.place.field == nullptr, s.codec == Codec::Minutes || s.codec == Codec::Command);
        }
    }

    // Scripts and files rely on these names; they must never change.
    void wellKnownKeysStayPut_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("control");
        QTest::newRow("password") << "service.password"
                                  << "sEdit3";
        QTest::newRow("time zone") << "service.time_zone"
                                   << "sSpinEdit18";
        QTest::newRow("server 1 host") << "server1.host"
                                       << "sEdit4";
        QTest::newRow("server 1 port") << "server1.port"
                                       << "sEdit5";
        QTest::newRow("SIM2 APN") << "sim2.apn"
                                  << "Edit6";
        QTest::newRow("sensitivity") << "motion.sensitivity"
                                     << "sSpinEdit2";
        QTest::newRow("schedule") << "schedule.mode"
                                  << "sComboBox24";
        QTest::newRow("interval minutes") << "interval1.from_minutes"
                                          << "SpinEdit5";
    }
    void wellKnownKeysStayPut() {
        QFETCH(QString, key);
        QFETCH(QString, control);
        // Stops the test on an unknown key before the next line would follow a null pointer.
        QVERIFY(editor::setting(key));
        QCOMPARE(QLatin1String(editor::setting(key)->control), control);
    }

    void keysAreTheSameInBothLanguages() {
        QVERIFY(loadLanguage(Language::Russian));
        const auto russian = settingKeys(1016, false);
        QVERIFY(loadLanguage(Language::English));
        const auto english = settingKeys(1016, true);
        QVERIFY(loadLanguage(Language::Russian));
        // The listing has an entry for each table row, including settings this firmware does not
        // show.
        QCOMPARE(russian.size(), std::size(editor::Settings));
        QCOMPARE(english.size(), russian.size());
        int translated = 0;
        for (size_t i = 0; i < russian.size(); ++i) {
            QCOMPARE(english[i].key, russian[i].key);
            QCOMPARE(english[i].shown, russian[i].shown);
            translated += english[i].caption != russian[i].caption;
        }
        // Equal keys alone would also pass if both calls returned Russian captions; the count of
        // differing captions rules that out.
        QVERIFY(translated > 40);
    }

    void whatEachFirmwareShows_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<int>("entries");
        QTest::newRow("host everywhere") << 0 << "server1.host" << true << "" << 0;
        // A setting that is never shown is still listed with its entries, so 2 is expected here
        // although shown is false.
        QTest::newRow("never-shown list") << 1016 << "server1.in_use" << false << "never shown" << 2;
        QTest::newRow("Bluetooth from 10.16") << 1016 << "ble.module_mode" << true << "" << 2;
        QTest::newRow("Bluetooth not at 10.15")
            << 1015 << "ble.module_mode" << false << "disabled for this firmware" << 2;
        QTest::newRow("temperature from 10.15") << 1015 << "temperature.upper_limit" << true << "" << 0;
        QTest::newRow("temperature not before")
            << 1014 << "temperature.upper_limit" << false << "not shown for this firmware" << 0;
        // Two separate conditions are joined by a semicolon in one text; shown stays true because
        // they depend on values, not on the firmware.
        QTest::newRow("start needs start or stop, and the mode that enables it")
            << 1016 << "motion.start" << true << "motion.start or motion.stop not 0; motion.mode 6" << 0;
        QTest::newRow("start at 10.15 follows the motion mode")
            << 1015 << "motion.start" << true << "motion.start or motion.stop not 0; motion.mode 6" << 0;
        QTest::newRow("balance request follows its frequency")
            << 0 << "sim1.ussd_balance" << true << "sim1.balance_frequency 1..5" << 0;
        QTest::newRow("motion list, old firmware") << 0 << "motion.mode" << true << "" << 5;
        QTest::newRow("motion list, new firmware") << 1016 << "motion.mode" << true << "" << 7;
    }
    void whatEachFirmwareShows() {
        QFETCH(int, version);
        QFETCH(QString, key);
        QFETCH(bool, shown);
        QFETCH(QString, condition);
        QFETCH(int, entries);
        for (const SettingKey& k : settingKeys(uint16_t(version), false)) {
            if (k.key != key) continue;
            QCOMPARE(k.shown, shown);
            QCOMPARE(k.condition, condition);
            QCOMPARE(k.entries.size(), entries);
            return;
        }
        // Reached only if no listed key matched; without it a misspelt key in a row would pass
        // with nothing compared.
        QFAIL("key not listed");
    }
};

QTEST_MAIN(TestSettingsKeys)
#include "test_settingskeys.moc"
