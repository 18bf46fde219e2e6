// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/valuerules.h"

#include "device/cp1251.h"

#include <QRegularExpression>

namespace {

bool named(const ControlSpec& c, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (QLatin1String(c.name) == QLatin1String(n)) return true;
    return false;
}

QString say(bool english, const char* ru, const char* en) {
    return QString::fromUtf8(english ? en : ru);
}

const char* const MotionRuled[] = {"sSpinEdit2",  "sSpinEdit1",  "sSpinEdit3",  "SpinEdit2",   "SpinEdit5",
                                   "sSpinEdit5",  "sSpinEdit4",  "sSpinEdit7",  "sSpinEdit6",  "sSpinEdit9",
                                   "sSpinEdit8",  "sSpinEdit21", "sSpinEdit22", "sSpinEdit11", "sSpinEdit12",
                                   "sSpinEdit13", "sSpinEdit14", "sSpinEdit16", "sComboBox12"};

// The motion mode rule: which controls a motion mode (-1: none selected) leaves enabled.
bool motionEnables(const ControlSpec& c, int m) {
    if (named(c, {"sSpinEdit2", "sSpinEdit1", "sSpinEdit3"})) return m != 0;
    if (named(c, {"SpinEdit2", "SpinEdit5", "sSpinEdit5", "sSpinEdit4"})) return m == 2 || m == 4;
    if (named(c, {"sSpinEdit7", "sSpinEdit6", "sSpinEdit9", "sSpinEdit8"})) return m == 3 || m == 4;
    if (named(c, {"sSpinEdit21", "sSpinEdit22"})) return m == 6;
    if (named(c, {"sSpinEdit11", "sSpinEdit12", "sSpinEdit13", "sSpinEdit14"})) return m == 5 || m == 6;
    if (named(c, {"sSpinEdit16"})) return m >= 1 && m <= 4;
    if (named(c, {"sComboBox12"})) return m != 6;
    return true;
}

bool hasControlCharacter(const QString& text) {
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return true;
    }
    return false;
}

} // namespace

bool decidedByMotionMode(const ControlSpec& c) {
    for (const char* n : MotionRuled)
        if (QLatin1String(c.name) == QLatin1String(n)) return true;
    return false;
}

NumberRange spinRange(const ControlSpec& c, const EditorValues& values, int featureClass) {
    if (named(c, {"sSpinEdit24"}) && values.number("sComboBox24") != 1 && featureClass < 2) return {0, 255};
    return {c.minimum, c.maximum};
}

NumberRange widestSpinRange(const ControlSpec& c) {
    return named(c, {"sSpinEdit24"}) ? NumberRange{0, 255} : NumberRange{c.minimum, c.maximum};
}

QString spinRangeText(const ControlSpec& c, int featureClass, bool english) {
    const QString fixed = QStringLiteral("%1..%2").arg(c.minimum).arg(c.maximum);
    if (!named(c, {"sSpinEdit24"}) || featureClass >= 2) return fixed;
    return fixed + say(english, " (часовой режим до 10.15: 0..255)", " (hourly mode before 10.15: 0..255)");
}

bool controlEnabled(const ControlSpec& c, const EditorValues& v, int featureClass, uint16_t deviceVersion) {
    if (decidedByMotionMode(c)) {
        int m = v.number("sComboBox3");
        if (m >= motionListRows(featureClass)) m = -1;
        return motionEnables(c, m);
    }
    if (named(c, {"Edit5"})) return v.number("sComboBox1") > 0;
    if (named(c, {"Edit10"})) return v.number("sComboBox2") > 0;
    return versionEnables(c, deviceVersion);
}

QString enabledCondition(const ControlSpec& c, bool english) {
    if (named(c, {"sSpinEdit2", "sSpinEdit1", "sSpinEdit3"})) return QStringLiteral("motion.mode 1..6");
    if (named(c, {"SpinEdit2", "SpinEdit5", "sSpinEdit5", "sSpinEdit4"}))
        return QStringLiteral("motion.mode 2|4");
    if (named(c, {"sSpinEdit7", "sSpinEdit6", "sSpinEdit9", "sSpinEdit8"}))
        return QStringLiteral("motion.mode 3|4");
    if (named(c, {"sSpinEdit21", "sSpinEdit22"})) return QStringLiteral("motion.mode 6");
    if (named(c, {"sSpinEdit11", "sSpinEdit12", "sSpinEdit13", "sSpinEdit14"}))
        return QStringLiteral("motion.mode 5|6");
    if (named(c, {"sSpinEdit16"})) return QStringLiteral("motion.mode 1..4");
    if (named(c, {"sComboBox12"})) return QStringLiteral("motion.mode 0..5");
    if (named(c, {"Edit5"})) return QStringLiteral("sim1.balance_frequency 1..5");
    if (named(c, {"Edit10"})) return QStringLiteral("sim2.balance_frequency 1..5");
    Q_UNUSED(english);
    return {};
}

QString textProblem(const ControlSpec& c, const QString& text, bool english) {
    if (hasControlCharacter(text))
        return say(english, "управляющие символы (например, перевод строки или NUL) не допускаются",
                   "control characters (such as a line break or NUL) are not accepted");
    const QString t = text.trimmed();
    if (named(c, {"sEdit5", "sEdit10"})) {
        static const QRegularExpression port(QStringLiteral("^[0-9]{1,5}$"));
        if (!port.match(t).hasMatch() || t.toInt() > 65535)
            return say(english, "порт: число 0..65535", "a port is a number 0..65535");
        return {};
    }
    if (named(c, {"Edit4", "Edit9"})) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
        if (t.isEmpty()) return {};
        const bool number = digits.match(t).hasMatch() && t.toInt() >= 1 && t.toInt() <= 65535;
        if (!number || QString::asprintf("%04d", t.toInt()) != t)
            return say(english, "0000 и PIN, чьи ведущие нули потерялись бы или добавились, записать нельзя",
                       "0000, or a PIN whose leading zeros would be lost or added, cannot be stored");
        return {};
    }
    if (named(c, {"Edit12", "Edit13"})) {
        static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{12}$"));
        if (t.isEmpty()) return {};
        if (!hex.match(t).hasMatch())
            return say(english, "адрес: 12 шестнадцатеричных цифр", "an address is 12 hexadecimal digits");
        if (t.startsWith(QLatin1String("00")))
            return say(english, "адрес, начинающийся с 00, трекер считает пустым",
                       "the tracker takes an address beginning with 00 as no address");
        return {};
    }
    if (fromCp1251(toCp1251(text)) != text)
        return say(english, "есть символы вне кодировки Windows-1251",
                   "it holds characters outside Windows-1251");
    if (toCp1251(trimmedForStore(text)).size() > editor::textLimit(c))
        return say(english, "длиннее %1 символов", "longer than %1 characters").arg(editor::textLimit(c));
    if (named(c, {"sEdit4", "sEdit9"}) && t.contains(QLatin1Char(' ')))
        return say(english, "имя или адрес сервера без пробелов", "a host name or address holds no blanks");
    if (named(c, {"sEdit6", "sEdit7", "sEdit8"})) {
        static const QRegularExpression phone(QStringLiteral("^\\+?[0-9]*$"));
        if (!phone.match(t).hasMatch())
            return say(english, "телефонный номер: цифры, в начале может стоять +",
                       "a phone number is digits with an optional leading +");
    }
    return {};
}

QStringList valueProblems(const EditorValues& v, const EditorValues& loaded, int featureClass, bool english,
                          const QSet<QString>& entered) {
    QStringList problems;
    const auto problem = [&](const char* name, const QString& reason) {
        problems << QStringLiteral("%1: %2").arg(QLatin1String(editor::control(QLatin1String(name))->key),
                                                 reason);
    };
    const QSet<QString> edited = editedControls(v, loaded, entered);
    const auto changed = [&](const char* name) { return edited.contains(QLatin1String(name)); };
    for (const ControlSpec& c : editor::Controls) {
        if (c.hidden) continue;
        const bool written = QLatin1String(c.name) == QLatin1String("sSpinEdit24")
                                 ? scheduleHourWritten(v, loaded, edited)
                                 : changed(c.name);
        if (!written) continue;
        if (c.kind == ControlKind::Text || c.kind == ControlKind::Masked || c.kind == ControlKind::Digits) {
            const QString reason = textProblem(c, v.text(c.name), english);
            if (!reason.isEmpty()) problem(c.name, reason);
        } else if (c.kind == ControlKind::Spin) {
            const NumberRange range = spinRange(c, v, featureClass);
            const int n = v.number(c.name);
            if (n < range.minimum || n > range.maximum)
                problem(c.name, say(english, "вне диапазона %1..%2", "outside %1..%2")
                                    .arg(range.minimum)
                                    .arg(range.maximum));
        }
    }
    // Rules across fields, where the person changed one of the two.
    if (classShowsGroup("TemperatureGroup", featureClass) &&
        (changed("sSpinEdit19") || changed("sSpinEdit20")) &&
        v.number("sSpinEdit20") < v.number("sSpinEdit19"))
        problem("sSpinEdit20", say(english, "верхняя граница (%1) ниже нижней (%2)",
                                   "the upper bound (%1) is below the lower bound (%2)")
                                   .arg(v.number("sSpinEdit20"))
                                   .arg(v.number("sSpinEdit19")));
    for (const auto& [host, port] : {std::pair{"sEdit4", "sEdit5"}, std::pair{"sEdit9", "sEdit10"}}) {
        if (!changed(host) && !changed(port)) continue;
        if (trimmedForStore(v.text(host)).isEmpty()) continue;
        const QString p = v.text(port).trimmed();
        if (textProblem(*editor::control(QLatin1String(port)), p, english).isEmpty() && p.toInt() == 0)
            problem(port, say(english, "сервер с адресом требует порт 1..65535",
                              "a server with a host needs a port of 1..65535"));
    }
    return problems;
}

QString keptValueNote(const ControlSpec& c, const EditorValues& v, int featureClass, bool english) {
    const auto held = v.kept.constFind(QLatin1String(c.name));
    if (held == v.kept.cend()) return {};
    if (c.kind == ControlKind::List)
        return say(english, "код %1 вне списка, сохраняется", "code %1 has no entry, kept").arg(*held);
    if (named(c, {"sSpinEdit24"}) && v.number("sComboBox24") == 1)
        return say(english, "записанное значение %1 не даёт часа 0..23, сохраняется",
                   "stored value %1 gives no hour 0..23, kept")
            .arg(*held);
    const NumberRange range = spinRange(c, v, featureClass);
    return say(english, "значение %1 вне %2..%3, сохраняется", "value %1 is outside %2..%3, kept")
        .arg(*held)
        .arg(range.minimum)
        .arg(range.maximum);
}
