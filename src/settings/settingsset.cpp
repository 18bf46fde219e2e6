// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingsset.h"

#include "language/uilanguage.h"
#include "settings/settingsdiff.h"
#include "settings/settingskeys.h"
#include "settings/settingsview.h"
#include "settings/valuerules.h"

#include <QRegularExpression>

namespace {

// At most nine digits are taken, so toInt cannot overflow. No value, rather than 0, stands for a
// text that is not a number, which lets callers tell it from a real zero.
std::optional<int> wholeNumber(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    if (!form.match(text).hasMatch()) return std::nullopt;
    return text.toInt();
}

} // namespace

QString versionText(uint16_t v) {
    // The part after the point is padded to two digits, so 1005 becomes 10.05 and not 10.5.
    return QStringLiteral("%1.%2").arg(v / 100).arg(v % 100, 2, 10, QLatin1Char('0'));
}

// Members are initialized in the order the class declares them: loaded_ needs featureClass_, and
// values_ copies loaded_. Reordering the declarations would break this. loaded_ then stays
// unchanged as the state to compare with, while set changes values_.
SettingsEdit::SettingsEdit(const SettingsRecord& record, uint16_t deviceVersion, Language language)
    : record_(record), english_(isEnglish(language)), version_(deviceVersion),
      featureClass_(featureClassOf(record, deviceVersion)),
      loaded_(editorValuesFromRecord(record, featureClass_)), values_(loaded_) {}

// The value is first turned into a text or a number in local variables and reaches values_ only
// after it has been accepted, so a refusal leaves the edit as it was. Rules that depend on other
// values are left to problems().
Result<> SettingsEdit::set(const QString& key, const QString& value) {
    const Setting* c = editor::setting(key);
    if (!c)
        return fail(BiText{"неизвестный ключ \"%1\" (список: trovik-cli settings keys)",
                           "unknown key \"%1\" (see trovik-cli settings keys)"}
                        .text(english_)
                        .arg(escapeControls(key.left(80))));
    switch (keyAccess(*c, version_, featureClass_)) {
    case KeyAccess::Editable:
        break;
    case KeyAccess::NeverShown:
        return fail(
            BiText{"%1: редактор не показывает эту настройку", "%1: the editor never shows this setting"}
                .text(english_)
                .arg(key));
    case KeyAccess::HiddenByClass:
    case KeyAccess::NotForFirmware:
        return fail(BiText{"%1: редактор не даёт менять эту настройку для прошивки %2",
                           "%1: the editor does not let this setting be changed for firmware %2"}
                        .text(english_)
                        .arg(key, versionText(version_)));
    }
    const QString name = QLatin1String(c->key);
    const QString trimmed = value.trimmed();
    bool ok = false;
    QString text, reason;
    int number = 0;
    const bool isText = isTextKind(c->kind);
    if (keyKind(*c) == "address") {
        // AA:BB:CC:DD:EE:FF is taken as the twelve digits it spells.
        static const QRegularExpression colons(QStringLiteral("^([0-9A-Fa-f]{2}:){5}[0-9A-Fa-f]{2}$"));
        text = trimmed.toUpper();
        // Removing the colons leaves exactly the 12 characters setAddressFromText requires. Any
        // other spelling goes to textProblem as typed, apart from the trimming and upper case.
        if (colons.match(text).hasMatch()) text.remove(QLatin1Char(':'));
        reason = textProblem(*c, text, english_);
        ok = reason.isEmpty();
    } else if (isText) {
        // The check sees the value as given, before trimming.
        reason = textProblem(*c, value, english_);
        ok = reason.isEmpty();
        // Texts are trimmed by the same rule setText uses, so values_ holds what the record would
        // keep.
        text = c->kind == SettingKind::Port || c->kind == SettingKind::Pin ? trimmed : trimmedForStore(value);
    } else if (c->kind == SettingKind::List) {
        const QStringList ru = listEntriesRussian(*c, featureClass_),
                          en = listEntriesEnglish(*c, featureClass_);
        // A number is tried as an index first. If it is out of range, the loop below can still
        // match it against an entry that reads the same.
        if (const auto index = wholeNumber(trimmed)) {
            number = *index;
            ok = number >= 0 && number < ru.size();
        }
        // Entries match in either language and in any letter case, whichever language the messages
        // use. The first match wins.
        for (int i = 0; !ok && i < ru.size(); ++i)
            if (trimmed.compare(ru[i], Qt::CaseInsensitive) == 0 ||
                trimmed.compare(en[i], Qt::CaseInsensitive) == 0) {
                number = i;
                ok = true;
            }
    } else { // numbers and check boxes; a spin's range may follow other values (checked at the end)
        if (const auto n = wholeNumber(trimmed)) {
            number = *n;
            // Only the widest range is applied here, because the value that narrows it may be set
            // by a later assignment.
            const NumberRange range = widestSpinRange(*c);
            ok = number >= range.minimum && number <= range.maximum;
        }
    }
    if (!ok) {
        // A value is echoed only as far as a person can read it.
        const QString shown = value.size() > 64 ? value.left(64) + QStringLiteral("…") : value;
        // The three values are filled in by one call, so a percent sign and digit typed by the
        // user are not replaced in turn.
        QString refusal =
            BiText{"%1: значение \"%2\" не подходит; можно: %3", "%1: \"%2\" is not accepted; accepted: %3"}
                .text(english_)
                .arg(key, escapeControls(shown), acceptedValues(*c, featureClass_, english_));
        if (!reason.isEmpty()) refusal += QStringLiteral(" (%1)").arg(reason);
        return fail(refusal);
    }
    if (isText)
        values_.texts.insert(name, text);
    else
        values_.numbers.insert(name, number);
    values_.kept.remove(name); // the value is the one asked for now
    for (const QString& along : writtenAlong(name))
        values_.kept.remove(along);
    // A key set again keeps its first place and is listed once. It is recorded even when the value
    // equals the one shown, so that confirmed() treats it as entered.
    if (!assigned_.contains(name)) assigned_ << name;
    return {};
}

QStringList SettingsEdit::problems() const {
    QStringList problems;
    // The dialog decides some controls by other values (the motion mode, a balance frequency):
    // a key is taken when the dialog would let it be changed with all of this edit's values in place.
    for (const QString& key : assigned_) {
        const Setting* c = editor::setting(key);
        // Testing against the final values makes the order of assignments irrelevant: a key may be
        // set before the one that enables it.
        if (!controlEnabled(*c, values_, featureClass_, version_))
            problems << BiText{"%1: редактор позволяет менять это только при %2",
                               "%1: the editor lets this be changed only with %2"}
                            .text(english_)
                            .arg(QLatin1String(c->key), enabledCondition(*c, english_));
    }
    problems << valueProblems(values_, loaded_, featureClass_, english_, entered());
    return problems;
}

// A refused assignment does not stop the others, so the caller gets all refusals at once. Those
// accepted stay in the edit even when the result is false.
bool SettingsEdit::assignAll(const QStringList& assignments, QStringList* errors) {
    for (const QString& assignment : assignments) {
        if (const Result<> taken = assign(assignment); !taken) *errors << taken.reason();
    }
    // The cross-field rules are checked only if nothing was refused, since they would otherwise
    // judge an incomplete set of values. The list must be empty on entry: an old message would
    // skip this check and make the result false.
    if (errors->isEmpty()) *errors << problems();
    return errors->isEmpty();
}

Result<> SettingsEdit::assign(const QString& assignment) {
    // The first equals sign separates key and value, so a value may contain more of them. A text
    // with none, or with nothing before it, is refused.
    const qsizetype at = assignment.indexOf(QLatin1Char('='));
    if (at <= 0)
        return fail(BiText{"\"%1\": нужно КЛЮЧ=ЗНАЧЕНИЕ", "\"%1\": expected KEY=VALUE"}.text(english_).arg(
            assignment));
    // The value is passed on untrimmed because set trims it differently for each kind.
    return set(assignment.left(at).trimmed(), assignment.mid(at + 1));
}

Result<QString> SettingsEdit::get(const QString& key) const {
    const Setting* c = editor::setting(key);
    if (!c)
        return fail(BiText{"неизвестный ключ \"%1\" (список: trovik-cli settings keys)",
                           "unknown key \"%1\" (see trovik-cli settings keys)"}
                        .text(english_)
                        .arg(key));
    // Only visibility counts here, so a setting that is merely disabled for the firmware can be
    // read although set refuses it.
    if (c->hidden || !classShows(*c, featureClass_))
        return fail(BiText{"%1: редактор не показывает эту настройку для прошивки %2",
                           "%1: the editor does not show this setting for firmware %2"}
                        .text(english_)
                        .arg(key, versionText(version_)));
    // The value comes from values_, so changes already set are visible before confirmed() is
    // called.
    return shownValue(*c, values_, featureClass_, english_);
}

QSet<QString> SettingsEdit::entered() const {
    return QSet<QString>(assigned_.cbegin(), assigned_.cend());
}

// The write-back works on a copy, so this can be called again after further changes. It does not
// check the values itself; call problems() first.
SettingsRecord SettingsEdit::confirmed() const {
    SettingsRecord written = record_;
    writeEditorValues(values_, loaded_, written, entered());
    return written;
}

QStringList changedKeys(const SettingsRecord& before, const SettingsRecord& after, uint16_t deviceVersion) {
    // Every changed byte by the key that owns it (a command the record carries included); bytes no
    // key owns by their field's name.
    QStringList keys;
    for (const SettingDifference& d : settingsDifferences(before, after, deviceVersion, false)) {
        const QString key = d.key.isEmpty() ? d.field : d.key;
        // A key with several differences is named once, at the place of the first.
        if (!keys.contains(key)) keys << key;
    }
    return keys;
}
