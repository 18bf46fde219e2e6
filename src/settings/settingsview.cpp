// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingsview.h"

#include "settings/valuerules.h"

#include <QCoreApplication>

namespace {

// The context given here has to match the one in the table's QT_TRANSLATE_NOOP marks; otherwise
// the lookup finds nothing and Qt hands back the Russian source text.
QString translated(const char* source) {
    return QCoreApplication::translate("TSettingsForm", source);
}

} // namespace

QString pageTitle(int page) {
    return translated(editor::PageTitles[page]);
}

QString groupTitle(const Setting& c) {
    const char* title = editor::groupOf(c).title;
    return title ? translated(title) : QString();
}

QString controlCaption(const Setting& c, FeatureClass featureClass, bool english) {
    // motion.start and motion.stop name a label and a caption too, so they pass this line and take
    // their own caption further down.
    if (c.captionLabel && !c.caption) return classCaption(c.captionLabel, featureClass, english);
    // Tested before the plain caption, because a minutes row's own caption is only a colon.
    // interval1.from_minutes steps back one row in the table and gives the caption of
    // interval1.from_hours with "(minutes)" after it. The first row has no row before it to step
    // back to.
    if (c.sameRow && &c != &editor::Settings[0])
        return controlCaption(*(&c - 1), featureClass, english) + QStringLiteral(" (") +
               (english ? "minutes" : "минуты") + ")";
    if (c.caption) return translated(c.caption);
    return groupTitle(c);
}

QStringList listEntries(const Setting& c, FeatureClass featureClass, bool english) {
    QStringList entries;
    for (int i = 0; i < c.entryCount; ++i)
        entries << translated(c.entries[i]);
    if (c.classEntries) entries << motionClassEntries(featureClass, english);
    return entries;
}

QString shownValue(const Setting& c, const EditorValues& values, FeatureClass featureClass, bool english) {
    // Not the nearest bound nor an empty selection: what the record holds, and that it is kept.
    if (const QString kept = keptValueNote(c, values, featureClass, english); !kept.isEmpty()) return kept;
    switch (c.kind) {
    case SettingKind::Password:
        // Eight asterisks whatever the length, so the output does not tell how long the password
        // is; an empty one stays empty.
        return values.text(c).isEmpty() ? QString() : QStringLiteral("********");
    case SettingKind::Text:
    case SettingKind::Host:
    case SettingKind::Phone:
    case SettingKind::Port:
    case SettingKind::Pin:
    case SettingKind::Address:
        return values.text(c);
    case SettingKind::Number:
    case SettingKind::Time:
        return QString::number(values.number(c));
    case SettingKind::Check:
        return values.number(c) ? QStringLiteral("1") : QStringLiteral("0");
    case SettingKind::List:
        // QStringList::value gives an empty string for an index outside the list, so no range
        // check is needed here.
        return listEntries(c, featureClass, english).value(values.number(c));
    }
    return {};
}

std::vector<ShownSetting> shownSettings(const SettingsRecord& record, uint16_t deviceVersion, bool english) {
    // Worked out once: the values, the choice of rows and the captions must all follow the same
    // class to agree with each other.
    const FeatureClass featureClass = featureClassOf(record, deviceVersion);
    const EditorValues values = editorValuesFromRecord(record, featureClass);
    std::vector<ShownSetting> shown;
    for (const Setting& c : editor::Settings) {
        if (c.hidden || !classShows(c, featureClass)) continue;
        ShownSetting s;
        s.control = QLatin1String(c.control);
        s.key = QLatin1String(c.key);
        s.page = editor::pageOf(c);
        s.pageTitle = pageTitle(s.page);
        s.group = groupTitle(c);
        s.caption = controlCaption(c, featureClass, english);
        s.value = shownValue(c, values, featureClass, english);
        shown.push_back(s);
    }
    return shown;
}
