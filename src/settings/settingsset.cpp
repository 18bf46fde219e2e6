// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsset.h"

#include "device/cp1251.h"
#include "settingskeys.h"
#include "settingsview.h"
#include "ui/uilanguage.h"

#include <QRegularExpression>

namespace {

QString say(const char* ru, const char* en) {
    return QString::fromUtf8(UiLanguage ? en : ru);
}

bool encodable(const QString& text) {
    return fromCp1251(toCp1251(text)) == text;
}

std::optional<int> wholeNumber(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    if (!form.match(text).hasMatch()) return std::nullopt;
    return text.toInt();
}

} // namespace

QString versionText(uint16_t v) {
    return QStringLiteral("%1.%2").arg(v / 100).arg(v % 100, 2, 10, QLatin1Char('0'));
}

SettingsEdit::SettingsEdit(const SettingsRecord& record, uint16_t deviceVersion)
    : record_(record), version_(deviceVersion), featureClass_(FeatureClass(record, deviceVersion)),
      values_(editorValuesFromRecord(record, featureClass_)) {}

bool SettingsEdit::set(const QString& key, const QString& value, QString* error) {
    const ControlSpec* c = editor::controlByKey(key);
    if (!c) {
        *error = say("неизвестный ключ \"%1\" (список: trovik-cli settings keys)",
                     "unknown key \"%1\" (see trovik-cli settings keys)")
                     .arg(key);
        return false;
    }
    switch (keyAccess(*c, version_, featureClass_)) {
    case KeyAccess::Editable:
        break;
    case KeyAccess::NeverShown:
        *error = say("%1: редактор не показывает эту настройку", "%1: the editor never shows this setting")
                     .arg(key);
        return false;
    case KeyAccess::HiddenByClass:
    case KeyAccess::NotForFirmware:
        *error = say("%1: редактор не даёт менять эту настройку для прошивки %2",
                     "%1: the editor does not let this setting be changed for firmware %2")
                     .arg(key, versionText(version_));
        return false;
    }
    const QString name = QLatin1String(c->name);
    const QString trimmed = value.trimmed();
    const QString kind = keyKind(*c);
    bool ok = false;
    QString text;
    int number = 0;
    if (kind == "text" || kind == "password") {
        text = trimmedForStore(value);
        ok = encodable(text) && text.size() <= editor::textLimit(*c);
    } else if (kind == "port" || kind == "pin") {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{0,5}$"));
        ok = digits.match(trimmed).hasMatch() && (kind == "pin" || !trimmed.isEmpty()) &&
             trimmed.toInt() <= 65535;
        text = trimmed;
    } else if (kind == "address") {
        text = trimmed.toUpper();
        static const QRegularExpression colons(QStringLiteral("^([0-9A-F]{2}:){5}[0-9A-F]{2}$"));
        if (colons.match(text).hasMatch()) text.remove(QLatin1Char(':'));
        static const QRegularExpression plain(QStringLiteral("^[0-9A-F]{12}$"));
        ok = plain.match(text).hasMatch();
    } else if (c->kind == ControlKind::List) {
        const QStringList ru = listEntriesRussian(*c, featureClass_),
                          en = listEntriesEnglish(*c, featureClass_);
        if (const auto index = wholeNumber(trimmed)) {
            number = *index;
            ok = number >= 0 && number < ru.size();
        }
        for (int i = 0; !ok && i < ru.size(); ++i)
            if (trimmed.compare(ru[i], Qt::CaseInsensitive) == 0 ||
                trimmed.compare(en[i], Qt::CaseInsensitive) == 0) {
                number = i;
                ok = true;
            }
    } else { // numbers and check boxes
        if (const auto n = wholeNumber(trimmed)) {
            number = *n;
            ok = number >= c->minimum && number <= c->maximum;
        }
    }
    if (!ok) {
        *error = say("%1: значение \"%2\" не подходит; можно: %3", "%1: \"%2\" is not accepted; accepted: %3")
                     .arg(key, value, acceptedValues(*c, featureClass_, UiLanguage));
        return false;
    }
    if (c->kind == ControlKind::List || c->kind == ControlKind::Spin || c->kind == ControlKind::Check)
        values_.numbers.insert(name, number);
    else
        values_.texts.insert(name, text);
    return true;
}

bool SettingsEdit::assign(const QString& assignment, QString* error) {
    const qsizetype at = assignment.indexOf(QLatin1Char('='));
    if (at <= 0) {
        *error = say("\"%1\": нужно КЛЮЧ=ЗНАЧЕНИЕ", "\"%1\": expected KEY=VALUE").arg(assignment);
        return false;
    }
    return set(assignment.left(at).trimmed(), assignment.mid(at + 1), error);
}

std::optional<QString> SettingsEdit::get(const QString& key, QString* error) const {
    const ControlSpec* c = editor::controlByKey(key);
    if (!c) {
        *error = say("неизвестный ключ \"%1\" (список: trovik-cli settings keys)",
                     "unknown key \"%1\" (see trovik-cli settings keys)")
                     .arg(key);
        return std::nullopt;
    }
    if (c->hidden || !classShows(*c, featureClass_)) {
        *error = say("%1: редактор не показывает эту настройку для прошивки %2",
                     "%1: the editor does not show this setting for firmware %2")
                     .arg(key, versionText(version_));
        return std::nullopt;
    }
    return shownValue(*c, values_, featureClass_, UiLanguage);
}

SettingsRecord SettingsEdit::confirmed() const {
    SettingsRecord written = record_;
    writeEditorValues(values_, written);
    return written;
}

QStringList changedKeys(const SettingsRecord& before, const SettingsRecord& after, uint16_t deviceVersion) {
    const EditorValues a = editorValuesFromRecord(before, FeatureClass(before, deviceVersion));
    const EditorValues b = editorValuesFromRecord(after, FeatureClass(after, deviceVersion));
    QStringList keys;
    for (const ControlSpec& c : editor::Controls) {
        if (c.hidden) continue;
        const QString name = QLatin1String(c.name);
        if (a.texts.value(name) != b.texts.value(name) || a.numbers.value(name) != b.numbers.value(name))
            keys << QLatin1String(c.key);
    }
    return keys;
}
