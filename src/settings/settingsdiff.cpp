// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingsdiff.h"

#include "settings/editormodel.h"
#include "settings/recordfields.h"
#include "settings/settingsview.h"

#include <cstring>

namespace {

// One-byte fields are compared under their mask, so a change in one bit group is not reported for
// its neighbours: with mask 0xF8, 0x09 and 0x0A are both 0x08 and count as equal. Wider fields
// ignore the mask and compare the full width, including what follows the end of a text.
bool bytesDiffer(const SettingsRecord& a, const SettingsRecord& b, const RecordField& f) {
    if (f.width == 1) return (a.u8(f.offset) & f.mask) != (b.u8(f.offset) & f.mask);
    return std::memcmp(a.data() + f.offset, b.data() + f.offset, size_t(f.width)) != 0;
}

// Gives the stored value as text for one side of a difference. The feature class belongs to the
// record being shown, since it selects the list entries.
QString valueText(const SettingsRecord& r, const RecordField& f, FeatureClass featureClass, bool english) {
    // Other bits of the byte are masked out: 0x0B under mask 0xF8 shows as 0x08. Reserved ranges
    // do not come this way, as settingsDifferences prints them byte by byte.
    if (f.kind != FieldKind::Setting) return QString::asprintf("0x%02X", r.u8(f.offset) & f.mask);
    const Setting& s = *f.setting;
    switch (s.kind) {
    case SettingKind::Text:
    case SettingKind::Host:
    case SettingKind::Phone:
        return r.text(f.offset, f.width);
    // Empty here as well, so a password stays out of the text even if a caller does not look at
    // the secret flag.
    case SettingKind::Password:
        return {};
    case SettingKind::Address: {
        // As the editor writes them, but also when the first byte is 0.
        const uint8_t* a = r.data() + f.offset;
        // Six bytes are read from the offset, so a setting of this kind needs a field at least
        // that wide.
        return QString::asprintf(s.codec == Codec::OwnAddress ? "%02X:%02X:%02X:%02X:%02X:%02X"
                                                              : "%02X%02X%02X%02X%02X%02X",
                                 a[0], a[1], a[2], a[3], a[4], a[5]);
    }
    default:
        break;
    }
    // Stored in minutes: 125 gives 2:05.
    if (s.codec == Codec::Hours) {
        const int minutes = r.u16(f.offset);
        return QString::asprintf("%d:%02d", minutes / 60, minutes % 60);
    }
    if (s.codec == Codec::ScheduleMode) {
        const int code = r.u8(f.offset);
        // Codes 0, 1 and 2 all show the first entry, and code 3 the second. The code in brackets
        // keeps such values apart in a listing.
        return listEntries(s, featureClass, english).value(code >= 2 ? code - 2 : 0) +
               QStringLiteral(" (%1)").arg(code);
    }
    const int number = r.number(s.place);
    if (s.kind == SettingKind::List) {
        const QString entry = listEntries(s, featureClass, english).value(number);
        // A number without a list entry falls through and is printed bare, so an unexpected stored
        // value still shows.
        if (!entry.isEmpty()) return entry + QStringLiteral(" (%1)").arg(number);
    }
    return QString::number(number);
}

} // namespace

std::vector<SettingDifference> settingsDifferences(const SettingsRecord& a, const SettingsRecord& b,
                                                   uint16_t deviceVersion, bool english) {
    // Each record gets its own class, because the same stored number can stand for different
    // entries in the two.
    const FeatureClass classA = featureClassOf(a, deviceVersion), classB = featureClassOf(b, deviceVersion);
    std::vector<SettingDifference> differences;
    for (const RecordField& f : record::Fields) {
        if (f.kind == FieldKind::Reserved) {
            // Reserved bytes are reported singly: two changed bytes in one range give two
            // differences, each with its own offset.
            for (int offset = f.offset; offset < f.offset + f.width; ++offset) {
                if (a.u8(offset) == b.u8(offset)) continue;
                SettingDifference d;
                d.field = QLatin1String(f.name);
                d.offset = offset;
                d.before = QString::asprintf("0x%02X", a.u8(offset));
                d.after = QString::asprintf("0x%02X", b.u8(offset));
                differences.push_back(d);
            }
            continue;
        }
        if (!bytesDiffer(a, b, f)) continue;
        const Setting* s = f.setting;
        SettingDifference d;
        d.field = QLatin1String(f.name);
        d.offset = f.offset;
        d.mask = f.mask;
        if (s) {
            d.control = QLatin1String(s->control);
            d.key = QLatin1String(s->key);
            d.shown = true;
            d.page = editor::pageOf(*s);
            d.pageTitle = pageTitle(d.page);
            d.group = groupTitle(*s);
            d.caption = controlCaption(*s, classA, english);
            // The caption follows the first record; the second is asked only when the first one's
            // class has none.
            if (d.caption.isEmpty()) d.caption = controlCaption(*s, classB, english);
        }
        d.secret = s && s->secret;
        // For a secret, before and after stay empty and tailOnly stays false, so the entry tells
        // only that the field differs.
        if (!d.secret) {
            d.before = valueText(a, f, classA, english);
            d.after = valueText(b, f, classB, english);
            // A text whose bytes after its end differ, the text itself alike.
            d.tailOnly = s && s->place.stored == Stored::Text && d.before == d.after;
        }
        differences.push_back(d);
    }
    return differences;
}

// The order of the tests matters. A setting that owns a few bits is named by its key before its
// mask is looked at, and reserved bytes, which share one field name, are told apart by offset.
QString settingName(const SettingDifference& d) {
    if (!d.key.isEmpty()) return d.key;
    if (d.field == QLatin1String("reserved")) return QStringLiteral("reserved byte %1").arg(d.offset);
    if (d.mask != 0xFF)
        return QStringLiteral("%1 bits 0x%2").arg(d.field).arg(int(d.mask), 2, 16, QLatin1Char('0'));
    return d.field;
}
