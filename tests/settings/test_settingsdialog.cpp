// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/statusreport.h"
#include "keptrecords.h"
#include "language/uilanguage.h"
#include "settings/settingsrecord.h"
#include "settings/window/settings.h"
#include "sim/simdata.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>
#include <functional>

using namespace field;

namespace {

// Opens the settings dialog on a record, checks what the controls show, and checks which bytes
// come back when the dialog is read out. Each test sets the shared record held first and then
// builds a Dialog, which fills the controls from it; ReadEditor carries the controls back into
// that same record. A test that needs the starting bytes therefore copies them before the dialog
// is read. The rule behind most checks is that a value the person did not touch goes back as it
// was stored, even where a control had to show something else.
SettingsRecord plausible() {
    SettingsRecord r;
    r.replace(defaultSimSettings().data(), SettingsRecord::Size);
    return r;
}

// The record the dialog edits, as a connection holds it.
SettingsRecord held;

// Opens the dialog on the held record as the settings command does.
struct Dialog {
    // The form has no parent, so its life is that of this struct, and it works on the shared
    // record, not on one of its own.
    TSettingsForm form;
    explicit Dialog(uint16_t version, Language language = Language::Russian)
        : form(nullptr, held, version, language) {
        // The version stays the same while a form is open, so fileLoadMovesBetweenClasses repeats
        // just the two calls after this one when the record changes.
        form.applyVersionRules();
        form.FillEditor();
        form.FormActivate();
    }
};

// One case: setup alters a plausible record, expect is applied to a copy of the result, and the
// untouched dialog must turn the first into the second.
struct RoundTrip {
    const char* name;
    uint16_t version;
    std::function<void(SettingsRecord&)> setup;
    std::function<void(SettingsRecord&)> expect; // changes ReadEditor makes to the setup record
    // Left null when a case has nothing to check in the controls.
    std::function<void(TSettingsForm&)> shown = nullptr;
};

} // namespace

class TestSettingsDialog : public QObject {
    Q_OBJECT
  private slots:
    // Runs each case through a fresh dialog without touching a control, so a byte that differs
    // afterwards was changed by filling or reading the form.
    void untouchedDialogWritesBackThePredictedBytes() {
        const std::vector<RoundTrip> cases = {
            {"plausible record unchanged", 1016, [](SettingsRecord&) {}, [](SettingsRecord&) {}},
            {"carried bits and reserved ranges", 1016,
             [](SettingsRecord& r) {
                 // Sets the upper five bits and leaves the lower three as they were: 0x05 would
                 // become 0xFD. These upper bits have to survive the round trip.
                 r.setU8(CommFlags, r.u8(CommFlags) | 0xF8);
                 r.setU8(Sim1Flags, r.u8(Sim1Flags) | 0xF8);
                 // The mask 0xF1 also sets bit 0, so here bits 1 to 3 are the ones left as they
                 // were.
                 r.setU8(DeviceFlags, r.u8(DeviceFlags) | 0xF1);
                 r.setU8(ModeFlags, r.u8(ModeFlags) | 0xF0);
             },
             [](SettingsRecord&) {}},
            // Values the editor cannot show as they are stay as the record holds them.
            {"schedule 4 has no selection and is kept", 1016,
             [](SettingsRecord& r) { r.setU8(ScheduleMode, 4); }, [](SettingsRecord&) {},
             [](TSettingsForm& f) { QCOMPARE(f.list("sComboBox24")->currentIndex(), -1); }},
            {"schedule 0 shows hourly and is kept", 1016, [](SettingsRecord& r) { r.setU8(ScheduleMode, 0); },
             [](SettingsRecord&) {},
             [](TSettingsForm& f) { QCOMPARE(f.list("sComboBox24")->currentIndex(), 0); }},
            {"schedule 1 is kept", 1016, [](SettingsRecord& r) { r.setU8(ScheduleMode, 1); },
             [](SettingsRecord&) {}},
            {"daily hour, zone +3", 1016,
             [](SettingsRecord& r) {
                 r.setU8(ScheduleMode, 3);
                 r.setU8(TimeZone, 3);
                 // The record's hour lies behind the shown one by the zone: 22 + 3 = 25, which
                 // wraps to 1 the next day.
                 r.setU8(ScheduleHour, 22);
             },
             [](SettingsRecord&) {}, [](TSettingsForm& f) { QCOMPARE(f.spin("sSpinEdit24")->value(), 1); }},
            {"daily hour, zone -3", 1016,
             [](SettingsRecord& r) {
                 r.setU8(ScheduleMode, 3);
                 // The zone is a signed byte, stored as 253. The hour shown is 1 - 3 = -2, which
                 // wraps to 22.
                 r.setU8(TimeZone, -3);
                 r.setU8(ScheduleHour, 1);
             },
             [](SettingsRecord&) {}, [](TSettingsForm& f) { QCOMPARE(f.spin("sSpinEdit24")->value(), 22); }},
            {"out of range values shown at their bounds and kept", 1016,
             [](SettingsRecord& r) {
                 r.setU16(StopActiveTime, 0);
                 r.setU8(CorrectionOrDepassivation, -3);
                 r.setU8(TimeZone, 14);
                 r.setU8(MotionSensitivity, 0);
                 r.setU8(SchedulePeriod, 0);
                 // 1500 + 70 = 1570 minutes, past the end of a day. The hour and minute boxes are
                 // limited separately, so the minutes still show the true 10.
                 r.setU16(Interval1From, 25 * 60 + 70);
             },
             [](SettingsRecord&) {},
             [](TSettingsForm& f) {
                 QCOMPARE(f.spin("sSpinEdit3")->value(), 1);
                 QCOMPARE(f.spin("sSpinEdit10")->value(), 1);
                 QCOMPARE(f.spin("sSpinEdit18")->value(), 12);
                 QCOMPARE(f.spin("sSpinEdit23")->value(), 1);
                 QCOMPARE(f.spin("SpinEdit2")->value(), 23); // 26 h 10 min: hours at their bound
                 QCOMPARE(f.spin("SpinEdit5")->value(), 10);
             }},
            {"lists without selection", 1016,
             [](SettingsRecord& r) {
                 r.setU8(LocationMethod, 11);
                 r.setU8(LedIndication, 3);
                 r.setU8(WebSyncSettings, 9);
                 r.setBits(BleAddressAsId, 2);
                 r.setBits(MinVoltageExceptSchedule, 7);
                 r.setBits(BleModuleMode, 2);
                 r.setU8(MotionMode, 6);
                 // With start and stop both 0 the record counts as class two, whose list has six
                 // entries, 0 to 5. The mode 6 set above has no entry there, so nothing is
                 // selected.
                 r.setU16(MotionStart, 0);
                 r.setU16(MotionStop, 0);
             },
             [](SettingsRecord&) {},
             [](TSettingsForm& f) {
                 QCOMPARE(f.list("sComboBox3")->count(), 6);
                 QCOMPARE(f.list("sComboBox3")->currentIndex(), -1);
             }},
            {"warehouse and clear-memory commands", 1016,
             [](SettingsRecord& r) {
                 r.setBits(WarehouseMode, 2);
                 // The one case in this table where an untouched dialog changes the record: the
                 // clear-memory bit goes back as 0, so that confirming the dialog does not send
                 // the command.
                 r.setBits(ClearMemory, 1);
             },
             [](SettingsRecord& r) { r.setBits(ClearMemory, 0); },
             [](TSettingsForm& f) {
                 QCOMPARE(f.list("sComboBox18")->currentIndex(), 0);
                 QVERIFY(f.check("sCheckBox1")->isChecked());
                 QVERIFY(!f.check("sCheckBox9")->isChecked());
             }},
            {"PIN, port and address forms", 1016,
             [](SettingsRecord& r) {
                 // PINs are padded to four digits, so 7 shows as 0007; the longer 12345 below is
                 // shown whole, not cut.
                 r.setU16(Sim1Pin, 7);
                 r.setU16(Sim2Pin, 12345);
                 r.setU16(Server2Port, 0);
                 // An address whose first byte is 0 shows as empty. The 0x55 behind it must still
                 // be there after reading, although the editor did not show it.
                 r.data()[BleSensor2Mac] = 0;
                 r.data()[BleSensor2Mac + 1] = 0x55;
             },
             [](SettingsRecord&) {}, // server 2's in-use bit follows its port only when either is changed
             [](TSettingsForm& f) {
                 QCOMPARE(f.edit("Edit4")->text(), QStringLiteral("0007"));
                 QCOMPARE(f.edit("Edit9")->text(), QStringLiteral("12345"));
                 QCOMPARE(f.edit("sEdit10")->text(), QStringLiteral("0"));
                 QCOMPARE(f.edit("Edit13")->text(), QString());
                 QCOMPARE(f.edit("Edit11")->text(), QStringLiteral("C4:7F:51:90:12:3A"));
                 QCOMPARE(f.edit("Edit12")->text(), QStringLiteral("E211045A7C01"));
             }},
            {"untouched text without zero keeps its full width", 1016,
             [](SettingsRecord& r) { std::fill_n(r.data() + Server1Host, HostWidth, 'h'); },
             [](SettingsRecord&) {}},
        };
        for (const RoundTrip& c : cases) {
            held = plausible();
            c.setup(held);
            // Copied after setup and before the dialog opens, because ReadEditor overwrites held.
            SettingsRecord expected = held;
            c.expect(expected);
            Dialog d(c.version);
            // The controls are checked before the read-out, while they still show what filling
            // gave them.
            if (c.shown) c.shown(d.form);
            d.form.ReadEditor();
            // Comparing byte by byte lets a failure name the case and the offset.
            for (int i = 0; i < SettingsRecord::Size; ++i)
                QVERIFY2(held.u8(i) == expected.u8(i), qPrintable(QString("%1: byte %2 is %3, expected %4")
                                                                      .arg(c.name)
                                                                      .arg(i)
                                                                      .arg(held.u8(i))
                                                                      .arg(expected.u8(i))));
        }
    }

    // Opened and confirmed with no edit, a record goes back byte for byte, whatever it holds.
    void untouchedRecordsGoBackByteForByte_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("record");
        // The records travel as byte arrays, a type the test table can store without a declaration
        // of its own.
        for (const KeptCase& c : keptCases(400))
            QTest::newRow(qPrintable(c.name))
                << int(c.version)
                << QByteArray(reinterpret_cast<const char*>(c.record.data()), SettingsRecord::Size);
    }
    void untouchedRecordsGoBackByteForByte() {
        QFETCH(int, version);
        QFETCH(QByteArray, record);
        SettingsRecord given;
        given.replace(reinterpret_cast<const uint8_t*>(record.constData()), SettingsRecord::Size);
        held = given;
        // The braces matter: with round ones this line would declare a function d that takes a
        // version, not build a dialog.
        Dialog d{uint16_t(version)};
        // A second activation must not turn values limited for display into edits.
        d.form.FormActivate(); // activated again, as after a file dialog
        d.form.ReadEditor();
        for (int i = 0; i < SettingsRecord::Size; ++i)
            QVERIFY2(held.u8(i) == given.u8(i),
                     qPrintable(QString("byte %1 is %2, was %3").arg(i).arg(held.u8(i)).arg(given.u8(i))));
    }

    // A control that cannot show what the record holds says so; the value stays until the person
    // changes the control, and then what the control shows is written.
    void aValueTheControlCannotShowIsToldAndKept() {
        for (const bool english : {false, true}) {
            held = plausible();
            // Two values lie outside what their controls can show: period 0 is below 1 and zone 14
            // is above 12. Mode 3 makes the hour a daily one, so it depends on the zone.
            held.setU8(SchedulePeriod, 0);
            held.setU8(ScheduleMode, 3);
            held.setU8(ScheduleHour, 5);
            held.setU8(TimeZone, 14);
            const SettingsRecord given = held;
            Dialog d(1016, languageOf(english));
            QSpinBox* period = d.form.spin("sSpinEdit23");
            QCOMPARE(period->value(), 1);
            QCOMPARE(period->toolTip(), english ? QStringLiteral("value 0 is outside 1..255, kept")
                                                : QStringLiteral("значение 0 вне 1..255, сохраняется"));
            QCOMPARE(d.form.spin("sSpinEdit18")->value(), 12);
            QVERIFY(d.form.spin("sSpinEdit18")->toolTip().contains("14"));
            // Worked out with the stored zone: 5 + 14 = 19. The zone shown, 12, would give 17.
            QCOMPARE(d.form.spin("sSpinEdit24")->value(), 19); // 5 in zone 14
            // 19 fits the control, so the hour has nothing to tell, although the zone it rests on
            // does.
            QVERIFY(d.form.spin("sSpinEdit24")->toolTip().isEmpty());
            // The form is not shown in this test, so isVisible() would be false for every control;
            // isHidden() tells whether this one was hidden itself.
            QVERIFY(!d.form.KeptNote->isHidden());
            QVERIFY(d.form.KeptNote->text().contains(english ? "value 0 is outside 1..255, kept"
                                                             : "значение 0 вне 1..255, сохраняется"));

            // Another setting changed: the period and the zone stay as they were.
            d.form.list("sComboBox6")->setCurrentIndex(0);
            d.form.ReadEditor();
            // Built from the starting bytes with one change, so the comparison catches a limited
            // period or zone that slipped in with the edit.
            SettingsRecord expected = given;
            expected.setU8(LedIndication, 0);
            QCOMPARE(held.bytes(), expected.bytes());

            // The daily hour changed: stored by the zone the record holds, which stays.
            d.form.spin("sSpinEdit24")->setValue(8);
            d.form.ReadEditor();
            // Using the shown zone 12 instead would have stored 20.
            QCOMPARE(held.u8(ScheduleHour), 18); // 8 - 14 + 24
            QCOMPARE(held.s8(TimeZone), 14);

            // Changed and back again: the person chose the value shown.
            period->setValue(2);
            period->setValue(1);
            QVERIFY(period->toolTip().isEmpty());
            // The period's note is gone, but the zone's remains, so the common note stays up for
            // 14.
            QVERIFY(d.form.KeptNote->text().contains("14"));
            d.form.ReadEditor();
            // The value shown, 1, now replaces the stored 0.
            QCOMPARE(held.u8(SchedulePeriod), 1);
            QCOMPARE(held.s8(TimeZone), 14);
        }
        // An hourly hour of 100 is kept until the schedule mode changes, which gives the hour
        // another meaning: then the hour shown is written.
        held = plausible();
        held.setU8(ScheduleMode, 2);
        // Mode 2 is hourly; 100 is beyond the box's upper bound, so 23 is shown.
        held.setU8(ScheduleHour, 100);
        held.setU8(TimeZone, 3);
        Dialog d(1016);
        QSpinBox* hour = d.form.spin("sSpinEdit24");
        QCOMPARE(hour->value(), 23);
        QVERIFY(hour->toolTip().contains("100"));
        // Entry 1 is the daily mode, stored as 3; entry 0 is the hourly one.
        d.form.list("sComboBox24")->setCurrentIndex(1);
        QVERIFY(hour->toolTip().isEmpty());
        // The hour held the last kept value, since zone 3 fits its control, so the common note
        // disappears.
        QVERIFY(d.form.KeptNote->isHidden());
        d.form.ReadEditor();
        QCOMPARE(held.u8(ScheduleMode), 3);
        QCOMPARE(held.u8(ScheduleHour), 20); // 23 local in zone 3
    }

    // Storing a text writes its characters and one zero and leaves the rest of the field alone:
    // "abc" and its zero replace "inte", and the 11 bytes from offset 4 on stay.
    void editedTextLeavesTheOldTail() {
        held = plausible();
        Dialog d(1016);
        d.form.edit("Edit1")->setText("abc"); // was internet.mts.ru
        d.form.ReadEditor();
        // Reading stops at the zero, so the old tail is not part of the text.
        QCOMPARE(held.text(Sim1Apn, ApnWidth), QStringLiteral("abc"));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(held.data() + Sim1Apn + 4), 11),
                 QByteArray("rnet.mts.ru"));
    }

    void textsWrittenBackByteForByteUnlessEdited_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("typed"); // null: left untouched
        QTest::addColumn<QByteArray>("expected");
        // Texts that fill their fields of 20, 30 and 40 bytes, with no room for a closing zero.
        const QByteArray full20(20, 'p'), full30(30, 'a'), full40(40, 'h');
        // The length is given so that the closing zero becomes part of the array; without it the
        // array would end before the zero.
        QTest::newRow("password with blanks")
            << "sEdit3" << ControlPassword << QByteArray(" pw \0", 5) << QString() << QByteArray(" pw \0", 5);
        QTest::newRow("password at full width")
            << "sEdit3" << ControlPassword << full20 << QString() << full20;
        QTest::newRow("APN with blanks") << "Edit1" << Sim1Apn << QByteArray("\tinternet \0", 11) << QString()
                                         << QByteArray("\tinternet \0", 11);
        QTest::newRow("APN at full width") << "Edit1" << Sim1Apn << full30 << QString() << full30;
        QTest::newRow("server with blanks")
            << "sEdit4" << Server1Host << QByteArray("  a.ru\0", 7) << QString() << QByteArray("  a.ru\0", 7);
        QTest::newRow("server at full width") << "sEdit4" << Server1Host << full40 << QString() << full40;
        // Edited texts follow the store rule: trimmed, at most width - 1 bytes and a zero.
        QTest::newRow("password edited")
            << "sEdit3" << ControlPassword << QByteArray(" pw \0", 5) << " pw2 " << QByteArray("pw2\0", 4);
        // 31 letters typed into a field of 30 bytes: 29 are stored and the last byte is the zero.
        QTest::newRow("APN edited at full width")
            << "Edit1" << Sim1Apn << full30 << QString(31, 'b') << QByteArray(29, 'b').append('\0');
        // 40 letters typed into 40 bytes come back as 39 and a zero.
        QTest::newRow("server edited")
            << "sEdit4" << Server1Host << full40 << QString(40, 'c') << QByteArray(39, 'c').append('\0');
    }
    void textsWrittenBackByteForByteUnlessEdited() {
        QFETCH(QString, control);
        QFETCH(int, offset);
        QFETCH(QByteArray, stored);
        QFETCH(QString, typed);
        QFETCH(QByteArray, expected);
        held = plausible();
        // Copied in raw, because the store rule would trim the blanks and cut the full-width texts
        // this test needs.
        std::copy(stored.cbegin(), stored.cend(), held.data() + offset);
        Dialog d(1016);
        // The test is for null, not for empty: an empty text typed in would be an edit.
        if (!typed.isNull()) d.form.edit(qPrintable(control))->setText(typed);
        d.form.ReadEditor();
        // Compares as many bytes as the row expects; what follows in the field is not looked at.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(held.data() + offset), expected.size()), expected);
    }

    void versionRules_data() {
        QTest::addColumn<int>("version");
        // The motion start value, which settles the class: 0 gives class two, 5 gives class three.
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("temperatureEnabled");
        QTest::addColumn<bool>("bluetoothEnabled");
        QTest::addColumn<int>("motionEntries");
        QTest::addColumn<bool>("class3Visible");
        QTest::addColumn<bool>("temperatureVisible");
        QTest::newRow("0") << 0 << 5 << false << false << 5 << false << false;
        QTest::newRow("159") << 159 << 5 << false << false << 5 << false << false;
        QTest::newRow("160") << 160 << 5 << false << false << 5 << false << false;
        // The rows stand on both sides of each change: 900 and 901 for temperature, 1014 and 1015
        // for the motion list and the groups, 1015 and 1016 for Bluetooth.
        QTest::newRow("900") << 900 << 5 << false << false << 5 << false << false;
        QTest::newRow("901") << 901 << 5 << true << false << 5 << false << false;
        QTest::newRow("1014") << 1014 << 5 << true << false << 5 << false << false;
        // From 1015 on the class counts: class two gets a sixth motion entry, class three a
        // seventh as well as its own groups. In older versions the start value 5 makes no
        // difference.
        QTest::newRow("1015 class 2") << 1015 << 0 << true << false << 6 << false << true;
        QTest::newRow("1015 class 3") << 1015 << 5 << true << false << 7 << true << true;
        QTest::newRow("1016 class 3") << 1016 << 5 << true << true << 7 << true << true;
        QTest::newRow("1016 class 2") << 1016 << 0 << true << true << 6 << false << true;
    }
    void versionRules() {
        QFETCH(int, version);
        QFETCH(int, start);
        QFETCH(bool, temperatureEnabled);
        QFETCH(bool, bluetoothEnabled);
        QFETCH(int, motionEntries);
        QFETCH(bool, class3Visible);
        QFETCH(bool, temperatureVisible);
        for (bool english : {false, true}) {
            held = plausible();
            held.setU16(MotionStart, start);
            // The stop value is 0 in every row, so the start value alone settles the class.
            held.setU16(MotionStop, 0);
            // Entry 1 exists in the five-, six- and seven-entry lists, so the selection is valid
            // in every row.
            held.setU8(MotionMode, 1);
            Dialog d{uint16_t(version), languageOf(english)};
            for (const char* n : {"sSpinEdit19", "sSpinEdit20"})
                QCOMPARE(d.form.widget(n)->isEnabled(), temperatureEnabled);
            for (const char* n :
                 {"sCheckBox9", "sCheckBox1", "sComboBox17", "sComboBox8", "sComboBox9", "sComboBox10"})
                QCOMPARE(d.form.widget(n)->isEnabled(), bluetoothEnabled);
            QComboBox* motion = d.form.list("sComboBox3");
            QCOMPARE(motion->count(), motionEntries);
            // The opened list is as long as its contents, so it needs no scrolling.
            QCOMPARE(motion->maxVisibleItems(), motionEntries);
            if (motionEntries >= 6) QCOMPARE(motion->itemText(5), QString(english ? "online" : "онлайн"));
            if (motionEntries == 7)
                QCOMPARE(motion->itemText(6),
                         QString(english ? "online with accumulation" : "онлайн с накоплением"));
            QCOMPARE(!d.form.group("VoltageGroup")->isHidden(), class3Visible);
            QCOMPARE(!d.form.group("DepassivationGroup")->isHidden(), class3Visible);
            QCOMPARE(!d.form.widget("sSpinEdit21")->isHidden(), class3Visible);
            QCOMPARE(!d.form.label("sLabel22")->isHidden(), class3Visible);
            QCOMPARE(!d.form.group("TemperatureGroup")->isHidden(), temperatureVisible);
            // More than five entries means version 1015 or later, where one field changes its
            // meaning from temperature correction to depassivation and its label has to follow.
            const bool newer = motionEntries > 5;
            if (english)
                QCOMPARE(d.form.label("sLabel20")->text(),
                         QString(newer ? "Depassivation every interval"
                                       : "Temperature sensor correction, degrees"));
            else
                QCOMPARE(d.form.label("sLabel20")->text(),
                         QString(newer ? "Депассивация каждый интервал" : "Коррекция термодатчика, градусы"));
            // The two languages check different labels here: English the one for the period,
            // Russian the one for the daily hour, which is empty in older versions.
            if (english)
                QCOMPARE(d.form.label("sLabel19")->text(),
                         QString(newer ? "hourly mode: every X hours" : "Every X minutes/hours/days"));
            else
                QCOMPARE(d.form.label("sLabel25")->text(), QString(newer ? "режим суточный: в Х часов" : ""));
        }
    }

    void motionModeRule_data() {
        QTest::addColumn<int>("mode");
        // The lists name controls that tell the modes apart, not every control of the page.
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QStringList>("disabled");
        QTest::newRow("0") << 0 << QStringList{"sComboBox12"}
                           << QStringList{"sSpinEdit16", "sSpinEdit2", "sSpinEdit1", "sSpinEdit3",
                                          "SpinEdit2",   "sSpinEdit7", "sSpinEdit11"};
        QTest::newRow("1") << 1 << QStringList{"sSpinEdit2", "sSpinEdit16"}
                           << QStringList{"SpinEdit2", "sSpinEdit9", "sSpinEdit13", "sSpinEdit21"};
        QTest::newRow("2") << 2 << QStringList{"SpinEdit2", "sSpinEdit4", "sSpinEdit16"}
                           << QStringList{"sSpinEdit7", "sSpinEdit14"};
        QTest::newRow("3") << 3 << QStringList{"sSpinEdit7", "sSpinEdit8"} << QStringList{"SpinEdit5"};
        QTest::newRow("4") << 4 << QStringList{"SpinEdit2", "sSpinEdit9"} << QStringList{"sSpinEdit12"};
        // Modes 5 and 6 share the angle box sSpinEdit11 but swap two others: sComboBox12 is on in
        // 5, sSpinEdit21 in 6.
        QTest::newRow("5") << 5 << QStringList{"sSpinEdit11", "sSpinEdit14", "sComboBox12"}
                           << QStringList{"sSpinEdit16", "sSpinEdit21"};
        QTest::newRow("6") << 6 << QStringList{"sSpinEdit11", "sSpinEdit21", "sSpinEdit22"}
                           << QStringList{"sComboBox12", "sSpinEdit16", "SpinEdit2"};
    }
    void motionModeRule() {
        QFETCH(int, mode);
        QFETCH(QStringList, enabled);
        QFETCH(QStringList, disabled);
        held = plausible(); // class 3 at 10.16
        Dialog d(1016);
        // The mode is changed in the list, not in the record, so the check covers what happens
        // while the dialog is open. Entry 6 needs a class three record.
        d.form.list("sComboBox3")->setCurrentIndex(mode);
        for (const QString& n : enabled)
            QVERIFY2(d.form.widget(n.toLatin1())->isEnabled(), qPrintable(n));
        for (const QString& n : disabled)
            QVERIFY2(!d.form.widget(n.toLatin1())->isEnabled(), qPrintable(n));
    }

    // Stores a mode that the six-entry list of class two does not have. The controls must follow
    // the empty selection, not the stored 6.
    void classTwoRecordWithModeSix() {
        held = plausible();
        held.setU8(MotionMode, 6);
        held.setU16(MotionStart, 0);
        held.setU16(MotionStop, 0);
        Dialog d(1015);
        QCOMPARE(d.form.list("sComboBox3")->currentIndex(), -1);
        for (const char* n : {"sSpinEdit2", "sSpinEdit1", "sSpinEdit3"})
            QVERIFY(d.form.widget(n)->isEnabled());
        // sSpinEdit11 and sSpinEdit21 are on when mode 6 is selected in a class three record; here
        // they have to be off.
        for (const char* n : {"SpinEdit2", "sSpinEdit7", "sSpinEdit11", "sSpinEdit21", "sSpinEdit16"})
            QVERIFY(!d.form.widget(n)->isEnabled());
    }

    void balanceRulesAndClamps() {
        held = plausible();
        Dialog d(1016);
        d.form.list("sComboBox1")->setCurrentIndex(0);
        QVERIFY(!d.form.widget("Edit5")->isEnabled());
        d.form.list("sComboBox1")->setCurrentIndex(2);
        QVERIFY(d.form.widget("Edit5")->isEnabled());
        d.form.list("sComboBox2")->setCurrentIndex(0);
        QVERIFY(!d.form.widget("Edit10")->isEnabled());
        // A disabled editor's text is still written back.
        d.form.list("sComboBox1")->setCurrentIndex(0);
        // setText works on a disabled editor, where typing would not, so the text can differ from
        // the stored one.
        d.form.edit("Edit5")->setText("*105#");
        d.form.ReadEditor();
        QCOMPARE(held.text(Sim1UssdBalance, 20), QStringLiteral("*105#"));

        QSpinBox* angle = d.form.spin("sSpinEdit11");
        angle->clear();
        // Typed as keys, because setValue would skip the check of the text. Whether the minus is
        // dropped or the entry refused, the result must not be negative.
        QTest::keyClicks(angle, "-5");
        // Makes the box take up the typed text now instead of when it loses the focus.
        angle->interpretText();
        QVERIFY(angle->value() >= 0);
        QSpinBox* lower = d.form.spin("sSpinEdit19");
        // setValue limits to the range, here -55 to 125, so -60 ends at the lower bound.
        lower->setValue(-60);
        QCOMPARE(lower->value(), -55);
        d.form.spin("sSpinEdit20")->setValue(130);
        QCOMPARE(d.form.spin("sSpinEdit20")->value(), 125);
        // Digits-only editors take only digits.
        QLineEdit* port = d.form.edit("sEdit5");
        port->clear();
        // Keys pass through the editor's input check one by one: the letter and the minus are
        // dropped and 8, 0, 8 remain.
        QTest::keyClicks(port, "8a0-8");
        QCOMPARE(port->text(), QStringLiteral("808"));
    }

    void fileLoadMovesBetweenClasses() {
        held = plausible(); // start 3: class 3
        Dialog d(1016);
        QCOMPARE(d.form.list("sComboBox3")->count(), 7);
        // Changes the record under the open form, as loading a file does, so that it now counts as
        // class two.
        held.setU16(MotionStart, 0);
        held.setU16(MotionStop, 0);
        d.form.FillEditor();
        d.form.FormActivate();
        QCOMPARE(d.form.list("sComboBox3")->count(), 6);
        // Filling once more must neither add the sixth entry again nor remove it.
        d.form.FillEditor();
        QCOMPARE(d.form.list("sComboBox3")->count(), 6);
        QVERIFY(d.form.group("VoltageGroup")->isHidden());
    }

    void layout() {
        held = plausible();
        Dialog d(1016);
        QCOMPARE(d.form.size(), QSize(954, 541));
        QCOMPARE(d.form.sPageControl1->count(), 7);
        QCOMPARE(d.form.sPageControl1->currentIndex(), 0);
        QCOMPARE(d.form.windowTitle(), QStringLiteral("Настройки"));
        QCOMPARE(d.form.Button1->text(), QStringLiteral("Записать в устройство"));
        for (const char* n :
             {"sComboBox19", "sComboBox14", "sComboBox17", "Edit11", "sCheckBox9", "sCheckBox1"})
            QVERIFY(d.form.widget(n)->isHidden());
        QCOMPARE(d.form.edit("sEdit3")->echoMode(), QLineEdit::Password);
        // When the variable is unset the form is not shown and no picture is written; otherwise
        // its value is the directory for the pictures.
        const QString shots = qEnvironmentVariable("TROVIK_SHOTS");
        if (!shots.isEmpty()) {
            d.form.show();
            // Seven pages, as checked above; page 0 is saved as settings-1.png and page 6 as
            // settings-7.png.
            for (int page = 0; page < 7; ++page) {
                d.form.sPageControl1->setCurrentIndex(page);
                d.form.grab().save(QString("%1/settings-%2.png").arg(shots).arg(page + 1));
            }
        }
    }
};

// Widgets need a running application object before the first one is built, and the main function
// made here creates it before the tests run.
QTEST_MAIN(TestSettingsDialog)
#include "test_settingsdialog.moc"
