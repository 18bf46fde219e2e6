// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingskeys.h"

#include "device/firmwareversions.h"
#include "settings/settingsview.h"
#include "settings/valuerules.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

// The English texts, whichever language is installed at the moment.
QString english(const char* source) {
    static QTranslator* const translator = [] {
        auto* t = new QTranslator(QCoreApplication::instance());
        if (!t->load(QStringLiteral(":/i18n/trovik_en"))) qWarning("The English texts could not be loaded.");
        return t;
    }();
    const QString text = translator->translate("TSettingsForm", source);
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}

bool isOneOf(const ControlSpec& c, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (QLatin1String(c.name) == QLatin1String(n)) return true;
    return false;
}

} // namespace

KeyAccess keyAccess(const ControlSpec& c, uint16_t deviceVersion, int featureClass) {
    if (c.hidden) return KeyAccess::NeverShown;
    if (!classShows(c, featureClass)) return KeyAccess::HiddenByClass;
    // Controls that other values decide (the motion mode's, the balance USSDs) follow those values
    // once the dialog is shown, whatever the version rules said (see controlEnabled).
    if (enabledCondition(c, false).isEmpty() && !versionEnables(c, deviceVersion))
        return KeyAccess::NotForFirmware;
    return KeyAccess::Editable;
}

QString keyKind(const ControlSpec& c) {
    switch (c.kind) {
    case ControlKind::Masked:
        return QStringLiteral("password");
    case ControlKind::Digits:
        return isOneOf(c, {"sEdit5", "sEdit10"}) ? QStringLiteral("port") : QStringLiteral("pin");
    case ControlKind::Text:
        return isOneOf(c, {"Edit11", "Edit12", "Edit13"}) ? QStringLiteral("address")
                                                          : QStringLiteral("text");
    case ControlKind::Spin:
        return isOneOf(c, {"SpinEdit2", "SpinEdit5", "sSpinEdit5", "sSpinEdit4", "sSpinEdit7", "sSpinEdit6",
                           "sSpinEdit9", "sSpinEdit8"})
                   ? QStringLiteral("time")
                   : QStringLiteral("number");
    case ControlKind::List:
        return QStringLiteral("list");
    case ControlKind::Check:
        return QStringLiteral("check");
    }
    return {};
}

QStringList listEntriesRussian(const ControlSpec& c, int featureClass) {
    QStringList entries;
    for (int i = 0; i < c.entryCount; ++i)
        entries << QString::fromUtf8(c.entries[i]);
    if (isOneOf(c, {"sComboBox3"})) entries << motionClassEntries(featureClass, false);
    return entries;
}

QStringList listEntriesEnglish(const ControlSpec& c, int featureClass) {
    QStringList entries;
    for (int i = 0; i < c.entryCount; ++i)
        entries << english(c.entries[i]);
    if (isOneOf(c, {"sComboBox3"})) entries << motionClassEntries(featureClass, true);
    return entries;
}

QString acceptedValues(const ControlSpec& c, int featureClass, bool inEnglish) {
    const auto say = [inEnglish](const char* ru, const char* en) {
        return QString::fromUtf8(inEnglish ? en : ru);
    };
    const QString kind = keyKind(c);
    if (kind == "port") return say("число 0..65535", "a number 0..65535");
    if (kind == "pin")
        return say("4 цифры 0001..9999 или 10000..65535 (пусто: нет PIN)",
                   "4 digits 0001..9999, or 10000..65535 (empty: no PIN)");
    if (kind == "address")
        return say("12 шестнадцатеричных цифр (или AA:BB:CC:DD:EE:FF)",
                   "12 hexadecimal digits (or AA:BB:CC:DD:EE:FF)");
    if (kind == "text" || kind == "password")
        return say("текст до %1 символов Windows-1251", "text of up to %1 Windows-1251 characters")
            .arg(editor::textLimit(c));
    if (kind == "check") return QStringLiteral("0|1");
    if (c.kind == ControlKind::Spin) return spinRangeText(c, featureClass, inEnglish);
    const QStringList entries =
        inEnglish ? listEntriesEnglish(c, featureClass) : listEntriesRussian(c, featureClass);
    QStringList numbered;
    for (int i = 0; i < entries.size(); ++i)
        numbered << QStringLiteral("%1 \"%2\"").arg(i).arg(entries[i]);
    return numbered.join(QStringLiteral(", "));
}

std::vector<SettingKey> settingKeys(uint16_t deviceVersion, bool inEnglish) {
    // From 10.15 on the record decides between classes 2 and 3; list what class 3 shows and say
    // which keys need it.
    const int widest = deviceVersion < firmware::FeatureClass0From ? 1
                       : deviceVersion < firmware::RecordClassFrom ? 0
                                                                   : 3;
    std::vector<SettingKey> keys;
    for (const ControlSpec& c : editor::Controls) {
        SettingKey k;
        k.key = QLatin1String(c.key);
        k.control = QLatin1String(c.name);
        k.page = pageTitle(c.page);
        k.group = groupTitle(c);
        k.caption = controlCaption(c, widest, inEnglish);
        k.kind = keyKind(c);
        k.accepted = acceptedValues(c, widest, inEnglish);
        if (c.kind == ControlKind::List) k.entries = listEntries(c, widest, inEnglish);
        switch (keyAccess(c, deviceVersion, widest)) {
        case KeyAccess::Editable: {
            k.shown = true;
            QStringList conditions;
            if (widest == 3 && !classShows(c, 2))
                conditions << QStringLiteral("motion.start or motion.stop not 0");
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
