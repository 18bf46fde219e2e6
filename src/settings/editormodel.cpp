// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/editormodel.h"

#include "device/firmwareversions.h"
#include "settings/valuerules.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace editor {

// Maps a settings record to the values of the editor's controls and back by walking one setting
// table, with table lookups and the rules for feature class and firmware version beside it.
// Loading goes through Filler, which puts each value in an EditorValues and notes in `kept` the
// numbers a control cannot show. Saving compares the current values with the loaded ones, and
// Writer stores the changed fields into the same record. Derived fields come last, computed from
// the record as just written. The table's order counts: the schedule mode must precede its hour,
// and the minutes must directly follow their hours.
const Setting* setting(const QString& key) {
    for (const Setting& s : Settings)
        if (key == QLatin1String(s.key)) return &s;
    return nullptr;
}

const Setting* settingOfControl(const QString& controlName) {
    for (const Setting& s : Settings)
        if (controlName == QLatin1String(s.control)) return &s;
    return nullptr;
}

// The group is matched by the text of its name. Each setting must name a listed group: the
// assertion works in debug builds, and a release build falls back to the first group.
const GroupSpec& groupOf(const Setting& s) {
    for (const GroupSpec& g : Groups)
        if (std::strcmp(g.name, s.group) == 0) return g;
    Q_ASSERT_X(false, "groupOf", s.group);
    return Groups[0];
}

int pageOf(const Setting& s) {
    return groupOf(s).page;
}

int textLimit(const Setting& s) {
    // The addresses are limited by how they are typed, not by their six bytes in the record: 12
    // digits bare, or 12 digits and 5 colons.
    if (s.codec == Codec::SensorAddress) return 12;
    if (s.codec == Codec::OwnAddress) return 17; // AA:BB:CC:DD:EE:FF
    return s.place.stored == Stored::Text ? s.place.width - 1 : 0;
}

// Matches the first byte of a field, so an offset inside a longer field finds nothing. Entries
// without a field are passed over, and the first entry wins if two share an offset.
const Setting* settingAt(int offset) {
    for (const Setting& s : Settings)
        if (s.place.field && s.place.offset == offset) return &s;
    return nullptr;
}

} // namespace editor

namespace {

QString keyOf(const Setting& s) {
    return QLatin1String(s.key);
}

// Setting number `i` that `s` depends on. The key must be in the table, because the result is
// dereferenced and a release build does not check it.
const Setting& used(const Setting& s, int i) {
    const Setting* other = editor::setting(QLatin1String(s.uses[i]));
    Q_ASSERT_X(other, s.key, s.uses[i]);
    return *other;
}

// Whether a field holds something: a text not empty, a number not 0.
bool holdsSomething(const SettingsRecord& r, const Place& p) {
    return p.stored == Stored::Text ? !r.textEmpty(p.offset) : r.number(p) != 0;
}

// A derived field: 1 when every setting it follows holds something (a server with a host and a
// port, a phone number, an APN).
int derivedValue(const Setting& s, const SettingsRecord& r) {
    // `uses` holds at most two keys and ends at the first null. The sources are read from the
    // record, so a host with port 0 gives 0 whatever the controls show.
    for (int i = 0; i < 2 && s.uses[i]; ++i)
        if (!holdsSomething(r, used(s, i).place)) return 0;
    return 1;
}

} // namespace

FeatureClass featureClassOf(const SettingsRecord& r, uint16_t v) {
    if (v < firmware::FeatureClass0From) return FeatureClass::Before160;
    if (v < firmware::RecordClassFrom) return FeatureClass::Before1015;
    // From this version on the record decides: both motion fields at 0 mean Online, while a start
    // of 0 with a stop of 5 means StartStop. Older versions are settled above without reading the
    // record.
    return (r.u16(field::MotionStart) == 0 && r.u16(field::MotionStop) == 0) ? FeatureClass::Online
                                                                             : FeatureClass::StartStop;
}

int motionListRows(FeatureClass featureClass) {
    // The language does not affect the count, so either will do. Online adds one entry to the five
    // fixed ones, which makes 6.
    return 5 + int(motionClassEntries(featureClass, false).size());
}

bool classShowsGroup(const GroupSpec& group, FeatureClass featureClass) {
    // Compares enumerators, so FeatureClass must stay ordered from the oldest class to the newest.
    return featureClass >= group.shownFrom;
}

bool classShowsControl(const Setting& s, FeatureClass featureClass) {
    return featureClass >= s.shownFrom;
}

bool classShows(const Setting& s, FeatureClass featureClass) {
    return classShowsGroup(editor::groupOf(s), featureClass) && classShowsControl(s, featureClass);
}

bool versionEnables(const Setting& s, uint16_t v) {
    switch (s.gate) {
    case Gate::Any:
        return true;
    case Gate::AboveFullSettings:
        // The bound is exclusive: a tracker with exactly this version still has the control
        // disabled.
        return v > firmware::FullSettingsAbove;
    case Gate::AboveNewestControls:
        return v > firmware::NewestControlsAbove;
    }
    return true;
}

QStringList motionClassEntries(FeatureClass featureClass, bool english) {
    QStringList entries;
    // An entry's position is its code in the motion list. After the five fixed rows, 0 to 4,
    // "online" is code 5, so a new entry must not be put before it.
    if (featureClass >= FeatureClass::Online)
        entries << (english ? QStringLiteral("online") : QStringLiteral("онлайн"));
    if (featureClass == FeatureClass::StartStop)
        entries << (english ? QStringLiteral("online with accumulation")
                            : QStringLiteral("онлайн с накоплением"));
    return entries;
}

QString classCaption(const char* labelName, FeatureClass featureClass, bool english) {
    const bool newer = featureClass >= FeatureClass::Online;
    const QLatin1String name(labelName);
    if (name == QLatin1String("sLabel20"))
        return newer ? (english ? QStringLiteral("Depassivation every interval")
                                : QStringLiteral("Депассивация каждый интервал"))
                     : (english ? QStringLiteral("Temperature sensor correction, degrees")
                                : QStringLiteral("Коррекция термодатчика, градусы"));
    if (name == QLatin1String("sLabel19")) {
        if (newer)
            return english ? QStringLiteral("hourly mode: every X hours")
                           : QStringLiteral("режим часовой: каждые Х часов");
        return english ? QStringLiteral("Every X minutes/hours/days")
                       : QStringLiteral("Каждые Х минут/часов/суток");
    }
    if (name == QLatin1String("sLabel18")) {
        if (newer)
            return english ? QStringLiteral("hourly mode: offset relative to the beginning of the day")
                           : QStringLiteral("режим часовой: смещение относительно начала суток");
        return english ? QStringLiteral("on X seconds/minuyes/hours")
                       : QStringLiteral("В Х секунд/минут/часов");
    }
    // The two daily labels have a caption from Online on. An older class gets an empty string for
    // them, as an unknown label name does.
    if (!newer) return {};
    if (name == QLatin1String("sLabel24"))
        return english ? QStringLiteral("daily mode: every X days")
                       : QStringLiteral("режим суточный: каждые Х суток");
    if (name == QLatin1String("sLabel25"))
        return english ? QStringLiteral("daily mode: in X hours")
                       : QStringLiteral("режим суточный: в Х часов");
    return {};
}

bool dailyHour(const Setting& hour, const EditorValues& values) {
    // Compares the row of the mode list, not the stored byte: row 1 is stored as 3. A mode with no
    // selection is -1 and so not daily.
    return values.number(used(hour, 0)) == 1;
}

namespace {

// Fills `v` one setting at a time and also reads it back for ranges and for the schedule mode, so
// whatever a setting depends on must be filled before it.
struct Filler {
    const SettingsRecord& r;
    EditorValues& v;
    FeatureClass featureClass;

    void text(const Setting& s, const QString& t) { v.texts.insert(keyOf(s), t); }
    // `held` is what `kept` notes when the value cannot be shown.
    void spin(const Setting& s, int value, std::optional<int> held = std::nullopt) {
        const NumberRange range = spinRange(s, v, featureClass);
        // With a range of 0 to 59, a stored 70 is shown as 59 and `kept` notes 70, so saving can
        // leave the 70 in place.
        const int shown = std::clamp(value, range.minimum, range.maximum);
        v.numbers.insert(keyOf(s), shown);
        if (shown != value) v.kept.insert(keyOf(s), held.value_or(value));
    }
    void list(const Setting& s, int code, std::optional<int> held = std::nullopt) {
        // The motion list's length varies by class and comes from `v`; other lists have a fixed
        // count in the table. With 5 entries, code 5 shows as no selection and is noted in `kept`.
        const int entries = s.classEntries ? v.motionEntries : s.entryCount;
        const bool listed = code >= 0 && code < entries;
        v.numbers.insert(keyOf(s), listed ? code : -1);
        if (!listed) v.kept.insert(keyOf(s), held.value_or(code));
    }
    void check(const Setting& s, bool on) { v.numbers.insert(keyOf(s), on ? 1 : 0); }

    // In daily mode the hour is shown in the record's time zone; a stored hour past 23 is no hour
    // of the day, whatever the shift makes of it.
    void scheduleHour(const Setting& s) {
        const int hour = r.u8(s.place.offset);
        if (!dailyHour(s, v)) return spin(s, hour);
        // The stored hour goes along as `held`, so that a clamped value leaves the record's byte
        // in `kept` and not the shifted hour.
        spin(s, dailyHourShown(hour, r.number(used(s, 1).place)), hour);
        if (hour > 23) v.kept.insert(keyOf(s), hour);
    }

    void plain(const Setting& s) {
        const Place& p = s.place;
        switch (s.kind) {
        case SettingKind::Text:
        case SettingKind::Host:
        case SettingKind::Phone:
        case SettingKind::Password:
            return text(s, r.text(p.offset, p.width));
        case SettingKind::Port:
            return text(s, r.portText(p.offset));
        case SettingKind::Pin:
            return text(s, r.pinText(p.offset));
        case SettingKind::Address:
            return text(s, r.addressPlainText(p.offset));
        case SettingKind::Number:
        case SettingKind::Time:
            return spin(s, r.number(p));
        case SettingKind::List:
            return list(s, r.number(p));
        case SettingKind::Check:
            // A stored value other than 1, such as 2, shows as unchecked without a note in `kept`.
            // It still stays in the record while the box is not changed.
            return check(s, r.number(p) == 1);
        }
    }

    void fill(const Setting& s) {
        const Place& p = s.place;
        switch (s.codec) {
        case Codec::Plain:
            return plain(s);
        case Codec::Hours:
            // Hours and minutes share one count of minutes: 605 shows as 10 here and as 5 in the
            // minutes control.
            return spin(s, r.u16(p.offset) / 60);
        case Codec::Minutes:
            // The count belongs to the hours setting, which must be the entry directly before this
            // one in the table.
            return spin(s, r.u16((&s - 1)->place.offset) % 60);
        case Codec::ScheduleMode: {
            // Stored modes 2 and 3 are rows 0 and 1. A stored 0 or 1 also shows as row 0, with no
            // note in `kept`. For a mode past the last row, `kept` gets the stored byte rather
            // than the row.
            const int mode = r.u8(p.offset);
            return list(s, mode >= 2 ? mode - 2 : 0, mode);
        }
        case Codec::ScheduleHour:
            return scheduleHour(s);
        case Codec::InUse:
            // Shows what the sources in the record imply, not the field's own stored value, so the
            // two can differ until a source is changed.
            return list(s, derivedValue(s, r));
        case Codec::OwnAddress:
            return text(s, r.addressColonText(p.offset));
        case Codec::SensorAddress:
            return text(s, r.addressPlainText(p.offset));
        case Codec::Shown:
            return check(s, r.number(p) == 1);
        case Codec::Command:
            // A command is not read from the record: each load starts at row 0, which asks for
            // nothing.
            return list(s, 0);
        }
    }
};

} // namespace

EditorValues editorValuesFromRecord(const SettingsRecord& r, FeatureClass featureClass) {
    EditorValues v;
    // Must be set before the walk, because the motion list's code is checked against it.
    v.motionEntries = motionListRows(featureClass);
    Filler filler{r, v, featureClass};
    // In table order: the schedule hour follows the schedule mode it depends on.
    for (const Setting& s : editor::Settings)
        filler.fill(s);
    return v;
}

QSet<QString> editedSettings(const EditorValues& values, const EditorValues& loaded,
                             const QSet<QString>& entered) {
    // Starting from `entered` lets a person confirm a value already shown: if 70 is held and 59
    // shown, entering 59 stores 59.
    QSet<QString> edited = entered;
    for (const Setting& s : editor::Settings) {
        const QString key = keyOf(s);
        // A key missing on one side counts as an empty text or as -1, the same as no selection, so
        // a list that was loaded unselected and left alone is not an edit.
        if (values.texts.value(key) != loaded.texts.value(key) ||
            values.numbers.value(key, -1) != loaded.numbers.value(key, -1))
            edited.insert(key);
    }
    return edited;
}

QStringList writtenAlong(const QString& key) {
    // Looks at the mode, `uses[0]`, and not at the time zone, `uses[1]`, whose effect on the hour
    // depends on the mode in force.
    for (const Setting& s : editor::Settings)
        if (s.codec == Codec::ScheduleHour && key == QLatin1String(s.uses[0])) return {keyOf(s)};
    return {};
}

bool scheduleHourWritten(const Setting& hour, const EditorValues& values, const EditorValues& loaded,
                         const QSet<QString>& edited) {
    const auto changed = [&](const Setting& s) { return edited.contains(keyOf(s)); };
    // A new mode changes what the stored byte means, so the hour shown is written even if it was
    // untouched or noted in `kept`.
    if (changed(hour) || changed(used(hour, 0))) return true;
    return dailyHour(hour, values) && changed(used(hour, 1)) && !loaded.isKept(hour);
}

namespace {

// Changes the record in place, so a field that is not written keeps its bytes. `edited` is held by
// value because it is passed in as a temporary.
struct Writer {
    const EditorValues& v;
    const EditorValues& loaded;
    const QSet<QString> edited;
    SettingsRecord& r;

    bool changed(const Setting& s) const { return edited.contains(keyOf(s)); }

    void plain(const Setting& s) {
        if (!changed(s)) return;
        const Place& p = s.place;
        switch (s.kind) {
        case SettingKind::Text:
        case SettingKind::Host:
        case SettingKind::Phone:
        case SettingKind::Password:
            // An edited text equal to the one the record shows goes back byte for byte: the store
            // rule would trim blanks and cut a text filling its field.
            if (v.text(s) != r.text(p.offset, p.width)) r.setText(p.offset, p.width, v.text(s));
            return;
        case SettingKind::Port:
        case SettingKind::Pin:
            return r.setNumberFromText(p.offset, v.text(s));
        default:
            return r.setNumber(p, v.number(s));
        }
    }

    // A time of day takes the part of it that was not changed from the record.
    void timeOfDay(const Setting& hours) {
        // Relies on the minutes being the next table entry, as the loading side does in reverse.
        const Setting& minutes = *(&hours + 1);
        if (!changed(hours) && !changed(minutes)) return;
        const int stored = r.u16(hours.place.offset);
        // An unchanged part comes from the record, not from its control, which may show a clamped
        // value. With 1500 stored (25:00), changing the minutes to 30 gives 25 * 60 + 30 = 1530,
        // and the hour 25 survives.
        const int h = changed(hours) ? v.number(hours) : stored / 60;
        const int m = changed(minutes) ? v.number(minutes) : stored % 60;
        r.setU16(hours.place.offset, h * 60 + m);
    }

    // The daily hour goes back by the zone the record will hold: a time zone changed in the same
    // edit must not shift the hour asked for.
    void scheduleHour(const Setting& s) {
        if (!scheduleHourWritten(s, v, loaded, edited)) return;
        const Setting& zoneSetting = used(s, 1);
        // A changed zone is taken from the values, so the result does not depend on whether the
        // zone's own entry has been written yet.
        const int zone = changed(zoneSetting) ? v.number(zoneSetting) : r.number(zoneSetting.place);
        r.setU8(s.place.offset, dailyHour(s, v) ? dailyHourStored(v.number(s), zone) : v.number(s));
    }

    // An untouched address stays as it is, an emptied one is cleared (the tracker takes a first
    // byte of 0 as no sensor), others are stored from twelve digits.
    void sensorAddress(const Setting& s) {
        const int offset = s.place.offset;
        const QString address = v.text(s);
        if (!changed(s) || address == r.addressPlainText(offset)) return;
        if (address.trimmed().isEmpty())
            std::fill_n(r.data() + offset, 6, uint8_t(0));
        else
            r.setAddressFromText(offset, address.trimmed());
    }

    // The one-shot clear-memory command is set or cleared at every write; warehouse mode is
    // entered only from state 0, and only by the command.
    void command(const Setting& s) {
        const int command = v.number(s);
        // Not tied to a change of the control: a bit already set in the loaded record would
        // otherwise go out again as a new command.
        r.setBits(field::ClearMemory, command == 1);
        if (r.bits(field::WarehouseMode) == 0 && command == 2) r.setBits(field::WarehouseMode, 1);
    }

    void write(const Setting& s) {
        switch (s.codec) {
        case Codec::Plain:
            return plain(s);
        case Codec::Hours:
            return timeOfDay(s);
        case Codec::ScheduleMode:
            // Undoes the shift made on loading: row 0 is stored as 2 and row 1 as 3.
            if (changed(s)) r.setU8(s.place.offset, v.number(s) + 2);
            return;
        case Codec::ScheduleHour:
            return scheduleHour(s);
        case Codec::SensorAddress:
            return sensorAddress(s);
        case Codec::Command:
            return command(s);
        case Codec::Minutes: // with its hours
        case Codec::InUse:   // once its sources are written
        case Codec::OwnAddress:
        case Codec::Shown:
            return;
        }
    }

    // A derived field follows its sources, and only when one of them was changed.
    void derived(const Setting& s) {
        for (int i = 0; i < 2 && s.uses[i]; ++i)
            if (changed(used(s, i))) return r.setNumber(s.place, derivedValue(s, r));
    }
};

} // namespace

void writeEditorValues(const EditorValues& v, const EditorValues& loaded, SettingsRecord& r,
                       const QSet<QString>& entered) {
    Writer writer{v, loaded, editedSettings(v, loaded, entered), r};
    for (const Setting& s : editor::Settings)
        writer.write(s);
    // A second walk, because a derived field may stand before its sources in the table and would
    // then be computed from their old values.
    for (const Setting& s : editor::Settings)
        if (s.codec == Codec::InUse) writer.derived(s);
}
