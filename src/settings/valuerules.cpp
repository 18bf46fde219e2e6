// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/valuerules.h"

#include "device/cp1251.h"
#include "language/uilanguage.h"

#include <QRegularExpression>

namespace {

bool hasControlCharacter(const QString& text) {
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return true;
    }
    return false;
}

const Setting& enablingList(const Setting& s) {
    return *editor::setting(QLatin1String(s.enabledBy.key));
}

// The codes of an EnabledBy for people: one run of three or more as "1..4", else "2|4".
QString codesText(uint8_t codes) {
    QList<int> listed;
    for (int code = 0; code < 8; ++code)
        if (codes & (1 << code)) listed << code;
    if (listed.size() >= 3 && listed.last() - listed.first() == listed.size() - 1)
        return QStringLiteral("%1..%2").arg(listed.first()).arg(listed.last());
    QStringList texts;
    for (const int code : listed)
        texts << QString::number(code);
    return texts.join(QLatin1Char('|'));
}

} // namespace

bool decidedByMotionMode(const Setting& s) {
    return s.enabledBy.key && enablingList(s).classEntries;
}

NumberRange spinRange(const Setting& s, const EditorValues& values, FeatureClass featureClass) {
    if (s.codec == Codec::ScheduleHour && !dailyHour(s, values) && featureClass < FeatureClass::Online)
        return {0, 255};
    return {s.minimum, s.maximum};
}

NumberRange widestSpinRange(const Setting& s) {
    return s.codec == Codec::ScheduleHour ? NumberRange{0, 255} : NumberRange{s.minimum, s.maximum};
}

QString spinRangeText(const Setting& s, FeatureClass featureClass, bool english) {
    const QString fixed = QStringLiteral("%1..%2").arg(s.minimum).arg(s.maximum);
    if (s.codec != Codec::ScheduleHour || featureClass >= FeatureClass::Online) return fixed;
    return fixed +
           BiText{" (часовой режим до 10.15: 0..255)", " (hourly mode before 10.15: 0..255)"}.text(english);
}

bool controlEnabled(const Setting& s, const EditorValues& v, FeatureClass featureClass,
                    uint16_t deviceVersion) {
    if (!s.enabledBy.key) return versionEnables(s, deviceVersion);
    // An entry the class does not offer counts as no selection.
    const Setting& list = enablingList(s);
    const int code = v.number(list);
    const int offered = list.classEntries ? motionListRows(featureClass) : list.entryCount;
    if (code < 0 || code >= offered) return s.enabledBy.whenNone;
    return s.enabledBy.codes & (1 << code);
}

QString enabledCondition(const Setting& s, bool english) {
    Q_UNUSED(english);
    if (!s.enabledBy.key) return {};
    return QLatin1String(s.enabledBy.key) + QLatin1Char(' ') + codesText(s.enabledBy.codes);
}

QString textProblem(const Setting& s, const QString& text, bool english) {
    if (hasControlCharacter(text))
        return BiText{"управляющие символы (например, перевод строки или NUL) не допускаются",
                      "control characters (such as a line break or NUL) are not accepted"}
            .text(english);
    const QString t = text.trimmed();
    if (s.kind == SettingKind::Port) {
        static const QRegularExpression port(QStringLiteral("^[0-9]{1,5}$"));
        if (!port.match(t).hasMatch() || t.toInt() > 65535)
            return BiText{"порт: число 0..65535", "a port is a number 0..65535"}.text(english);
        return {};
    }
    if (s.kind == SettingKind::Pin) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
        if (t.isEmpty()) return {};
        const bool number = digits.match(t).hasMatch() && t.toInt() >= 1 && t.toInt() <= 65535;
        if (!number || QString::asprintf("%04d", t.toInt()) != t)
            return BiText{"0000 и PIN, чьи ведущие нули потерялись бы или добавились, записать нельзя",
                          "0000, or a PIN whose leading zeros would be lost or added, cannot be stored"}
                .text(english);
        return {};
    }
    if (s.codec == Codec::SensorAddress) {
        static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{12}$"));
        if (t.isEmpty()) return {};
        if (!hex.match(t).hasMatch())
            return BiText{"адрес: 12 шестнадцатеричных цифр", "an address is 12 hexadecimal digits"}.text(
                english);
        if (t.startsWith(QLatin1String("00")))
            return BiText{"адрес, начинающийся с 00, трекер считает пустым",
                          "the tracker takes an address beginning with 00 as no address"}
                .text(english);
        return {};
    }
    if (fromCp1251(toCp1251(text)) != text)
        return BiText{"есть символы вне кодировки Windows-1251", "it holds characters outside Windows-1251"}
            .text(english);
    if (toCp1251(trimmedForStore(text)).size() > editor::textLimit(s))
        return BiText{"длиннее %1 символов", "longer than %1 characters"}.text(english).arg(
            editor::textLimit(s));
    if (s.kind == SettingKind::Host && t.contains(QLatin1Char(' ')))
        return BiText{"имя или адрес сервера без пробелов", "a host name or address holds no blanks"}.text(
            english);
    if (s.kind == SettingKind::Phone) {
        static const QRegularExpression phone(QStringLiteral("^\\+?[0-9]*$"));
        if (!phone.match(t).hasMatch())
            return BiText{"телефонный номер: цифры, в начале может стоять +",
                          "a phone number is digits with an optional leading +"}
                .text(english);
    }
    return {};
}

QStringList valueProblems(const EditorValues& v, const EditorValues& loaded, FeatureClass featureClass,
                          bool english, const QSet<QString>& entered) {
    QStringList problems;
    const auto problem = [&](const Setting& s, const QString& reason) {
        problems << QStringLiteral("%1: %2").arg(QLatin1String(s.key), reason);
    };
    const QSet<QString> edited = editedSettings(v, loaded, entered);
    const auto changed = [&](const Setting& s) { return edited.contains(QLatin1String(s.key)); };
    for (const Setting& s : editor::Settings) {
        if (s.hidden) continue;
        const bool written =
            s.codec == Codec::ScheduleHour ? scheduleHourWritten(s, v, loaded, edited) : changed(s);
        if (!written) continue;
        if (isTextKind(s.kind)) {
            const QString reason = textProblem(s, v.text(s), english);
            if (!reason.isEmpty()) problem(s, reason);
        } else if (s.kind == SettingKind::Number || s.kind == SettingKind::Time) {
            const NumberRange range = spinRange(s, v, featureClass);
            const int n = v.number(s);
            if (n < range.minimum || n > range.maximum)
                problem(s, BiText{"вне диапазона %1..%2", "outside %1..%2"}
                               .text(english)
                               .arg(range.minimum)
                               .arg(range.maximum));
        }
    }
    // Rules across fields, where the person changed one of the two.
    for (const Setting& s : editor::Settings) {
        if (s.check == CrossCheck::None) continue;
        const Setting& other = *editor::setting(QLatin1String(s.uses[0]));
        if (!changed(s) && !changed(other)) continue;
        switch (s.check) {
        case CrossCheck::NotBelow: // the temperature range's upper bound
            if (classShows(s, featureClass) && v.number(s) < v.number(other))
                problem(s, BiText{"верхняя граница (%1) ниже нижней (%2)",
                                  "the upper bound (%1) is below the lower bound (%2)"}
                               .text(english)
                               .arg(v.number(s))
                               .arg(v.number(other)));
            break;
        case CrossCheck::PortForHost: {
            if (trimmedForStore(v.text(other)).isEmpty()) break;
            const QString p = v.text(s).trimmed();
            if (textProblem(s, p, english).isEmpty() && p.toInt() == 0)
                problem(s, BiText{"сервер с адресом требует порт 1..65535",
                                  "a server with a host needs a port of 1..65535"}
                               .text(english));
            break;
        }
        case CrossCheck::None:
            break;
        }
    }
    return problems;
}

QString keptValueNote(const Setting& s, const EditorValues& v, FeatureClass featureClass, bool english) {
    const auto held = v.kept.constFind(QLatin1String(s.key));
    if (held == v.kept.cend()) return {};
    if (s.kind == SettingKind::List)
        return BiText{"код %1 вне списка, сохраняется", "code %1 has no entry, kept"}.text(english).arg(
            *held);
    if (s.codec == Codec::ScheduleHour && dailyHour(s, v))
        return BiText{"записанное значение %1 не даёт часа 0..23, сохраняется",
                      "stored value %1 gives no hour 0..23, kept"}
            .text(english)
            .arg(*held);
    const NumberRange range = spinRange(s, v, featureClass);
    return BiText{"значение %1 вне %2..%3, сохраняется", "value %1 is outside %2..%3, kept"}
        .text(english)
        .arg(*held)
        .arg(range.minimum)
        .arg(range.maximum);
}
