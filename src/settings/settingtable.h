// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every setting, described once and keyed by its stable key: the dialog control that shows it,
// where it lives in the record, what it takes, where the editor shows it, the firmware that lets
// it be changed, the settings it follows, and how it is read and written. The editor, the value
// rules, `settings keys`/docs, `settings show`, `set` and `diff` all walk this table; nothing
// else names a setting.
#include "settings/settingsrecord.h"

#include <QtGlobal>
#include <initializer_list>
#include <iterator>

// What the editor offers a firmware, oldest first. From 10.15 the record decides: motion start
// and stop both 0 select Online, either set selects StartStop.
enum class FeatureClass {
    // The default of shownFrom in both Setting and GroupSpec, so a row that names no class counts
    // as shown from the oldest one. A class added below this one would need those defaults moved
    // to it.
    Before160,  // before 1.60
    Before1015, // 1.60 up to 10.15: the editor offers what it offers Before160
    // Named by TemperatureGroup, whose two rows do not repeat it: the class of a group covers the
    // settings in it.
    Online,     // 10.15 on: the online motion mode, the temperature range, the newer schedule captions
    // Named by VoltageGroup and DepassivationGroup as groups, and by motion.start and motion.stop
    // as single rows, because those two stand in sGroupBox5, which the older classes show as well.
    StartStop,  // besides: online with accumulation, motion start and stop, the voltage and
                // depassivation groups
};

// The kind of value, as `settings keys` names it (hosts and phone numbers are texts there); it
// also decides the dialog's control: a line edit (digits only for ports and PINs, masked for
// the password), a spin box, a drop-down list or a check box.
enum class SettingKind { Text, Host, Phone, Password, Port, Pin, Address, Number, Time, List, Check };

// Whether the setting's value is a text (a line edit's), not a number.
constexpr bool isTextKind(SettingKind kind) {
    // Ports and PINs count as texts although their rows store them as 16-bit numbers, since a line
    // edit holds them. Number, Time, List and Check are what remains, and shownValue reads those
    // four with values.number. A new kind is taken for a number until it is added here, and it
    // needs its own case in shownValue, which otherwise returns an empty string.
    return kind == SettingKind::Text || kind == SettingKind::Host || kind == SettingKind::Phone ||
           kind == SettingKind::Password || kind == SettingKind::Port || kind == SettingKind::Pin ||
           kind == SettingKind::Address;
}

// How the editor reads a setting from the record and writes it back (editormodel.cpp, one
// function each). Plain: by its kind from its field.
enum class Codec {
    // The default of Setting::codec, so a row names a codec only when its kind and field are not
    // enough to read or write it.
    Plain,
    // One 16-bit field serves two rows: 10:05 is stored as 10 * 60 + 5 = 605, of which this row
    // shows 10 and the next one 5. The field's place is given on the hours row only.
    Hours,         // the hours of a time of day (minutes since midnight); the next row is its minutes
    // These rows have an empty place and name no other setting in `uses`; they find their hours by
    // position alone. Putting a row between the two, or sorting the table, would tie the minutes
    // to the wrong setting. Their sameRow mark relies on the same order.
    Minutes,       // the minutes of the time of day of the row before; written with the hours
    // The stored code is not the index into ScheduleList here: code 2 is entry 0 and code 3 is
    // entry 1. That offset of two is why the row cannot be Plain.
    ScheduleMode,  // codes 2 and 3 are the list's entries; 0 and 1 show as the first
    // The shown hour depends on three stored values: its own field, the mode and the time zone.
    // The row therefore names schedule.mode and service.time_zone in `uses`, in that order, and a
    // change to either can change the hour shown while its own field stays as it was.
    ScheduleHour,  // in daily mode the local hour: the stored hour shifted by the time zone
    // Carried by seven rows, all of them hidden lists over UseList. A server names both its host
    // and its port, so a host alone is not enough for 1; the phones and the automatic APN rows
    // name a single setting and leave the second slot null.
    InUse,         // 1 when every setting it `uses` holds something; follows them when they change
    // Only ble.own_address has it. That row is hidden as well, so shownSettings leaves it out.
    OwnAddress,    // shown with colons, never written
    // Twelve digits are two for each of the six bytes that at::address reserves.
    SensorAddress, // twelve hexadecimal digits; emptied, it clears the address
    // Used by the two hidden check boxes command.warehouse_mode and command.clear_memory. They
    // have places in the record but do not write them; a change to those bits has to come through
    // command.run.
    Shown,         // a flag shown ticked when its bits hold 1; the command list writes them
    // The row command.run has an empty place, because it has no field of its own: the bits it
    // decides are in two different bytes, described by the places of the two Shown rows after it.
    Command,       // the one-shot command list: decides the command bits at every write
};

// The firmware versions whose editor enables the control (before any other value decides).
enum class Gate { Any, AboveFullSettings, AboveNewestControls };

// A rule across two settings, judged when either was changed.
enum class CrossCheck {
    // The default of Setting::check; a row with it needs nothing in `uses` on this account.
    None,
    // Set on temperature.upper_limit alone, which names the lower limit in `uses`. An upper limit
    // of 5 with a lower limit of 5 passes, while 4 with 5 does not. The lower limit's row carries
    // no check of its own, so whoever judges a change to it has to find the rule through the upper
    // one.
    NotBelow,    // not below the setting it uses
    // Set on both server ports, each naming the host of its own server. Port rows leave minimum
    // and maximum at 0, so their range comes from this rule and not from those fields; 65535 is
    // also the most their 16-bit field can hold.
    PortForHost, // a port of 1..65535 once the host it uses is given
};

// A list that decides whether the dialog lets a control be changed: when it selects one of
// `codes` (bit n: code n); `whenNone` when it selects nothing or an entry the class lacks.
struct EnabledBy {
    // Must be spelled exactly as the key of a list row in Settings. Null, the default, means that
    // no list decides.
    const char* key = nullptr;
    // Eight bits leave room for codes 0 to 7 only. The motion list needs codes up to 6 and the
    // balance frequency up to 5, so both fit; a list as long as LocationList, whose codes run to
    // 10, could not decide a control through this mask.
    uint8_t codes = 0;
    // Needed apart from `codes` because a missing selection has no code and so no bit. The
    // ephemeris, sensitivity and two activity time rows set it and stay open to change in that
    // case; the tracking and interval rows leave it false.
    bool whenNone = false;
};

// One row of the table. Rows are written with designated initializers, which C++ accepts only in
// the order the members are declared here, so moving a member breaks the rows that name it
// together with its neighbours. The strings and lists are held as bare pointers to literals and
// constant arrays that live as long as the program, so a row owns nothing and can be built at
// compile time.
struct Setting {
    // Other rows refer to this text in `uses` and in enabledBy, so a renamed key has to be changed
    // there as well; the compiler does not notice a reference that no longer matches.
    const char* key;     // stable dotted key; scripts and files name settings by it
    // Like the key, it is turned into a QString as Latin-1 by shownSettings, so it has to keep to
    // those characters, unlike the captions.
    const char* control; // object name of the dialog's control
    // Decides which side of the EditorValues shownValue reads: the text for line edits, the number
    // for the rest. For a List that number is the position among the entries.
    SettingKind kind;
    // Has to match the name of a row in Groups: the page, the title and the oldest class of the
    // group are all reached through it, and groupTitle uses the group it gets without testing for
    // a failed search.
    const char* group;             // object name of the group box; its page is the group's
    // With neither a caption nor a caption label the group's title stands in, as for sim.priority,
    // the one setting in its group.
    const char* caption = nullptr; // Russian source text; null when the class sets it or there is none
    Place place{};
    // A password or a PIN (the control password, a SIM's APN password and PIN): never printed
    // or handed over, only told as set or not, or as differing.
    bool secret = false;
    // Both ends are allowed values and have to fit the stored type: schedule.period goes to 255 in
    // one unsigned byte, and the temperature limits run from -55 to 125 in one signed byte. Text
    // and list rows leave them at 0, where they say nothing about what is allowed.
    int minimum = 0, maximum = 0;         // numbers
    // The position in the array is the stored code, except under the ScheduleMode codec. New
    // entries therefore go at the end; one put in the middle would give another meaning to records
    // already written.
    const char* const* entries = nullptr; // lists: Russian source texts, by code
    // Filled in by the LIST macro together with `entries`, so the two cannot disagree. At 0, as in
    // rows that are not lists, listEntries never touches the null pointer.
    int entryCount = 0;
    // True for motion.mode alone. Its five fixed entries take codes 0 to 4, so the first entry
    // added by the class gets code 5, which is what the masks with 5 and 6 in other rows count on.
    bool classEntries = false; // the feature class adds entries after these (motionClassEntries)
    // Names the special way to read and write the row; where several rows share one value, as
    // hours and minutes do, each of them names its own part.
    Codec codec = Codec::Plain;
    // Keys of other rows. Order matters where a codec takes two: the schedule hour lists the mode
    // first and the time zone second. Rows with one key leave the second null, so a reader has to
    // stop at or skip a null.
    const char* uses[2] = {nullptr, nullptr}; // the settings its codec or cross check reads
    // Applies to the single control, while shownFrom decides whether it is there at all. The two
    // temperature limits use AboveFullSettings; the voltage lists, motion start and stop and the
    // Bluetooth module mode are among those that use AboveNewestControls.
    Gate gate = Gate::Any;
    // A row in a group with a later class need not repeat it. Only motion.start and motion.stop
    // set it, being newer than the rest of their group.
    FeatureClass shownFrom = FeatureClass::Before160; // the oldest class that shows it (its group aside)
    // Mostly filled in by byMotion, since the motion list decides for most such rows. The two USSD
    // balance texts name the balance frequency of their own SIM instead and are open for codes 1
    // to 5, that is for everything but "do not use".
    EnabledBy enabledBy{};
    // Reads the other setting from the first slot of `uses`, so a row that sets a check has to
    // fill that slot too.
    CrossCheck check = CrossCheck::None;
    // Set on the four minutes rows. controlCaption takes the array element just before such a row
    // for its hours, so the mark is valid only on a row that directly follows its partner, and
    // never on the first row of the table.
    bool sameRow = false;               // stands on the row of the control before it (minutes after hours)
    // Keeps the row in the table with its key, place and codec while shownSettings skips it. All
    // the InUse rows are like this: their value follows from other settings, so nobody has to
    // choose it.
    bool hidden = false;                // never shown
    // The schedule period, the schedule hour and power.correction_or_depassivation have this and
    // no caption, so controlCaption asks classCaption for the text. Where both are given,
    // controlCaption prefers the fixed caption.
    const char* captionLabel = nullptr; // object name of the caption label the class sets
    // Only the schedule period and hour have one. controlCaption does not read it, so this text is
    // no part of the caption in a ShownSetting.
    const char* belowLabel = nullptr;   // object name of a caption under the control
};

// Holds what the settings of a group have in common, so that a Setting needs only the group's name
// to get its page and title.
struct GroupSpec {
    // The text that Setting::group repeats; it has to be unique in Groups for that reference to
    // mean one group.
    const char* name;
    // Counts from 0 and indexes PageTitles directly, so it has to stay within 0 to 6. The page
    // remarks between the rows of Settings count from 1: "Page 4" there is page 3 here.
    int page;
    // groupTitle turns null into an empty string and does not pass it on to the translation. The
    // voltage and depassivation groups are the two without a title.
    const char* title; // Russian source text, null for a group without a caption
    // Comes on top of a setting's own shownFrom: in a group of a later class, a row left at the
    // default is still not shown to older ones.
    FeatureClass shownFrom = FeatureClass::Before160;
};

namespace editor {

// Indexed by GroupSpec::page. QT_TRANSLATE_NOOP only marks the text for Qt's translation tools and
// leaves the literal as it is, which lets these arrays be constants; the translation itself
// happens when the text is shown, so it follows the language in use at that moment.
inline constexpr const char* PageTitles[7] = {QT_TRANSLATE_NOOP("TSettingsForm", "Системные настройки"),
                                              QT_TRANSLATE_NOOP("TSettingsForm", "Расписание"),
                                              QT_TRANSLATE_NOOP("TSettingsForm", "Режим работы"),
                                              QT_TRANSLATE_NOOP("TSettingsForm", "Передача данных"),
                                              QT_TRANSLATE_NOOP("TSettingsForm", "Настройки симкарт"),
                                              QT_TRANSLATE_NOOP("TSettingsForm", "BlueTooth (BLE) датчики"),
                                              QT_TRANSLATE_NOOP("TSettingsForm", "Команды")};

// Codes 0 to 2 of service.led. Like most lists here it begins with "do not use", so a zero in the
// record means the function is off.
inline constexpr const char* LedList[] = {QT_TRANSLATE_NOOP("TSettingsForm", "не использовать"),
                                          QT_TRANSLATE_NOOP("TSettingsForm", "индикация старта"),
                                          QT_TRANSLATE_NOOP("TSettingsForm", "индикация работы")};
// Code 0 is always GSM and code 1 always satellites; from 2 on the code is itself the number in
// the text, so code 7 is satellites every 7th time. An entry put in between would break that
// match.
inline constexpr const char* LocationList[] = {
    QT_TRANSLATE_NOOP("TSettingsForm", "всегда по GSM"),
    QT_TRANSLATE_NOOP("TSettingsForm", "всегда по спутникам"),
    QT_TRANSLATE_NOOP("TSettingsForm", "по спутникам каждый 2 раз"),
    QT_TRANSLATE_NOOP("TSettingsForm", "по спутникам каждый 3 раз"),
    QT_TRANSLATE_NOOP("TSettingsForm", "по спутникам каждый 4 раз"),
    QT_TRANSLATE_NOOP("TSettingsForm", "по спутникам каждый 5 раз"),
    QT_TRANSLATE_NOOP("TSettingsForm", "по спутникам каждый 6 раз"),
    QT_TRANSLATE_NOOP("TSettingsForm", "по спутникам каждый 7 раз"),
    QT_TRANSLATE_NOOP("TSettingsForm", "по спутникам каждый 8 раз"),
    QT_TRANSLATE_NOOP("TSettingsForm", "по спутникам каждый 9 раз"),
    QT_TRANSLATE_NOOP("TSettingsForm", "по спутникам каждый 10 раз")};
// Two entries for a field that is part of the shared byte comm_flags, so the mask of at::Ephemeris
// has to leave room for codes 0 and 1.
inline constexpr const char* EphemerisList[] = {QT_TRANSLATE_NOOP("TSettingsForm", "не использовать"),
                                                QT_TRANSLATE_NOOP("TSettingsForm", "при каждом старте")};
// Shared by four rows: the two web synchronisation settings and the balance frequency of each SIM.
// A change made for one changes the others too, and the USSD balance rows list its codes 1 to 5 in
// their masks, so a new entry has to be added there as well.
inline constexpr const char* FrequencyList[] = {QT_TRANSLATE_NOOP("TSettingsForm", "не использовать"),
                                                QT_TRANSLATE_NOOP("TSettingsForm", "при каждом старте"),
                                                QT_TRANSLATE_NOOP("TSettingsForm", "раз в сутки"),
                                                QT_TRANSLATE_NOOP("TSettingsForm", "раз в неделю"),
                                                QT_TRANSLATE_NOOP("TSettingsForm", "раз в месяц"),
                                                QT_TRANSLATE_NOOP("TSettingsForm", "раз в год")};
// From code 1 the threshold is 2900 mV plus 100 mV times the code: code 1 gives 3000 and code 6
// gives 3500. The seven codes need three bits of power_flags, and that byte holds two such fields,
// one for each voltage row.
inline constexpr const char* VoltageList[] = {
    QT_TRANSLATE_NOOP("TSettingsForm", "не использовать"), QT_TRANSLATE_NOOP("TSettingsForm", "3000 мВ"),
    QT_TRANSLATE_NOOP("TSettingsForm", "3100 мВ"),         QT_TRANSLATE_NOOP("TSettingsForm", "3200 мВ"),
    QT_TRANSLATE_NOOP("TSettingsForm", "3300 мВ"),         QT_TRANSLATE_NOOP("TSettingsForm", "3400 мВ"),
    QT_TRANSLATE_NOOP("TSettingsForm", "3500 мВ")};
// Hourly, then daily. The positions 0 and 1 are not what the record stores; the ScheduleMode codec
// turns them into codes 2 and 3.
inline constexpr const char* ScheduleList[] = {QT_TRANSLATE_NOOP("TSettingsForm", "часовой"),
                                               QT_TRANSLATE_NOOP("TSettingsForm", "суточный")};
// The codes the masks in Settings are built on: 2 and 4 involve interval 1, so its four time rows
// use byMotion({2, 4}), while interval 2 uses {3, 4}. These five have to stay in this order in
// front of the class entries, which continue at 5.
inline constexpr const char* MotionFixedEntries[5] = {
    QT_TRANSLATE_NOOP("TSettingsForm", "всегда выключен"), QT_TRANSLATE_NOOP("TSettingsForm", "всегда"),
    QT_TRANSLATE_NOOP("TSettingsForm", "только в интервале 1"),
    QT_TRANSLATE_NOOP("TSettingsForm", "только в интервале 2"),
    QT_TRANSLATE_NOOP("TSettingsForm", "в интервалах 1 и 2")};
// Code 3, home and roaming, is codes 1 and 2 put together bit by bit, so the order of the entries
// carries meaning. The field takes two bits of the SIM's flag byte.
inline constexpr const char* SimModeList[] = {QT_TRANSLATE_NOOP("TSettingsForm", "не использовать"),
                                              QT_TRANSLATE_NOOP("TSettingsForm", "домашняя сеть"),
                                              QT_TRANSLATE_NOOP("TSettingsForm", "роуминг"),
                                              QT_TRANSLATE_NOOP("TSettingsForm", "домашняя и роуминг")};
// Codes 0 to 3 of sim.priority, a field inside the byte mode_flags that command.warehouse_mode
// also has a bit field in.
inline constexpr const char* PriorityList[] = {
    QT_TRANSLATE_NOOP("TSettingsForm", "не использовать"), QT_TRANSLATE_NOOP("TSettingsForm", "SIM1"),
    QT_TRANSLATE_NOOP("TSettingsForm", "SIM2"), QT_TRANSLATE_NOOP("TSettingsForm", "домашняя сеть")};
// Codes 0 and 1 of ble.module_mode. The byte device_flags also holds the field of
// command.clear_memory, so a write has to keep to the mask.
inline constexpr const char* BluetoothList[] = {
    QT_TRANSLATE_NOOP("TSettingsForm", "не использовать"),
    QT_TRANSLATE_NOOP("TSettingsForm", "Bluetooth (BLE) датчики")};
// Not stored as a code anywhere. Entry 1 corresponds to the flag of command.clear_memory and entry
// 2 to that of command.warehouse_mode, so the order here has to agree with what the Command codec
// does.
inline constexpr const char* CommandList[] = {
    QT_TRANSLATE_NOOP("TSettingsForm", "не использовать"),
    QT_TRANSLATE_NOOP("TSettingsForm", "очистить память после передачи данных"),
    QT_TRANSLATE_NOOP("TSettingsForm", "включить режим склад")};
// Used by the InUse rows and by ble.address_as_id. The InUse codec gives 1 when everything it
// needs is filled in, so "use" has to stay at position 1.
inline constexpr const char* UseList[] = {QT_TRANSLATE_NOOP("TSettingsForm", "не использовать"),
                                          QT_TRANSLATE_NOOP("TSettingsForm", "использовать")};

// Groups fill the two columns of their page in turn.
inline constexpr GroupSpec Groups[] = {
    {"sGroupBox1", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Служебное")},
    {"sGroupBox2", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Определение местоположения")},
    {"sGroupBox3", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Синхронизация с WEB")},
    {"VoltageGroup", 0, nullptr, FeatureClass::StartStop},
    {"DepassivationGroup", 0, nullptr, FeatureClass::StartStop},
    {"sGroupBox4", 1, QT_TRANSLATE_NOOP("TSettingsForm", "Интервал")},
    {"TemperatureGroup", 1, QT_TRANSLATE_NOOP("TSettingsForm", "Контроль температурного диапазона"),
     FeatureClass::Online},
    {"sGroupBox5", 2, QT_TRANSLATE_NOOP("TSettingsForm", "Датчик движения")},
    {"sGroupBox6", 2, QT_TRANSLATE_NOOP("TSettingsForm", "Отработка траектории в онлайн")},
    {"sGroupBox7", 2, QT_TRANSLATE_NOOP("TSettingsForm", "Интервал 1")},
    {"sGroupBox8", 2, QT_TRANSLATE_NOOP("TSettingsForm", "Интервал 2")},
    {"sGroupBox9", 2, QT_TRANSLATE_NOOP("TSettingsForm", "Режим по датчику движениия")},
    {"sGroupBox10", 3, QT_TRANSLATE_NOOP("TSettingsForm", "Сервер 1")},
    {"sGroupBox11", 3, QT_TRANSLATE_NOOP("TSettingsForm", "Сервер 2")},
    {"sGroupBox12", 3, QT_TRANSLATE_NOOP("TSettingsForm", "Телефоны")},
    {"sGroupBox13", 4, QT_TRANSLATE_NOOP("TSettingsForm", "SIM1")},
    {"sGroupBox14", 4, QT_TRANSLATE_NOOP("TSettingsForm", "SIM2")},
    {"sGroupBox15", 4, QT_TRANSLATE_NOOP("TSettingsForm", "Приоритет сим карт")},
    {"sGroupBox16", 5, QT_TRANSLATE_NOOP("TSettingsForm", "Настройки модуля")},
    {"sGroupBox17", 5, QT_TRANSLATE_NOOP("TSettingsForm", "Bluetooth (BLE) датчики")},
    {"sGroupBox18", 6, QT_TRANSLATE_NOOP("TSettingsForm", "Выполнить команду")},
};

namespace at {
using namespace field;
// These helpers fill Place by position: name, offset, size in bytes, stored form and, for bit
// fields only, the mask. They tie size and form together, so a row cannot pair a 16-bit form with
// one byte.
constexpr Place u8(const char* name, int offset) {
    return {name, offset, 1, Stored::U8};
}
// For fields that may go below zero or are stored signed: the time zone from -12 to 12 and the
// temperature limits from -55 to 125. One signed byte holds -128 to 127, so those ranges fit.
constexpr Place s8(const char* name, int offset) {
    return {name, offset, 1, Stored::S8};
}
// Two bytes hold 0 to 65535, the full range that several of these rows allow. Times of day need
// them too, as the last minute of a day is 23 * 60 + 59 = 1439.
constexpr Place u16(const char* name, int offset) {
    return {name, offset, 2, Stored::U16};
}
// The field lies inside a single byte, which several rows may share under one name: comm_flags is
// the place of location.ephemeris and of both servers' in_use rows. Only the mask tells them
// apart, so neither name nor offset is enough to identify a setting.
constexpr Place bits(const char* name, Bits b) {
    return {name, b.offset, 1, Stored::Bits, b.mask};
}
// The width comes from the caller, because texts differ in length: hosts, phones, APNs and the
// password each bring a constant of their own.
constexpr Place text(const char* name, int offset, int width) {
    return {name, offset, width, Stored::Text};
}
// Six bytes, the length of a Bluetooth device address. The codec, not the place, decides whether
// it is shown with colons or as plain digits.
constexpr Place address(const char* name, int offset) {
    return {name, offset, 6, Stored::Address};
}
} // namespace at

// The codes of a list, as EnabledBy takes them.
constexpr uint8_t codes(std::initializer_list<int> list) {
    // Starts with no bit set, so an empty list gives 0, a mask that no code matches.
    uint8_t mask = 0;
    // Each code sets the bit of its own number: {2, 4} gives 4 + 16 = 20 and {5, 6} gives 32 + 64
    // = 96. The order does not matter, and a code given twice changes nothing. Codes have to stay
    // within 0 to 7; bit 8 would be cut off by the cast to eight bits.
    for (const int code : list)
        mask |= uint8_t(1 << code);
    return mask;
}
// whenNone is false unless a row asks for it, so a control stays closed when the motion list
// selects nothing. location.ephemeris passes codes 0 to 5 and true, which leaves code 6 as the one
// motion mode that closes it.
constexpr EnabledBy byMotion(std::initializer_list<int> list, bool whenNone = false) {
    // This literal is the one link from these rows to the motion.mode row and has to change
    // together with its key.
    return {"motion.mode", codes(list), whenNone};
}

// Expands to two neighbouring designated initializers, so in a row it has to stand after the place
// and any range and before classEntries, codec and what follows. std::size accepts an array but
// not a pointer, so a list handed over as a pointer does not compile instead of getting a wrong
// count. The macro is removed again after the table.
#define LIST(l) .entries = l, .entryCount = int(std::size(l))
using K = SettingKind;
using C = Codec;

// In the editor's order: page by page, group by group.
inline constexpr Setting Settings[] = {
    // clang-format off
    // Page 1.
    {.key = "service.password", .control = "sEdit3", .kind = K::Password, .group = "sGroupBox1",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Пароль для управления"),
     .place = at::text("control_password", at::ControlPassword, at::PasswordWidth),
     .secret = true},
    {.key = "service.time_zone", .control = "sSpinEdit18", .kind = K::Number, .group = "sGroupBox1",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Часовой пояс"),
     .place = at::s8("time_zone", at::TimeZone), .minimum = -12, .maximum = 12},
    {.key = "service.led", .control = "sComboBox6", .kind = K::List, .group = "sGroupBox1",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Светодиод индикации"),
     .place = at::u8("led_indication", at::LedIndication), LIST(LedList)},
    {.key = "location.method", .control = "sComboBox7", .kind = K::List, .group = "sGroupBox2",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Определение местоположение"),
     .place = at::u8("location_method", at::LocationMethod), LIST(LocationList)},
    {.key = "location.max_active_minutes", .control = "SpinEdit7", .kind = K::Number, .group = "sGroupBox2",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Максимальное время активности, мин"),
     .place = at::u8("max_active_minutes", at::MaxActiveMinutes), .minimum = 1, .maximum = 59},
    {.key = "location.ephemeris", .control = "sComboBox12", .kind = K::List, .group = "sGroupBox2",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Система подкачки эфемерид"),
     .place = at::bits("comm_flags", at::Ephemeris), LIST(EphemerisList),
     .enabledBy = byMotion({0, 1, 2, 3, 4, 5}, true)},
    {.key = "web_sync.settings", .control = "sComboBox4", .kind = K::List, .group = "sGroupBox3",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Настройки"),
     .place = at::u8("web_sync_settings", at::WebSyncSettings), LIST(FrequencyList)},
    {.key = "web_sync.firmware", .control = "sComboBox5", .kind = K::List, .group = "sGroupBox3",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "ПО (прошивка)"),
     .place = at::u8("web_sync_firmware", at::WebSyncFirmware), LIST(FrequencyList)},
    {.key = "power.min_voltage_except_schedule", .control = "sComboBox9", .kind = K::List,
     .group = "VoltageGroup",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Минимальное напряжение включения (кроме расписания)"),
     .place = at::bits("power_flags", at::MinVoltageExceptSchedule), LIST(VoltageList),
     .gate = Gate::AboveNewestControls},
    {.key = "power.min_voltage", .control = "sComboBox10", .kind = K::List, .group = "VoltageGroup",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Минимальное напряжение включения"),
     .place = at::bits("power_flags", at::MinVoltage), LIST(VoltageList), .gate = Gate::AboveNewestControls},
    {.key = "power.correction_or_depassivation", .control = "sSpinEdit10", .kind = K::Number,
     .group = "DepassivationGroup", .caption = nullptr,
     .place = at::s8("correction_or_depassivation", at::CorrectionOrDepassivation), .minimum = 1,
     .maximum = 59, .captionLabel = "sLabel20"},
    // Page 2. Every X hours or days: at least one. The hour is an hour of the day (see spinRange).
    {.key = "schedule.mode", .control = "sComboBox24", .kind = K::List, .group = "sGroupBox4",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Режим выхода на связь"),
     .place = at::u8("schedule_mode", at::ScheduleMode), LIST(ScheduleList), .codec = C::ScheduleMode},
    {.key = "schedule.period", .control = "sSpinEdit23", .kind = K::Number, .group = "sGroupBox4",
     .caption = nullptr, .place = at::u8("schedule_period", at::SchedulePeriod), .minimum = 1, .maximum = 255,
     .captionLabel = "sLabel19", .belowLabel = "sLabel24"},
    {.key = "schedule.hour", .control = "sSpinEdit24", .kind = K::Number, .group = "sGroupBox4",
     .caption = nullptr, .place = at::u8("schedule_hour", at::ScheduleHour), .minimum = 0, .maximum = 23,
     .codec = C::ScheduleHour, .uses = {"schedule.mode", "service.time_zone"}, .captionLabel = "sLabel18",
     .belowLabel = "sLabel25"},
    {.key = "temperature.upper_limit", .control = "sSpinEdit20", .kind = K::Number,
     .group = "TemperatureGroup", .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Верхняя граница диапазона"),
     .place = at::s8("temp_upper_limit", at::TempUpperLimit), .minimum = -55, .maximum = 125,
     .uses = {"temperature.lower_limit"}, .gate = Gate::AboveFullSettings, .check = CrossCheck::NotBelow},
    {.key = "temperature.lower_limit", .control = "sSpinEdit19", .kind = K::Number,
     .group = "TemperatureGroup", .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Нижняя граница диапазона"),
     .place = at::s8("temp_lower_limit", at::TempLowerLimit), .minimum = -55, .maximum = 125,
     .gate = Gate::AboveFullSettings},
    // Page 3.
    {.key = "motion.mode", .control = "sComboBox3", .kind = K::List, .group = "sGroupBox5",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Режим датчика движения"),
     .place = at::u8("motion_mode", at::MotionMode), LIST(MotionFixedEntries), .classEntries = true},
    {.key = "motion.sensitivity", .control = "sSpinEdit2", .kind = K::Number, .group = "sGroupBox5",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Чувствительность датчика движения"),
     .place = at::u8("motion_sensitivity", at::MotionSensitivity), .minimum = 1, .maximum = 10,
     .enabledBy = byMotion({1, 2, 3, 4, 5, 6}, true)},
    {.key = "motion.active_time", .control = "sSpinEdit1", .kind = K::Number, .group = "sGroupBox5",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Время активности при движении"),
     .place = at::u8("motion_active_time", at::MotionActiveTime), .minimum = 0, .maximum = 59,
     .enabledBy = byMotion({1, 2, 3, 4, 5, 6}, true)},
    {.key = "motion.stop_active_time", .control = "sSpinEdit3", .kind = K::Number, .group = "sGroupBox5",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Время активности при остановке"),
     .place = at::u16("stop_active_time", at::StopActiveTime), .minimum = 1, .maximum = 65535,
     .enabledBy = byMotion({1, 2, 3, 4, 5, 6}, true)},
    {.key = "motion.start", .control = "sSpinEdit21", .kind = K::Number, .group = "sGroupBox5",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Старт"),
     .place = at::u16("motion_start", at::MotionStart), .minimum = 0, .maximum = 65535,
     .gate = Gate::AboveNewestControls, .shownFrom = FeatureClass::StartStop, .enabledBy = byMotion({6}),
     .captionLabel = "sLabel21"},
    {.key = "motion.stop", .control = "sSpinEdit22", .kind = K::Number, .group = "sGroupBox5",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Стоп"), .place = at::u16("motion_stop", at::MotionStop),
     .minimum = 0, .maximum = 65535, .gate = Gate::AboveNewestControls, .shownFrom = FeatureClass::StartStop,
     .enabledBy = byMotion({6}), .captionLabel = "sLabel22"},
    {.key = "tracking.angle", .control = "sSpinEdit11", .kind = K::Number, .group = "sGroupBox6",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Отработка по углу"),
     .place = at::u8("track_angle", at::TrackAngle), .minimum = 0, .maximum = 255,
     .enabledBy = byMotion({5, 6})},
    {.key = "tracking.speed", .control = "sSpinEdit12", .kind = K::Number, .group = "sGroupBox6",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Отработка по скорости"),
     .place = at::u8("track_speed", at::TrackSpeed), .minimum = 0, .maximum = 255,
     .enabledBy = byMotion({5, 6})},
    {.key = "tracking.time", .control = "sSpinEdit13", .kind = K::Number, .group = "sGroupBox6",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Отработка по времени"),
     .place = at::u16("track_time", at::TrackTime), .minimum = 0, .maximum = 65535,
     .enabledBy = byMotion({5, 6})},
    {.key = "tracking.distance", .control = "sSpinEdit14", .kind = K::Number, .group = "sGroupBox6",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Отработка по расстоянию"),
     .place = at::u16("track_distance", at::TrackDistance), .minimum = 0, .maximum = 65535,
     .enabledBy = byMotion({5, 6})},
    {.key = "interval1.from_hours", .control = "SpinEdit2", .kind = K::Time, .group = "sGroupBox7",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Интервал 1 с"),
     .place = at::u16("interval1_from", at::Interval1From), .minimum = 0, .maximum = 23, .codec = C::Hours,
     .enabledBy = byMotion({2, 4})},
    {.key = "interval1.from_minutes", .control = "SpinEdit5", .kind = K::Time, .group = "sGroupBox7",
     .caption = ":", .place = {}, .minimum = 0, .maximum = 59, .codec = C::Minutes,
     .enabledBy = byMotion({2, 4}), .sameRow = true},
    {.key = "interval1.to_hours", .control = "sSpinEdit5", .kind = K::Time, .group = "sGroupBox7",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "до"), .place = at::u16("interval1_to", at::Interval1To),
     .minimum = 0, .maximum = 23, .codec = C::Hours, .enabledBy = byMotion({2, 4})},
    {.key = "interval1.to_minutes", .control = "sSpinEdit4", .kind = K::Time, .group = "sGroupBox7",
     .caption = ":", .place = {}, .minimum = 0, .maximum = 59, .codec = C::Minutes,
     .enabledBy = byMotion({2, 4}), .sameRow = true},
    {.key = "interval2.from_hours", .control = "sSpinEdit7", .kind = K::Time, .group = "sGroupBox8",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Интервал 2 с"),
     .place = at::u16("interval2_from", at::Interval2From), .minimum = 0, .maximum = 23, .codec = C::Hours,
     .enabledBy = byMotion({3, 4})},
    {.key = "interval2.from_minutes", .control = "sSpinEdit6", .kind = K::Time, .group = "sGroupBox8",
     .caption = ":", .place = {}, .minimum = 0, .maximum = 59, .codec = C::Minutes,
     .enabledBy = byMotion({3, 4}), .sameRow = true},
    {.key = "interval2.to_hours", .control = "sSpinEdit9", .kind = K::Time, .group = "sGroupBox8",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "до"), .place = at::u16("interval2_to", at::Interval2To),
     .minimum = 0, .maximum = 23, .codec = C::Hours, .enabledBy = byMotion({3, 4})},
    {.key = "interval2.to_minutes", .control = "sSpinEdit8", .kind = K::Time, .group = "sGroupBox8",
     .caption = ":", .place = {}, .minimum = 0, .maximum = 59, .codec = C::Minutes,
     .enabledBy = byMotion({3, 4}), .sameRow = true},
    {.key = "motion.intermediate_points", .control = "sSpinEdit16", .kind = K::Number, .group = "sGroupBox9",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Промежуточные точки каждые Х минут"),
     .place = at::u16("intermediate_points", at::IntermediatePoints), .minimum = 0, .maximum = 65535,
     .enabledBy = byMotion({1, 2, 3, 4})},
    // Page 4.
    {.key = "server1.host", .control = "sEdit4", .kind = K::Host, .group = "sGroupBox10",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "DNS/IP"),
     .place = at::text("server1_host", at::Server1Host, at::HostWidth)},
    {.key = "server1.port", .control = "sEdit5", .kind = K::Port, .group = "sGroupBox10",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Порт"), .place = at::u16("server1_port", at::Server1Port),
     .uses = {"server1.host"}, .check = CrossCheck::PortForHost},
    {.key = "server1.in_use", .control = "sComboBox19", .kind = K::List, .group = "sGroupBox10",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Передача данных"),
     .place = at::bits("comm_flags", at::Server1InUse), LIST(UseList), .codec = C::InUse,
     .uses = {"server1.host", "server1.port"}, .hidden = true},
    {.key = "server2.host", .control = "sEdit9", .kind = K::Host, .group = "sGroupBox11",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "DNS/IP"),
     .place = at::text("server2_host", at::Server2Host, at::HostWidth)},
    {.key = "server2.port", .control = "sEdit10", .kind = K::Port, .group = "sGroupBox11",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Порт"), .place = at::u16("server2_port", at::Server2Port),
     .uses = {"server2.host"}, .check = CrossCheck::PortForHost},
    {.key = "server2.in_use", .control = "sComboBox20", .kind = K::List, .group = "sGroupBox11",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Передача данных"),
     .place = at::bits("comm_flags", at::Server2InUse), LIST(UseList), .codec = C::InUse,
     .uses = {"server2.host", "server2.port"}, .hidden = true},
    {.key = "phone1.number", .control = "sEdit6", .kind = K::Phone, .group = "sGroupBox12",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Телефонный номер 1"),
     .place = at::text("phone1", at::Phone1, at::PhoneWidth)},
    {.key = "phone2.number", .control = "sEdit7", .kind = K::Phone, .group = "sGroupBox12",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Телефонный номер 2"),
     .place = at::text("phone2", at::Phone2, at::PhoneWidth)},
    {.key = "phone3.number", .control = "sEdit8", .kind = K::Phone, .group = "sGroupBox12",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Телефонный номер 3"),
     .place = at::text("phone3", at::Phone3, at::PhoneWidth)},
    {.key = "phone1.in_use", .control = "sComboBox21", .kind = K::List, .group = "sGroupBox12",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Передача данных"),
     .place = at::u8("phone1_used", at::Phone1Used), LIST(UseList), .codec = C::InUse,
     .uses = {"phone1.number"}, .hidden = true},
    {.key = "phone2.in_use", .control = "sComboBox22", .kind = K::List, .group = "sGroupBox12",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Передача данных"),
     .place = at::u8("phone2_used", at::Phone2Used), LIST(UseList), .codec = C::InUse,
     .uses = {"phone2.number"}, .hidden = true},
    {.key = "phone3.in_use", .control = "sComboBox23", .kind = K::List, .group = "sGroupBox12",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Передача данных"),
     .place = at::u8("phone3_used", at::Phone3Used), LIST(UseList), .codec = C::InUse,
     .uses = {"phone3.number"}, .hidden = true},
    // Page 5.
    {.key = "sim1.mode", .control = "sComboBox13", .kind = K::List, .group = "sGroupBox13",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Режим"), .place = at::bits("sim1_flags", at::Sim1Mode),
     LIST(SimModeList)},
    {.key = "sim1.apn", .control = "Edit1", .kind = K::Text, .group = "sGroupBox13",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "APN оператора"),
     .place = at::text("sim1_apn", at::Sim1Apn, at::ApnWidth)},
    {.key = "sim1.apn_login", .control = "Edit2", .kind = K::Text, .group = "sGroupBox13",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "APN логин"),
     .place = at::text("sim1_apn_login", at::Sim1ApnLogin, at::ShortTextWidth)},
    {.key = "sim1.apn_password", .control = "Edit3", .kind = K::Text, .group = "sGroupBox13",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "APN пароль"),
     .place = at::text("sim1_apn_password", at::Sim1ApnPassword, at::ShortTextWidth),
     .secret = true},
    {.key = "sim1.pin", .control = "Edit4", .kind = K::Pin, .group = "sGroupBox13",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "PIN код"), .place = at::u16("sim1_pin", at::Sim1Pin),
     .secret = true},
    {.key = "sim1.ussd_balance", .control = "Edit5", .kind = K::Text, .group = "sGroupBox13",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "USSD запрос баланса"),
     .place = at::text("sim1_ussd_balance", at::Sim1UssdBalance, at::ShortTextWidth),
     .enabledBy = {"sim1.balance_frequency", codes({1, 2, 3, 4, 5})}},
    {.key = "sim1.balance_frequency", .control = "sComboBox1", .kind = K::List, .group = "sGroupBox13",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Частота запроса баланса"),
     .place = at::u8("sim1_balance_frequency", at::Sim1BalanceFrequency), LIST(FrequencyList)},
    {.key = "sim1.ussd_reserve", .control = "sEdit1", .kind = K::Text, .group = "sGroupBox13",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "USSD резервного канала"),
     .place = at::text("sim1_ussd_reserve", at::Sim1UssdReserve, at::ShortTextWidth)},
    {.key = "sim1.apn_auto", .control = "sComboBox14", .kind = K::List, .group = "sGroupBox13",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Автонастройка APN"),
     .place = at::bits("sim1_flags", at::Sim1ApnGiven), LIST(UseList), .codec = C::InUse,
     .uses = {"sim1.apn"}, .hidden = true},
    {.key = "sim2.mode", .control = "sComboBox15", .kind = K::List, .group = "sGroupBox14",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Режим"), .place = at::bits("sim2_flags", at::Sim2Mode),
     LIST(SimModeList)},
    {.key = "sim2.apn", .control = "Edit6", .kind = K::Text, .group = "sGroupBox14",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "APN оператора"),
     .place = at::text("sim2_apn", at::Sim2Apn, at::ApnWidth)},
    {.key = "sim2.apn_login", .control = "Edit7", .kind = K::Text, .group = "sGroupBox14",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "APN логин"),
     .place = at::text("sim2_apn_login", at::Sim2ApnLogin, at::ShortTextWidth)},
    {.key = "sim2.apn_password", .control = "Edit8", .kind = K::Text, .group = "sGroupBox14",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "APN пароль"),
     .place = at::text("sim2_apn_password", at::Sim2ApnPassword, at::ShortTextWidth),
     .secret = true},
    {.key = "sim2.pin", .control = "Edit9", .kind = K::Pin, .group = "sGroupBox14",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "PIN код"), .place = at::u16("sim2_pin", at::Sim2Pin),
     .secret = true},
    {.key = "sim2.ussd_balance", .control = "Edit10", .kind = K::Text, .group = "sGroupBox14",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "USSD запрос баланса"),
     .place = at::text("sim2_ussd_balance", at::Sim2UssdBalance, at::ShortTextWidth),
     .enabledBy = {"sim2.balance_frequency", codes({1, 2, 3, 4, 5})}},
    {.key = "sim2.balance_frequency", .control = "sComboBox2", .kind = K::List, .group = "sGroupBox14",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Частота запроса баланса"),
     .place = at::u8("sim2_balance_frequency", at::Sim2BalanceFrequency), LIST(FrequencyList)},
    {.key = "sim2.ussd_reserve", .control = "sEdit2", .kind = K::Text, .group = "sGroupBox14",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "USSD резервного канала"),
     .place = at::text("sim2_ussd_reserve", at::Sim2UssdReserve, at::ShortTextWidth)},
    {.key = "sim2.apn_auto", .control = "sComboBox16", .kind = K::List, .group = "sGroupBox14",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Автонастройка APN"),
     .place = at::bits("sim2_flags", at::Sim2ApnGiven), LIST(UseList), .codec = C::InUse,
     .uses = {"sim2.apn"}, .hidden = true},
    {.key = "sim.priority", .control = "sComboBox11", .kind = K::List, .group = "sGroupBox15",
     .caption = nullptr, .place = at::bits("mode_flags", at::SimPriority), LIST(PriorityList)},
    // Page 6.
    {.key = "ble.module_mode", .control = "sComboBox8", .kind = K::List, .group = "sGroupBox16",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Режим работы модуля BlueTooth"),
     .place = at::bits("device_flags", at::BleModuleMode), LIST(BluetoothList),
     .gate = Gate::AboveNewestControls},
    {.key = "ble.address_as_id", .control = "sComboBox17", .kind = K::List, .group = "sGroupBox16",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Адрес BLE как идентификатор "),
     .place = at::bits("power_flags", at::BleAddressAsId), LIST(UseList), .gate = Gate::AboveNewestControls,
     .hidden = true},
    {.key = "ble.own_address", .control = "Edit11", .kind = K::Address, .group = "sGroupBox16",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Адрес BLE "),
     .place = at::address("ble_own_address", at::BleOwnAddress), .codec = C::OwnAddress, .hidden = true},
    {.key = "ble.sensor1_mac", .control = "Edit12", .kind = K::Address, .group = "sGroupBox17",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "MAC адрес1"),
     .place = at::address("ble_sensor1_mac", at::BleSensor1Mac), .codec = C::SensorAddress},
    {.key = "ble.sensor2_mac", .control = "Edit13", .kind = K::Address, .group = "sGroupBox17",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "MAC адрес 2"),
     .place = at::address("ble_sensor2_mac", at::BleSensor2Mac), .codec = C::SensorAddress},
    // Page 7.
    {.key = "command.run", .control = "sComboBox18", .kind = K::List, .group = "sGroupBox18",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Выбор команды"), .place = {}, LIST(CommandList),
     .codec = C::Command},
    {.key = "command.warehouse_mode", .control = "sCheckBox9", .kind = K::Check, .group = "sGroupBox18",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Режим склад "),
     .place = at::bits("mode_flags", at::WarehouseMode), .minimum = 0, .maximum = 1, .codec = C::Shown,
     .gate = Gate::AboveNewestControls, .hidden = true},
    {.key = "command.clear_memory", .control = "sCheckBox1", .kind = K::Check, .group = "sGroupBox18",
     .caption = QT_TRANSLATE_NOOP("TSettingsForm", "Очистить память после передачи данных"),
     .place = at::bits("device_flags", at::ClearMemory), .minimum = 0, .maximum = 1, .codec = C::Shown,
     .gate = Gate::AboveNewestControls, .hidden = true},
    // clang-format on
};

#undef LIST

} // namespace editor
