// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingsview.h"

#include "settings/valuerules.h"

#include <QCoreApplication>

namespace {

QString translated(const char* source) {
    return QCoreApplication::translate("TSettingsForm", source);
}

} // namespace

QString pageTitle(int page) {
    return translated(editor::PageTitles[page]);
}

QString groupTitle(const ControlSpec& c) {
    for (const GroupSpec& g : editor::Groups)
        if (QLatin1String(g.name) == QLatin1String(c.group) && g.title) return translated(g.title);
    return {};
}

QString controlCaption(const ControlSpec& c, int featureClass, bool english) {
    if (c.captionLabel && !c.caption) return classCaption(c.captionLabel, featureClass, english);
    if (c.sameRow && &c != &editor::Controls.front())
        return controlCaption(*(&c - 1), featureClass, english) + QStringLiteral(" (") +
               (english ? "minutes" : "минуты") + ")";
    if (c.caption) return translated(c.caption);
    return groupTitle(c);
}

QStringList listEntries(const ControlSpec& c, int featureClass, bool english) {
    QStringList entries;
    for (int i = 0; i < c.entryCount; ++i)
        entries << translated(c.entries[i]);
    if (QLatin1String(c.name) == QLatin1String("sComboBox3"))
        entries << motionClassEntries(featureClass, english);
    return entries;
}

QString shownValue(const ControlSpec& c, const EditorValues& values, int featureClass, bool english) {
    // Not the nearest bound nor an empty selection: what the record holds, and that it is kept.
    if (const QString kept = keptValueNote(c, values, featureClass, english); !kept.isEmpty()) return kept;
    switch (c.kind) {
    case ControlKind::Masked:
        return values.text(c.name).isEmpty() ? QString() : QStringLiteral("********");
    case ControlKind::Text:
    case ControlKind::Digits:
        return values.text(c.name);
    case ControlKind::Spin:
        return QString::number(values.number(c.name));
    case ControlKind::Check:
        return values.number(c.name) ? QStringLiteral("1") : QStringLiteral("0");
    case ControlKind::List:
        return listEntries(c, featureClass, english).value(values.number(c.name));
    }
    return {};
}

std::vector<ShownSetting> shownSettings(const SettingsRecord& record, uint16_t deviceVersion, bool english) {
    const int featureClass = FeatureClass(record, deviceVersion);
    const EditorValues values = editorValuesFromRecord(record, featureClass);
    std::vector<ShownSetting> shown;
    for (const ControlSpec& c : editor::Controls) {
        if (c.hidden || !classShows(c, featureClass)) continue;
        ShownSetting s;
        s.control = QLatin1String(c.name);
        s.key = QLatin1String(c.key);
        s.page = c.page;
        s.pageTitle = pageTitle(c.page);
        s.group = groupTitle(c);
        s.caption = controlCaption(c, featureClass, english);
        s.value = shownValue(c, values, featureClass, english);
        shown.push_back(s);
    }
    return shown;
}
