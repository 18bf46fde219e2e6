// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsview.h"

#include "editormodel.h"

#include <QCoreApplication>

namespace {

QString translated(const char* source) {
    return QCoreApplication::translate("TSettingsForm", source);
}

} // namespace

ShownPlace shownPlace(const ControlSpec& c, int featureClass, bool english) {
    ShownPlace place;
    place.page = c.page;
    place.pageTitle = translated(editor::PageTitles[c.page]);
    for (const GroupSpec& g : editor::Groups)
        if (QLatin1String(g.name) == QLatin1String(c.group) && g.title) place.group = translated(g.title);
    if (c.captionLabel && !c.caption)
        place.caption = classCaption(c.captionLabel, featureClass, english);
    else if (c.caption)
        place.caption = translated(c.caption);
    else
        place.caption = place.group;
    return place;
}

QString listEntryText(const ControlSpec& c, int index, int featureClass, bool english) {
    if (QLatin1String(c.name) == QLatin1String("sComboBox3")) {
        QStringList entries;
        for (const char* entry : editor::MotionFixedEntries)
            entries << translated(entry);
        entries << motionClassEntries(featureClass, english);
        return entries.value(index);
    }
    return index >= 0 && index < c.entryCount ? translated(c.entries[index]) : QString();
}

std::vector<ShownSetting> shownSettings(const SettingsRecord& record, uint16_t deviceVersion, bool english) {
    const int featureClass = FeatureClass(record, deviceVersion);
    const EditorValues values = editorValuesFromRecord(record, featureClass);

    std::vector<ShownSetting> shown;
    const ControlSpec* previous = nullptr;
    for (const ControlSpec& c : editor::Controls) {
        const QString name = QLatin1String(c.name);
        const bool classVisible = [&] {
            if (name == "sSpinEdit21" || name == "sSpinEdit22" ||
                QLatin1String(c.group) == QLatin1String("VoltageGroup") ||
                QLatin1String(c.group) == QLatin1String("DepassivationGroup"))
                return featureClass == 3;
            if (QLatin1String(c.group) == QLatin1String("TemperatureGroup")) return featureClass >= 2;
            return true;
        }();
        if (c.hidden || !classVisible) {
            previous = &c;
            continue;
        }
        const ShownPlace place = shownPlace(c, featureClass, english);
        ShownSetting s;
        s.control = name;
        s.page = place.page;
        s.pageTitle = place.pageTitle;
        s.group = place.group;
        s.caption = place.caption;
        if (c.sameRow && previous && !c.captionLabel)
            s.caption =
                translated(previous->caption) + QStringLiteral(" (") + (english ? "minutes" : "минуты") + ")";

        switch (c.kind) {
        case ControlKind::Masked:
            s.value = values.text(c.name).isEmpty() ? QString() : QStringLiteral("********");
            break;
        case ControlKind::Text:
        case ControlKind::Digits:
            s.value = values.text(c.name);
            break;
        case ControlKind::Spin:
            s.value = QString::number(values.number(c.name));
            break;
        case ControlKind::Check:
            s.value = values.number(c.name) ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case ControlKind::List:
            s.value = listEntryText(c, values.number(c.name), featureClass, english);
            break;
        }
        shown.push_back(s);
        previous = &c;
    }
    return shown;
}
