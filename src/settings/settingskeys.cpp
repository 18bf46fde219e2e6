// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingskeys.h"

#include "device/firmwareversions.h"
#include "language/uilanguage.h"
#include "settings/settingsview.h"
#include "settings/valuerules.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

// The English texts, whichever language is installed at the moment.
QString english(const char* source) {
    // The translator is built on the first call and reused by later ones, so a failed load warns
    // once and is not tried again. It is asked directly here, which is why the installed language
    // has no effect.
    static QTranslator* const translator = [] {
        auto* t = new QTranslator(QCoreApplication::instance());
        if (!t->load(QStringLiteral(":/i18n/trovik_en"))) qWarning("The English texts could not be loaded.");
        return t;
    }();
    // The context name has to match the one the texts are filed under in the translation file, or
    // the lookup finds nothing.
    const QString text = translator->translate("TSettingsForm", source);
    // A text without a translation, or any text after a failed load, comes back as the source
    // itself, read as UTF-8.
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}

// What makes the editor of 10.15 on offer what StartStop shows: the fields featureClassOf reads.
QString startStopCondition() {
    // The key names come from the setting table, so the message follows a renamed key. Both motion
    // fields need an entry there, because the pointer from settingAt is used directly.
    return QStringLiteral("%1 or %2 not 0")
        .arg(QLatin1String(editor::settingAt(field::MotionStart)->key),
             QLatin1String(editor::settingAt(field::MotionStop)->key));
}

} // namespace

// The first check that applies decides: a hidden setting is NeverShown even if the class excludes
// it too, and the class is tested before the firmware version.
KeyAccess keyAccess(const Setting& c, uint16_t deviceVersion, FeatureClass featureClass) {
    if (c.hidden) return KeyAccess::NeverShown;
    if (!classShows(c, featureClass)) return KeyAccess::HiddenByClass;
    // Controls that other values decide (the motion mode's, the balance USSDs) follow those values
    // once the dialog is shown, whatever the version rules said (see controlEnabled).
    if (!c.enabledBy.key && !versionEnables(c, deviceVersion)) return KeyAccess::NotForFirmware;
    // Editable does not promise that the control is enabled for a particular record.
    // SettingsEdit::problems asks controlEnabled about that once all values are in place.
    return KeyAccess::Editable;
}

// acceptedValues and SettingsEdit::set compare these words, so changing one here also changes
// which branch they take.
QString keyKind(const Setting& c) {
    switch (c.kind) {
    case SettingKind::Text:
    case SettingKind::Host:
    case SettingKind::Phone:
        return QStringLiteral("text");
    case SettingKind::Password:
        return QStringLiteral("password");
    case SettingKind::Port:
        return QStringLiteral("port");
    case SettingKind::Pin:
        return QStringLiteral("pin");
    case SettingKind::Address:
        return QStringLiteral("address");
    case SettingKind::Number:
        return QStringLiteral("number");
    case SettingKind::Time:
        return QStringLiteral("time");
    case SettingKind::List:
        return QStringLiteral("list");
    case SettingKind::Check:
        return QStringLiteral("check");
    }
    // Reached only by a kind with no case above. Leaving out a default label lets the compiler
    // warn about such a kind.
    return {};
}

// An entry's position is the number SettingsEdit::set stores for it, so the fixed entries must
// stay ahead of the class entries. The English list has to keep the same order and length, because
// set walks both with one index.
QStringList listEntriesRussian(const Setting& c, FeatureClass featureClass) {
    QStringList entries;
    for (int i = 0; i < c.entryCount; ++i)
        entries << QString::fromUtf8(c.entries[i]);
    if (c.classEntries) entries << motionClassEntries(featureClass, false);
    return entries;
}

QStringList listEntriesEnglish(const Setting& c, FeatureClass featureClass) {
    QStringList entries;
    for (int i = 0; i < c.entryCount; ++i)
        entries << english(c.entries[i]);
    // motionClassEntries chooses the language by its own flag, so these entries do not go through
    // english().
    if (c.classEntries) entries << motionClassEntries(featureClass, true);
    return entries;
}

// The choice goes by the kind word where several kinds share a description: hosts and phones get
// the text wording. After numbers and times, what is left is treated as a list.
QString acceptedValues(const Setting& c, FeatureClass featureClass, bool inEnglish) {
    const QString kind = keyKind(c);
    if (kind == "port") return BiText{"число 0..65535", "a number 0..65535"}.text(inEnglish);
    if (kind == "pin")
        return BiText{"4 цифры 0001..9999 или 10000..65535 (пусто: нет PIN)",
                      "4 digits 0001..9999, or 10000..65535 (empty: no PIN)"}
            .text(inEnglish);
    if (kind == "address")
        return BiText{"12 шестнадцатеричных цифр (или AA:BB:CC:DD:EE:FF)",
                      "12 hexadecimal digits (or AA:BB:CC:DD:EE:FF)"}
            .text(inEnglish);
    if (kind == "text" || kind == "password")
        return BiText{"текст до %1 символов Windows-1251", "text of up to %1 Windows-1251 characters"}
            .text(inEnglish)
            .arg(editor::textLimit(c));
    if (kind == "check") return QStringLiteral("0|1");
    if (c.kind == SettingKind::Number || c.kind == SettingKind::Time)
        return spinRangeText(c, featureClass, inEnglish);
    const QStringList entries =
        inEnglish ? listEntriesEnglish(c, featureClass) : listEntriesRussian(c, featureClass);
    // Each entry is listed with the index that set accepts in its place: entries A and B give 0
    // "A", 1 "B".
    QStringList numbered;
    // The entry is filled in last, so a percent sign and digit inside it are not taken for a place
    // marker.
    for (int i = 0; i < entries.size(); ++i)
        numbered << QStringLiteral("%1 \"%2\"").arg(i).arg(entries[i]);
    return numbered.join(QStringLiteral(", "));
}

std::vector<SettingKey> settingKeys(uint16_t deviceVersion, bool inEnglish) {
    // From 10.15 on the record decides between Online and StartStop; list what StartStop shows and
    // say which keys need it.
    const FeatureClass widest = deviceVersion < firmware::FeatureClass0From ? FeatureClass::Before160
                                : deviceVersion < firmware::RecordClassFrom ? FeatureClass::Before1015
                                                                            : FeatureClass::StartStop;
    std::vector<SettingKey> keys;
    // Every row of the table yields a key, including those that cannot be changed; for these,
    // shown stays false and condition says why.
    for (const Setting& c : editor::Settings) {
        SettingKey k;
        k.key = QLatin1String(c.key);
        k.control = QLatin1String(c.control);
        k.page = pageTitle(editor::pageOf(c));
        k.group = groupTitle(c);
        k.caption = controlCaption(c, widest, inEnglish);
        k.kind = keyKind(c);
        k.accepted = acceptedValues(c, widest, inEnglish);
        if (c.kind == SettingKind::List) k.entries = listEntries(c, widest, inEnglish);
        switch (keyAccess(c, deviceVersion, widest)) {
        case KeyAccess::Editable: {
            k.shown = true;
            QStringList conditions;
            // keyAccess has already established that StartStop shows the key. If Online shows it
            // too, the record's class makes no difference and no condition is needed.
            if (widest == FeatureClass::StartStop && !classShows(c, FeatureClass::Online))
                conditions << startStopCondition();
            // This condition can apply together with the one above; both are then given, separated
            // by a semicolon.
            if (const QString when = enabledCondition(c, inEnglish); !when.isEmpty()) conditions << when;
            k.condition = conditions.join(QStringLiteral("; "));
            break;
        }
        case KeyAccess::NeverShown:
            k.condition = QStringLiteral("never shown");
            break;
        case KeyAccess::HiddenByClass:
            k.condition = QStringLiteral("not shown for this firmware");
            break;
        case KeyAccess::NotForFirmware:
            k.condition = QStringLiteral("disabled for this firmware");
            break;
        }
        keys.push_back(k);
    }
    return keys;
}
