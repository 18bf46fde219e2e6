// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/uilanguage.h"

#include <QLocale>

// Picks a language from a locale, holds the bilingual word tables and escapes control characters
// in text. The tables are constant pairs of UTF-8 strings, and BiText::text makes a QString from
// one of the pair on each call. A row therefore holds no language of its own: the caller names it
// every time.
Language localeLanguage(const QLocale& locale) {
    return locale.language() == QLocale::Russian ? Language::Russian : Language::English;
}

namespace words {

// The sizes here and below must match the extern declarations in the header. A row left out still
// compiles, but holds null pointers and gives an empty text.
const BiText Motion[4] = {
    {"Покой", "Stop"}, {"Активность", "Active"}, {"Движение", "Move"}, {"Ошибка", "Error"}};

const BiText Button[3] = {{"Кнопка не нажата", "Button not pressed"},
                          {"Кнопка нажата", "Button pressed"},
                          {"Управление магнитом", "Magnet control"}};

const BiText Alarm[2] = {{"Будильник спит", "Alarm clock not reached"},
                         {"Будильник включен", "Alarm clock active"}};

const BiText Connection[2] = {{"Устройство отключено", "Device not connected"},
                              {"Устройство подключено", "Device connected"}};

const BiText Sending[5] = {{"Нет передачи", "No sending"},
                           {"Пакет отправлен", "Message sent"},
                           {"Сформирован пакет", "Message created"},
                           {"Ошибка в отправке", "Error sending"},
                           {"Отправка пакета", "Sending"}};

const BiText Gsm[2] = {{"GSM модем выключен", "GSM modem OFF"}, {"GSM модем включен", "GSM modem ON"}};

const BiText Precision[8] = {{"Навигация", "Navigation"},
                             {"Нет данных", "No position"},
                             {"Идеальная точность", "Ideal precision"},
                             {"Отличная точность", "Excellent precision"},
                             {"Хорошая точность", "Good precision"},
                             {"Средняя точность", "Moderate precision"},
                             {"Низкая точность", "Fair precision"},
                             {"Плохая точность", "Poor precision"}};

const BiText IncorrectPassword = {"Неверный пароль!", "Incorrect password!"};

} // namespace words

QString escapeControls(const QString& text, QStringView kept) {
    QString safe;
    // Only a first guess: an escaped character grows from one unit to four.
    safe.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool control = u < 0x20 || (u >= 0x7F && u <= 0x9F);
        // A tab (0x09) becomes \x09 unless `kept` holds it. A backslash passes unchanged, so the
        // result is for reading and cannot be turned back reliably.
        if (control && !kept.contains(c))
            safe += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            safe += c;
    }
    return safe;
}
