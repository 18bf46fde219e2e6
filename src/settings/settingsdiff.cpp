// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingsdiff.h"

#include "settings/editormodel.h"
#include "settings/recordfields.h"
#include "settings/settingsview.h"

#include <cstring>

namespace {

bool bytesDiffer(const SettingsRecord& a, const SettingsRecord& b, const RecordField& f) {
    if (f.width == 1) return (a.u8(f.offset) & f.mask) != (b.u8(f.offset) & f.mask);
    return std::memcmp(a.data() + f.offset, b.data() + f.offset, size_t(f.width)) != 0;
}

int storedNumber(const SettingsRecord& r, const RecordField& f) {
    switch (f.kind) {
    case FieldKind::Signed8:
        return r.s8(f.offset);
    case FieldKind::Unsigned16:
    case FieldKind::TimeOfDay:
        return r.u16(f.offset);
    case FieldKind::Bits:
        return gatheredBits(r.u8(f.offset), f.mask);
    default:
        return r.u8(f.offset);
    }
}

QString valueText(const SettingsRecord& r, const RecordField& f, const ControlSpec* control, int featureClass,
                  bool english) {
    switch (f.kind) {
    case FieldKind::Text:
        return r.text(f.offset, f.width);
    case FieldKind::Password:
        return {};
    case FieldKind::Address: {
        // As the editor writes them, but also when the first byte is 0.
        const uint8_t* a = r.data() + f.offset;
        return QString::asprintf(f.offset == field::BleOwnAddress ? "%02X:%02X:%02X:%02X:%02X:%02X"
                                                                  : "%02X%02X%02X%02X%02X%02X",
                                 a[0], a[1], a[2], a[3], a[4], a[5]);
    }
    case FieldKind::TimeOfDay: {
        const int minutes = r.u16(f.offset);
        return QString::asprintf("%d:%02d", minutes / 60, minutes % 60);
    }
    case FieldKind::CarriedBits:
    case FieldKind::Reserved:
        return QString::asprintf("0x%02X", r.u8(f.offset) & f.mask);
    case FieldKind::ScheduleMode: {
        const int code = r.u8(f.offset);
        return listEntries(*control, featureClass, english).value(code >= 2 ? code - 2 : 0) +
               QStringLiteral(" (%1)").arg(code);
    }
    default:
        break;
    }
    const int number = storedNumber(r, f);
    if (control && control->kind == ControlKind::List) {
        const QString entry = listEntries(*control, featureClass, english).value(number);
        if (!entry.isEmpty()) return entry + QStringLiteral(" (%1)").arg(number);
    }
    return QString::number(number);
}

} // namespace

std::vector<SettingDifference> settingsDifferences(const SettingsRecord& a, const SettingsRecord& b,
                                                   uint16_t deviceVersion, bool english) {
    const int classA = FeatureClass(a, deviceVersion), classB = FeatureClass(b, deviceVersion);
    std::vector<SettingDifference> differences;
    for (const RecordField& f : record::Fields) {
        if (f.kind == FieldKind::Reserved) {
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
        const ControlSpec* control = f.control ? editor::control(QLatin1String(f.control)) : nullptr;
        SettingDifference d;
        d.field = QLatin1String(f.name);
        d.offset = f.offset;
        d.mask = f.mask;
        if (control) {
            d.control = QLatin1String(control->name);
            d.key = QLatin1String(control->key);
            d.shown = true;
            d.page = control->page;
            d.pageTitle = pageTitle(control->page);
            d.group = groupTitle(*control);
            d.caption = controlCaption(*control, classA, english);
            if (d.caption.isEmpty()) d.caption = controlCaption(*control, classB, english);
        }
        d.secret = f.secret;
        if (!d.secret) {
            d.before = valueText(a, f, control, classA, english);
            d.after = valueText(b, f, control, classB, english);
            d.tailOnly = f.kind == FieldKind::Text && d.before == d.after;
        }
        differences.push_back(d);
    }
    return differences;
}

QString settingName(const SettingDifference& d) {
    if (!d.key.isEmpty()) return d.key;
    if (d.field == QLatin1String("reserved")) return QStringLiteral("reserved byte %1").arg(d.offset);
    if (d.mask != 0xFF)
        return QStringLiteral("%1 bits 0x%2").arg(d.field).arg(int(d.mask), 2, 16, QLatin1Char('0'));
    return d.field;
}
