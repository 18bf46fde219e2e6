// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/editormodel.h"

#include "device/firmwareversions.h"
#include "settings/valuerules.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>
#include <tuple>

namespace editor {

const char* const PageTitles[7] = {QT_TRANSLATE_NOOP("TSettingsForm", "Системные настройки"),
                                   QT_TRANSLATE_NOOP("TSettingsForm", "Расписание"),
                                   QT_TRANSLATE_NOOP("TSettingsForm", "Режим работы"),
                                   QT_TRANSLATE_NOOP("TSettingsForm", "Передача данных"),
                                   QT_TRANSLATE_NOOP("TSettingsForm", "Настройки симкарт"),
                                   QT_TRANSLATE_NOOP("TSettingsForm", "BlueTooth (BLE) датчики"),
                                   QT_TRANSLATE_NOOP("TSettingsForm", "Команды")};

static const char* const LedList[] = {QT_TRANSLATE_NOOP("TSettingsForm", "не использовать"),
                                      QT_TRANSLATE_NOOP("TSettingsForm", "индикация старта"),
                                      QT_TRANSLATE_NOOP("TSettingsForm", "индикация работы")};
static const char* const LocationList[] = {QT_TRANSLATE_NOOP("TSettingsForm", "всегда по GSM"),
                                           QT_TRANSLATE_NOOP("TSettingsForm", "всегда по спутникам"),
                                           QT_TRANSLATE_NOOP("TSettingsForm", "по спутникам каждый 2 раз"),
                                           QT_TRANSLATE_NOOP("TSettingsForm", "по спутникам каждый 3 раз"),
                                           QT_TRANSLATE_NOOP("TSettingsForm", "по спутникам каждый 4 раз"),
                                           QT_TRANSLATE_NOOP("TSettingsForm", "по спутникам каждый 5 раз"),
                                           QT_TRANSLATE_NOOP("TSettingsForm", "по спутникам каждый 6 раз"),
                                           QT_TRANSLATE_NOOP("TSettingsForm", "по спутникам каждый 7 раз"),
                                           QT_TRANSLATE_NOOP("TSettingsForm", "по спутникам каждый 8 раз"),
                                           QT_TRANSLATE_NOOP("TSettingsForm", "по спутникам каждый 9 раз"),
                                           QT_TRANSLATE_NOOP("TSettingsForm", "по спутникам каждый 10 раз")};
static const char* const EphemerisList[] = {QT_TRANSLATE_NOOP("TSettingsForm", "не использовать"),
                                            QT_TRANSLATE_NOOP("TSettingsForm", "при каждом старте")};
static const char* const FrequencyList[] = {QT_TRANSLATE_NOOP("TSettingsForm", "не использовать"),
                                            QT_TRANSLATE_NOOP("TSettingsForm", "при каждом старте"),
                                            QT_TRANSLATE_NOOP("TSettingsForm", "раз в сутки"),
                                            QT_TRANSLATE_NOOP("TSettingsForm", "раз в неделю"),
                                            QT_TRANSLATE_NOOP("TSettingsForm", "раз в месяц"),
                                            QT_TRANSLATE_NOOP("TSettingsForm", "раз в год")};
static const char* const VoltageList[] = {
    QT_TRANSLATE_NOOP("TSettingsForm", "не использовать"), QT_TRANSLATE_NOOP("TSettingsForm", "3000 мВ"),
    QT_TRANSLATE_NOOP("TSettingsForm", "3100 мВ"),         QT_TRANSLATE_NOOP("TSettingsForm", "3200 мВ"),
    QT_TRANSLATE_NOOP("TSettingsForm", "3300 мВ"),         QT_TRANSLATE_NOOP("TSettingsForm", "3400 мВ"),
    QT_TRANSLATE_NOOP("TSettingsForm", "3500 мВ")};
static const char* const ScheduleList[] = {QT_TRANSLATE_NOOP("TSettingsForm", "часовой"),
                                           QT_TRANSLATE_NOOP("TSettingsForm", "суточный")};
const char* const MotionFixedEntries[5] = {QT_TRANSLATE_NOOP("TSettingsForm", "всегда выключен"),
                                           QT_TRANSLATE_NOOP("TSettingsForm", "всегда"),
                                           QT_TRANSLATE_NOOP("TSettingsForm", "только в интервале 1"),
                                           QT_TRANSLATE_NOOP("TSettingsForm", "только в интервале 2"),
                                           QT_TRANSLATE_NOOP("TSettingsForm", "в интервалах 1 и 2")};
static const char* const SimModeList[] = {QT_TRANSLATE_NOOP("TSettingsForm", "не использовать"),
                                          QT_TRANSLATE_NOOP("TSettingsForm", "домашняя сеть"),
                                          QT_TRANSLATE_NOOP("TSettingsForm", "роуминг"),
                                          QT_TRANSLATE_NOOP("TSettingsForm", "домашняя и роуминг")};
static const char* const PriorityList[] = {
    QT_TRANSLATE_NOOP("TSettingsForm", "не использовать"), QT_TRANSLATE_NOOP("TSettingsForm", "SIM1"),
    QT_TRANSLATE_NOOP("TSettingsForm", "SIM2"), QT_TRANSLATE_NOOP("TSettingsForm", "домашняя сеть")};
static const char* const BluetoothList[] = {QT_TRANSLATE_NOOP("TSettingsForm", "не использовать"),
                                            QT_TRANSLATE_NOOP("TSettingsForm", "Bluetooth (BLE) датчики")};
static const char* const CommandList[] = {
    QT_TRANSLATE_NOOP("TSettingsForm", "не использовать"),
    QT_TRANSLATE_NOOP("TSettingsForm", "очистить память после передачи данных"),
    QT_TRANSLATE_NOOP("TSettingsForm", "включить режим склад")};
static const char* const UseList[] = {QT_TRANSLATE_NOOP("TSettingsForm", "не использовать"),
                                      QT_TRANSLATE_NOOP("TSettingsForm", "использовать")};

#define LIST(l) l, int(sizeof l / sizeof *l)

const std::vector<GroupSpec> Groups = {
    {"sGroupBox1", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Служебное")},
    {"sGroupBox2", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Определение местоположения")},
    {"sGroupBox3", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Синхронизация с WEB")},
    {"VoltageGroup", 0, nullptr},
    {"DepassivationGroup", 0, nullptr},
    {"sGroupBox4", 1, QT_TRANSLATE_NOOP("TSettingsForm", "Интервал")},
    {"TemperatureGroup", 1, QT_TRANSLATE_NOOP("TSettingsForm", "Контроль температурного диапазона")},
    {"sGroupBox5", 2, QT_TRANSLATE_NOOP("TSettingsForm", "Датчик движения")},
    {"sGroupBox6", 2, QT_TRANSLATE_NOOP("TSettingsForm", "Отработка траектории в онлайн")},
    {"sGroupBox7", 2, QT_TRANSLATE_NOOP("TSettingsForm", "Интервал 1")},
    {"sGroupBox8", 2, QT_TRANSLATE_NOOP("TSettingsForm", "Интервал 2")},
    {"sGroupBox9", 2, QT_TRANSLATE_NOOP("TSettingsForm", "Режим по датчику движениия")},
    {"sGroupBox10", 3, QT_TRANSLATE_NOOP("TSettingsForm", "Сервер 1")},
    {"sGroupBox11", 3, QT_TRANSLATE_NOOP("TSettingsForm", "Сервер 2")},
    {"sGroupBox12", 3, QT_TRANSLATE_NOOP("TSettingsForm", "Телефоны")},
    {"sGroupBox13", 4, QT_TRANSLATE_NOOP("TSettingsForm", "SIM1")},
    {"sGroupBox14", 4, QT_TRANSLATE_NOOP("TSettingsForm", "SIM2")},
    {"sGroupBox15", 4, QT_TRANSLATE_NOOP("TSettingsForm", "Приоритет сим карт")},
    {"sGroupBox16", 5, QT_TRANSLATE_NOOP("TSettingsForm", "Настройки модуля")},
    {"sGroupBox17", 5, QT_TRANSLATE_NOOP("TSettingsForm", "Bluetooth (BLE) датчики")},
    {"sGroupBox18", 6, QT_TRANSLATE_NOOP("TSettingsForm", "Выполнить команду")},
};

using K = ControlKind;
const std::vector<ControlSpec> Controls = {
    {"sEdit3", "service.password", K::Masked, 0, "sGroupBox1",
     QT_TRANSLATE_NOOP("TSettingsForm", "Пароль для управления")},
    {"sSpinEdit18", "service.time_zone", K::Spin, 0, "sGroupBox1",
     QT_TRANSLATE_NOOP("TSettingsForm", "Часовой пояс"), -12, 12},
    {"sComboBox6", "service.led", K::List, 0, "sGroupBox1",
     QT_TRANSLATE_NOOP("TSettingsForm", "Светодиод индикации"), 0, 0, LIST(LedList)},
    {"sComboBox7", "location.method", K::List, 0, "sGroupBox2",
     QT_TRANSLATE_NOOP("TSettingsForm", "Определение местоположение"), 0, 0, LIST(LocationList)},
    {"SpinEdit7", "location.max_active_minutes", K::Spin, 0, "sGroupBox2",
     QT_TRANSLATE_NOOP("TSettingsForm", "Максимальное время активности, мин"), 1, 59},
    {"sComboBox12", "location.ephemeris", K::List, 0, "sGroupBox2",
     QT_TRANSLATE_NOOP("TSettingsForm", "Система подкачки эфемерид"), 0, 0, LIST(EphemerisList)},
    {"sComboBox4", "web_sync.settings", K::List, 0, "sGroupBox3",
     QT_TRANSLATE_NOOP("TSettingsForm", "Настройки"), 0, 0, LIST(FrequencyList)},
    {"sComboBox5", "web_sync.firmware", K::List, 0, "sGroupBox3",
     QT_TRANSLATE_NOOP("TSettingsForm", "ПО (прошивка)"), 0, 0, LIST(FrequencyList)},
    {"sComboBox9", "power.min_voltage_except_schedule", K::List, 0, "VoltageGroup",
     QT_TRANSLATE_NOOP("TSettingsForm", "Минимальное напряжение включения (кроме расписания)"), 0, 0,
     LIST(VoltageList)},
    {"sComboBox10", "power.min_voltage", K::List, 0, "VoltageGroup",
     QT_TRANSLATE_NOOP("TSettingsForm", "Минимальное напряжение включения"), 0, 0, LIST(VoltageList)},
    {"sSpinEdit10", "power.correction_or_depassivation", K::Spin, 0, "DepassivationGroup", nullptr, 1, 59,
     nullptr, 0, false, false, "sLabel20"},

    {"sComboBox24", "schedule.mode", K::List, 1, "sGroupBox4",
     QT_TRANSLATE_NOOP("TSettingsForm", "Режим выхода на связь"), 0, 0, LIST(ScheduleList)},
    // Every X hours or days: at least one. The hour is an hour of the day (see spinRange).
    {"sSpinEdit23", "schedule.period", K::Spin, 1, "sGroupBox4", nullptr, 1, 255, nullptr, 0, false, false,
     "sLabel19", "sLabel24"},
    {"sSpinEdit24", "schedule.hour", K::Spin, 1, "sGroupBox4", nullptr, 0, 23, nullptr, 0, false, false,
     "sLabel18", "sLabel25"},
    {"sSpinEdit20", "temperature.upper_limit", K::Spin, 1, "TemperatureGroup",
     QT_TRANSLATE_NOOP("TSettingsForm", "Верхняя граница диапазона"), -55, 125},
    {"sSpinEdit19", "temperature.lower_limit", K::Spin, 1, "TemperatureGroup",
     QT_TRANSLATE_NOOP("TSettingsForm", "Нижняя граница диапазона"), -55, 125},

    {"sComboBox3", "motion.mode", K::List, 2, "sGroupBox5",
     QT_TRANSLATE_NOOP("TSettingsForm", "Режим датчика движения"), 0, 0, LIST(MotionFixedEntries)},
    {"sSpinEdit2", "motion.sensitivity", K::Spin, 2, "sGroupBox5",
     QT_TRANSLATE_NOOP("TSettingsForm", "Чувствительность датчика движения"), 1, 10},
    {"sSpinEdit1", "motion.active_time", K::Spin, 2, "sGroupBox5",
     QT_TRANSLATE_NOOP("TSettingsForm", "Время активности при движении"), 0, 59},
    {"sSpinEdit3", "motion.stop_active_time", K::Spin, 2, "sGroupBox5",
     QT_TRANSLATE_NOOP("TSettingsForm", "Время активности при остановке"), 1, 65535},
    {"sSpinEdit21", "motion.start", K::Spin, 2, "sGroupBox5", QT_TRANSLATE_NOOP("TSettingsForm", "Старт"), 0,
     65535, nullptr, 0, false, false, "sLabel21"},
    {"sSpinEdit22", "motion.stop", K::Spin, 2, "sGroupBox5", QT_TRANSLATE_NOOP("TSettingsForm", "Стоп"), 0,
     65535, nullptr, 0, false, false, "sLabel22"},
    {"sSpinEdit11", "tracking.angle", K::Spin, 2, "sGroupBox6",
     QT_TRANSLATE_NOOP("TSettingsForm", "Отработка по углу"), 0, 255},
    {"sSpinEdit12", "tracking.speed", K::Spin, 2, "sGroupBox6",
     QT_TRANSLATE_NOOP("TSettingsForm", "Отработка по скорости"), 0, 255},
    {"sSpinEdit13", "tracking.time", K::Spin, 2, "sGroupBox6",
     QT_TRANSLATE_NOOP("TSettingsForm", "Отработка по времени"), 0, 65535},
    {"sSpinEdit14", "tracking.distance", K::Spin, 2, "sGroupBox6",
     QT_TRANSLATE_NOOP("TSettingsForm", "Отработка по расстоянию"), 0, 65535},
    {"SpinEdit2", "interval1.from_hours", K::Spin, 2, "sGroupBox7",
     QT_TRANSLATE_NOOP("TSettingsForm", "Интервал 1 с"), 0, 23},
    // SpinEdit5 (from, minutes) and sSpinEdit5 (to, hours) differ by one letter only.
    {"SpinEdit5", "interval1.from_minutes", K::Spin, 2, "sGroupBox7", ":", 0, 59, nullptr, 0, true},
    // sSpinEdit5 is the end hour of interval 1; SpinEdit5 above is its start minutes.
    {"sSpinEdit5", "interval1.to_hours", K::Spin, 2, "sGroupBox7", QT_TRANSLATE_NOOP("TSettingsForm", "до"),
     0, 23},
    {"sSpinEdit4", "interval1.to_minutes", K::Spin, 2, "sGroupBox7", ":", 0, 59, nullptr, 0, true},
    {"sSpinEdit7", "interval2.from_hours", K::Spin, 2, "sGroupBox8",
     QT_TRANSLATE_NOOP("TSettingsForm", "Интервал 2 с"), 0, 23},
    {"sSpinEdit6", "interval2.from_minutes", K::Spin, 2, "sGroupBox8", ":", 0, 59, nullptr, 0, true},
    {"sSpinEdit9", "interval2.to_hours", K::Spin, 2, "sGroupBox8", QT_TRANSLATE_NOOP("TSettingsForm", "до"),
     0, 23},
    {"sSpinEdit8", "interval2.to_minutes", K::Spin, 2, "sGroupBox8", ":", 0, 59, nullptr, 0, true},
    {"sSpinEdit16", "motion.intermediate_points", K::Spin, 2, "sGroupBox9",
     QT_TRANSLATE_NOOP("TSettingsForm", "Промежуточные точки каждые Х минут"), 0, 65535},

    {"sEdit4", "server1.host", K::Text, 3, "sGroupBox10", QT_TRANSLATE_NOOP("TSettingsForm", "DNS/IP")},
    {"sEdit5", "server1.port", K::Digits, 3, "sGroupBox10", QT_TRANSLATE_NOOP("TSettingsForm", "Порт")},
    {"sComboBox19", "server1.in_use", K::List, 3, "sGroupBox10",
     QT_TRANSLATE_NOOP("TSettingsForm", "Передача данных"), 0, 0, LIST(UseList), false, true},
    {"sEdit9", "server2.host", K::Text, 3, "sGroupBox11", QT_TRANSLATE_NOOP("TSettingsForm", "DNS/IP")},
    {"sEdit10", "server2.port", K::Digits, 3, "sGroupBox11", QT_TRANSLATE_NOOP("TSettingsForm", "Порт")},
    {"sComboBox20", "server2.in_use", K::List, 3, "sGroupBox11",
     QT_TRANSLATE_NOOP("TSettingsForm", "Передача данных"), 0, 0, LIST(UseList), false, true},
    // sEdit6 is phone 1; Edit6 (one letter shorter) is SIM2's APN.
    {"sEdit6", "phone1.number", K::Text, 3, "sGroupBox12",
     QT_TRANSLATE_NOOP("TSettingsForm", "Телефонный номер 1")},
    {"sEdit7", "phone2.number", K::Text, 3, "sGroupBox12",
     QT_TRANSLATE_NOOP("TSettingsForm", "Телефонный номер 2")},
    {"sEdit8", "phone3.number", K::Text, 3, "sGroupBox12",
     QT_TRANSLATE_NOOP("TSettingsForm", "Телефонный номер 3")},
    {"sComboBox21", "phone1.in_use", K::List, 3, "sGroupBox12",
     QT_TRANSLATE_NOOP("TSettingsForm", "Передача данных"), 0, 0, LIST(UseList), false, true},
    {"sComboBox22", "phone2.in_use", K::List, 3, "sGroupBox12",
     QT_TRANSLATE_NOOP("TSettingsForm", "Передача данных"), 0, 0, LIST(UseList), false, true},
    {"sComboBox23", "phone3.in_use", K::List, 3, "sGroupBox12",
     QT_TRANSLATE_NOOP("TSettingsForm", "Передача данных"), 0, 0, LIST(UseList), false, true},

    {"sComboBox13", "sim1.mode", K::List, 4, "sGroupBox13", QT_TRANSLATE_NOOP("TSettingsForm", "Режим"), 0, 0,
     LIST(SimModeList)},
    {"Edit1", "sim1.apn", K::Text, 4, "sGroupBox13", QT_TRANSLATE_NOOP("TSettingsForm", "APN оператора")},
    {"Edit2", "sim1.apn_login", K::Text, 4, "sGroupBox13", QT_TRANSLATE_NOOP("TSettingsForm", "APN логин")},
    {"Edit3", "sim1.apn_password", K::Text, 4, "sGroupBox13",
     QT_TRANSLATE_NOOP("TSettingsForm", "APN пароль")},
    {"Edit4", "sim1.pin", K::Digits, 4, "sGroupBox13", QT_TRANSLATE_NOOP("TSettingsForm", "PIN код")},
    {"Edit5", "sim1.ussd_balance", K::Text, 4, "sGroupBox13",
     QT_TRANSLATE_NOOP("TSettingsForm", "USSD запрос баланса")},
    {"sComboBox1", "sim1.balance_frequency", K::List, 4, "sGroupBox13",
     QT_TRANSLATE_NOOP("TSettingsForm", "Частота запроса баланса"), 0, 0, LIST(FrequencyList)},
    {"sEdit1", "sim1.ussd_reserve", K::Text, 4, "sGroupBox13",
     QT_TRANSLATE_NOOP("TSettingsForm", "USSD резервного канала")},
    {"sComboBox14", "sim1.apn_auto", K::List, 4, "sGroupBox13",
     QT_TRANSLATE_NOOP("TSettingsForm", "Автонастройка APN"), 0, 0, LIST(UseList), false, true},
    {"sComboBox15", "sim2.mode", K::List, 4, "sGroupBox14", QT_TRANSLATE_NOOP("TSettingsForm", "Режим"), 0, 0,
     LIST(SimModeList)},
    // Edit6 is SIM2's APN; sEdit6 (one letter longer) is phone 1.
    {"Edit6", "sim2.apn", K::Text, 4, "sGroupBox14", QT_TRANSLATE_NOOP("TSettingsForm", "APN оператора")},
    {"Edit7", "sim2.apn_login", K::Text, 4, "sGroupBox14", QT_TRANSLATE_NOOP("TSettingsForm", "APN логин")},
    {"Edit8", "sim2.apn_password", K::Text, 4, "sGroupBox14",
     QT_TRANSLATE_NOOP("TSettingsForm", "APN пароль")},
    {"Edit9", "sim2.pin", K::Digits, 4, "sGroupBox14", QT_TRANSLATE_NOOP("TSettingsForm", "PIN код")},
    {"Edit10", "sim2.ussd_balance", K::Text, 4, "sGroupBox14",
     QT_TRANSLATE_NOOP("TSettingsForm", "USSD запрос баланса")},
    {"sComboBox2", "sim2.balance_frequency", K::List, 4, "sGroupBox14",
     QT_TRANSLATE_NOOP("TSettingsForm", "Частота запроса баланса"), 0, 0, LIST(FrequencyList)},
    {"sEdit2", "sim2.ussd_reserve", K::Text, 4, "sGroupBox14",
     QT_TRANSLATE_NOOP("TSettingsForm", "USSD резервного канала")},
    {"sComboBox16", "sim2.apn_auto", K::List, 4, "sGroupBox14",
     QT_TRANSLATE_NOOP("TSettingsForm", "Автонастройка APN"), 0, 0, LIST(UseList), false, true},
    {"sComboBox11", "sim.priority", K::List, 4, "sGroupBox15", nullptr, 0, 0, LIST(PriorityList)},

    {"sComboBox8", "ble.module_mode", K::List, 5, "sGroupBox16",
     QT_TRANSLATE_NOOP("TSettingsForm", "Режим работы модуля BlueTooth"), 0, 0, LIST(BluetoothList)},
    {"sComboBox17", "ble.address_as_id", K::List, 5, "sGroupBox16",
     QT_TRANSLATE_NOOP("TSettingsForm", "Адрес BLE как идентификатор "), 0, 0, LIST(UseList), false, true},
    {"Edit11", "ble.own_address", K::Text, 5, "sGroupBox16", QT_TRANSLATE_NOOP("TSettingsForm", "Адрес BLE "),
     0, 0, nullptr, 0, false, true},
    {"Edit12", "ble.sensor1_mac", K::Text, 5, "sGroupBox17",
     QT_TRANSLATE_NOOP("TSettingsForm", "MAC адрес1")},
    {"Edit13", "ble.sensor2_mac", K::Text, 5, "sGroupBox17",
     QT_TRANSLATE_NOOP("TSettingsForm", "MAC адрес 2")},

    {"sComboBox18", "command.run", K::List, 6, "sGroupBox18",
     QT_TRANSLATE_NOOP("TSettingsForm", "Выбор команды"), 0, 0, LIST(CommandList)},
    {"sCheckBox9", "command.warehouse_mode", K::Check, 6, "sGroupBox18",
     QT_TRANSLATE_NOOP("TSettingsForm", "Режим склад "), 0, 1, nullptr, 0, false, true},
    {"sCheckBox1", "command.clear_memory", K::Check, 6, "sGroupBox18",
     QT_TRANSLATE_NOOP("TSettingsForm", "Очистить память после передачи данных"), 0, 1, nullptr, 0, false,
     true},
};

#undef LIST

const ControlSpec* control(const QString& name) {
    for (const ControlSpec& c : Controls)
        if (name == QLatin1String(c.name)) return &c;
    return nullptr;
}

const ControlSpec* controlByKey(const QString& key) {
    for (const ControlSpec& c : Controls)
        if (key == QLatin1String(c.key)) return &c;
    return nullptr;
}

int textLimit(const ControlSpec& c) {
    static const QHash<QString, int> widths = {{"sEdit3", field::PasswordWidth},
                                               {"sEdit4", field::HostWidth},
                                               {"sEdit9", field::HostWidth},
                                               {"sEdit6", field::PhoneWidth},
                                               {"sEdit7", field::PhoneWidth},
                                               {"sEdit8", field::PhoneWidth},
                                               {"Edit1", field::ApnWidth},
                                               {"Edit6", field::ApnWidth},
                                               {"Edit2", field::ShortTextWidth},
                                               {"Edit3", field::ShortTextWidth},
                                               {"Edit5", field::ShortTextWidth},
                                               {"sEdit1", field::ShortTextWidth},
                                               {"Edit7", field::ShortTextWidth},
                                               {"Edit8", field::ShortTextWidth},
                                               {"Edit10", field::ShortTextWidth},
                                               {"sEdit2", field::ShortTextWidth},
                                               {"Edit12", 13},
                                               {"Edit13", 13},
                                               {"Edit11", 18}};
    const int width = widths.value(QLatin1String(c.name));
    return width ? width - 1 : 0;
}

} // namespace editor

int FeatureClass(const SettingsRecord& r, uint16_t v) {
    if (v < firmware::FeatureClass0From) return 1;
    if (v < firmware::RecordClassFrom) return 0;
    return (r.u16(field::MotionStart) == 0 && r.u16(field::MotionStop) == 0) ? 2 : 3;
}

int motionListRows(int featureClass) {
    return featureClass == 3 ? 7 : (featureClass == 2 ? 6 : 5);
}

bool classShowsGroup(const char* groupName, int featureClass) {
    const QLatin1String group(groupName);
    if (group == QLatin1String("VoltageGroup") || group == QLatin1String("DepassivationGroup"))
        return featureClass == 3;
    if (group == QLatin1String("TemperatureGroup")) return featureClass >= 2;
    return true;
}

bool classShowsControl(const ControlSpec& c, int featureClass) {
    const QLatin1String name(c.name);
    if (name == QLatin1String("sSpinEdit21") || name == QLatin1String("sSpinEdit22"))
        return featureClass == 3;
    return true;
}

bool classShows(const ControlSpec& c, int featureClass) {
    return classShowsGroup(c.group, featureClass) && classShowsControl(c, featureClass);
}

bool versionEnables(const ControlSpec& c, uint16_t v) {
    const QLatin1String name(c.name);
    for (const char* bound : {"sSpinEdit19", "sSpinEdit20"})
        if (name == QLatin1String(bound)) return v > firmware::FullSettingsAbove;
    for (const char* bound : {"sCheckBox9", "sCheckBox1", "sComboBox17", "sComboBox8", "sComboBox9",
                              "sComboBox10", "sSpinEdit21", "sSpinEdit22"})
        if (name == QLatin1String(bound)) return v > firmware::NewestControlsAbove;
    return true;
}

QStringList motionClassEntries(int featureClass, bool english) {
    QStringList entries;
    if (featureClass >= 2) entries << (english ? QStringLiteral("online") : QStringLiteral("онлайн"));
    if (featureClass == 3)
        entries << (english ? QStringLiteral("online with accumulation")
                            : QStringLiteral("онлайн с накоплением"));
    return entries;
}

QString classCaption(const char* labelName, int featureClass, bool english) {
    const bool newer = featureClass >= 2;
    const QLatin1String name(labelName);
    if (name == QLatin1String("sLabel20"))
        return newer ? (english ? QStringLiteral("Depassivation every interval")
                                : QStringLiteral("Депассивация каждый интервал"))
                     : (english ? QStringLiteral("Temperature sensor correction, degrees")
                                : QStringLiteral("Коррекция термодатчика, градусы"));
    if (name == QLatin1String("sLabel19")) {
        if (newer)
            return english ? QStringLiteral("hourly mode: every X hours")
                           : QStringLiteral("режим часовой: каждые Х часов");
        return english ? QStringLiteral("Every X minutes/hours/days")
                       : QStringLiteral("Каждые Х минут/часов/суток");
    }
    if (name == QLatin1String("sLabel18")) {
        if (newer)
            return english ? QStringLiteral("hourly mode: offset relative to the beginning of the day")
                           : QStringLiteral("режим часовой: смещение относительно начала суток");
        return english ? QStringLiteral("on X seconds/minuyes/hours")
                       : QStringLiteral("В Х секунд/минут/часов");
    }
    if (!newer) return {};
    if (name == QLatin1String("sLabel24"))
        return english ? QStringLiteral("daily mode: every X days")
                       : QStringLiteral("режим суточный: каждые Х суток");
    if (name == QLatin1String("sLabel25"))
        return english ? QStringLiteral("daily mode: in X hours")
                       : QStringLiteral("режим суточный: в Х часов");
    return {};
}

namespace {

struct Filler {
    EditorValues& v;
    int featureClass;
    void text(const char* name, const QString& t) { v.texts.insert(QLatin1String(name), t); }
    // `held` is what `kept` notes when the value cannot be shown.
    void spin(const char* name, int value, std::optional<int> held = std::nullopt) {
        const NumberRange range = spinRange(*editor::control(QLatin1String(name)), v, featureClass);
        const int shown = std::clamp(value, range.minimum, range.maximum);
        v.numbers.insert(QLatin1String(name), shown);
        if (shown != value) v.kept.insert(QLatin1String(name), held.value_or(value));
    }
    void list(const char* name, int code, int entries = -1, std::optional<int> held = std::nullopt) {
        if (entries < 0) entries = editor::control(QLatin1String(name))->entryCount;
        const bool listed = code >= 0 && code < entries;
        v.numbers.insert(QLatin1String(name), listed ? code : -1);
        if (!listed) v.kept.insert(QLatin1String(name), held.value_or(code));
    }
    void check(const char* name, bool on) { v.numbers.insert(QLatin1String(name), on ? 1 : 0); }
};

} // namespace

EditorValues editorValuesFromRecord(const SettingsRecord& r, int featureClass) {
    using namespace field;
    EditorValues v;
    Filler f{v, featureClass};

    f.text("sEdit3", r.text(ControlPassword, PasswordWidth));
    f.spin("sSpinEdit18", r.s8(TimeZone));
    f.list("sComboBox6", r.u8(LedIndication));
    f.list("sComboBox7", r.u8(LocationMethod));
    f.spin("SpinEdit7", r.u8(MaxActiveMinutes));
    f.list("sComboBox12", r.bits(Ephemeris));
    f.list("sComboBox4", r.u8(WebSyncSettings));
    f.list("sComboBox5", r.u8(WebSyncFirmware));
    f.list("sComboBox9", r.bits(MinVoltageExceptSchedule));
    f.list("sComboBox10", r.bits(MinVoltage));
    f.spin("sSpinEdit10", r.s8(CorrectionOrDepassivation));

    const int mode = r.u8(ScheduleMode);
    const int schedule = mode >= 2 ? mode - 2 : 0;
    f.list("sComboBox24", schedule, -1, mode);
    f.spin("sSpinEdit23", r.u8(SchedulePeriod));
    const int hour = r.u8(ScheduleHour);
    if (v.number("sComboBox24") == 1) {
        f.spin("sSpinEdit24", dailyHourShown(hour, r.s8(TimeZone)), hour);
        // A stored hour past 23 is no hour of the day, whatever the shift makes of it.
        if (hour > 23) v.kept.insert(QStringLiteral("sSpinEdit24"), hour);
    } else {
        f.spin("sSpinEdit24", hour);
    }
    f.spin("sSpinEdit20", r.s8(TempUpperLimit));
    f.spin("sSpinEdit19", r.s8(TempLowerLimit));

    v.motionEntries = 5 + int(motionClassEntries(featureClass, false).size());
    f.list("sComboBox3", r.u8(MotionMode), v.motionEntries);
    f.spin("sSpinEdit2", r.u8(MotionSensitivity));
    f.spin("sSpinEdit1", r.u8(MotionActiveTime));
    f.spin("sSpinEdit3", r.u16(StopActiveTime));
    f.spin("sSpinEdit21", r.u16(MotionStart));
    f.spin("sSpinEdit22", r.u16(MotionStop));
    f.spin("sSpinEdit11", r.u8(TrackAngle));
    f.spin("sSpinEdit12", r.u8(TrackSpeed));
    f.spin("sSpinEdit13", r.u16(TrackTime));
    f.spin("sSpinEdit14", r.u16(TrackDistance));
    const auto interval = [&](const char* hours, const char* minutes, int offset) {
        f.spin(hours, r.u16(offset) / 60);
        f.spin(minutes, r.u16(offset) % 60);
    };
    interval("SpinEdit2", "SpinEdit5", Interval1From);
    interval("sSpinEdit5", "sSpinEdit4", Interval1To);
    interval("sSpinEdit7", "sSpinEdit6", Interval2From);
    interval("sSpinEdit9", "sSpinEdit8", Interval2To);
    f.spin("sSpinEdit16", r.u16(IntermediatePoints));

    f.text("sEdit4", r.text(Server1Host, HostWidth));
    f.text("sEdit5", r.portText(Server1Port));
    f.text("sEdit9", r.text(Server2Host, HostWidth));
    f.text("sEdit10", r.portText(Server2Port));
    f.text("sEdit6", r.text(Phone1, PhoneWidth));
    f.text("sEdit7", r.text(Phone2, PhoneWidth));
    f.text("sEdit8", r.text(Phone3, PhoneWidth));

    const auto sim = [&](Bits mode, int apn, int login, int password, int pin, int balance, int frequency,
                         int reserve, const char* modeList, const char* apnEdit, const char* loginEdit,
                         const char* passwordEdit, const char* pinEdit, const char* balanceEdit,
                         const char* frequencyList, const char* reserveEdit) {
        f.list(modeList, r.bits(mode));
        f.text(apnEdit, r.text(apn, ApnWidth));
        f.text(loginEdit, r.text(login, ShortTextWidth));
        f.text(passwordEdit, r.text(password, ShortTextWidth));
        f.text(pinEdit, r.pinText(pin));
        f.text(balanceEdit, r.text(balance, ShortTextWidth));
        f.list(frequencyList, r.u8(frequency));
        f.text(reserveEdit, r.text(reserve, ShortTextWidth));
    };
    sim(Sim1Mode, Sim1Apn, Sim1ApnLogin, Sim1ApnPassword, Sim1Pin, Sim1UssdBalance, Sim1BalanceFrequency,
        Sim1UssdReserve, "sComboBox13", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "sComboBox1", "sEdit1");
    sim(Sim2Mode, Sim2Apn, Sim2ApnLogin, Sim2ApnPassword, Sim2Pin, Sim2UssdBalance, Sim2BalanceFrequency,
        Sim2UssdReserve, "sComboBox15", "Edit6", "Edit7", "Edit8", "Edit9", "Edit10", "sComboBox2", "sEdit2");
    f.list("sComboBox11", r.bits(SimPriority));

    f.list("sComboBox8", r.bits(BleModuleMode));
    f.text("Edit12", r.addressPlainText(BleSensor1Mac));
    f.text("Edit13", r.addressPlainText(BleSensor2Mac));

    // Hidden controls.
    f.list("sComboBox19", !r.textEmpty(Server1Host) && r.u16(Server1Port) != 0);
    f.list("sComboBox20", !r.textEmpty(Server2Host) && r.u16(Server2Port) != 0);
    f.list("sComboBox21", !r.textEmpty(Phone1));
    f.list("sComboBox22", !r.textEmpty(Phone2));
    f.list("sComboBox23", !r.textEmpty(Phone3));
    f.list("sComboBox14", !r.textEmpty(Sim1Apn));
    f.list("sComboBox16", !r.textEmpty(Sim2Apn));
    f.list("sComboBox17", r.bits(BleAddressAsId));
    f.text("Edit11", r.addressColonText(BleOwnAddress));
    f.check("sCheckBox9", r.bits(WarehouseMode) == 1);
    f.check("sCheckBox1", r.bits(ClearMemory) == 1);

    f.list("sComboBox18", 0);
    return v;
}

QSet<QString> editedControls(const EditorValues& values, const EditorValues& loaded,
                             const QSet<QString>& entered) {
    QSet<QString> edited = entered;
    for (const ControlSpec& c : editor::Controls) {
        const QString name = QLatin1String(c.name);
        if (values.texts.value(name) != loaded.texts.value(name) ||
            values.numbers.value(name, -1) != loaded.numbers.value(name, -1))
            edited.insert(name);
    }
    return edited;
}

QStringList writtenAlong(const QString& name) {
    if (name == QLatin1String("sComboBox24")) return {QStringLiteral("sSpinEdit24")};
    return {};
}

bool scheduleHourWritten(const EditorValues& values, const EditorValues& loaded,
                         const QSet<QString>& edited) {
    const auto changed = [&](const char* name) { return edited.contains(QLatin1String(name)); };
    if (changed("sSpinEdit24") || changed("sComboBox24")) return true;
    return values.number("sComboBox24") == 1 && changed("sSpinEdit18") &&
           !loaded.kept.contains(QStringLiteral("sSpinEdit24"));
}

void writeEditorValues(const EditorValues& v, const EditorValues& loaded, SettingsRecord& r,
                       const QSet<QString>& entered) {
    using namespace field;
    const QSet<QString> edited = editedControls(v, loaded, entered);
    const auto changed = [&](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (edited.contains(QLatin1String(name))) return true;
        return false;
    };
    const auto n = [&](const char* name) { return v.number(name); };
    const auto t = [&](const char* name) { return v.text(name); };
    // An edited text equal to the one the record shows goes back byte for byte: the store rule
    // would trim blanks and cut a text filling its field.
    const auto text = [&](int offset, int width, const char* name) {
        if (changed({name}) && t(name) != r.text(offset, width)) r.setText(offset, width, t(name));
    };
    const auto u8 = [&](int offset, const char* name) {
        if (changed({name})) r.setU8(offset, n(name));
    };
    const auto u16 = [&](int offset, const char* name) {
        if (changed({name})) r.setU16(offset, n(name));
    };
    const auto bits = [&](Bits b, const char* name) {
        if (changed({name})) r.setBits(b, n(name));
    };
    const auto numberText = [&](int offset, const char* name) {
        if (changed({name})) r.setNumberFromText(offset, t(name));
    };

    // 1. Telephones, then whether each is used.
    for (const auto& [number, used, name] :
         {std::tuple{Phone1, Phone1Used, "sEdit6"}, std::tuple{Phone2, Phone2Used, "sEdit7"},
          std::tuple{Phone3, Phone3Used, "sEdit8"}}) {
        text(number, PhoneWidth, name);
        if (changed({name})) r.setU8(used, !r.textEmpty(number));
    }
    // 2. Servers and their in-use bits.
    for (const auto& [host, port, inUse, hostEdit, portEdit] :
         {std::tuple{Server1Host, Server1Port, Server1InUse, "sEdit4", "sEdit5"},
          std::tuple{Server2Host, Server2Port, Server2InUse, "sEdit9", "sEdit10"}}) {
        text(host, HostWidth, hostEdit);
        numberText(port, portEdit);
        if (changed({hostEdit, portEdit})) r.setBits(inUse, !r.textEmpty(host) && r.u16(port) != 0);
    }
    // 3. Ephemeris.
    bits(Ephemeris, "sComboBox12");
    // 4, 5.
    text(ControlPassword, PasswordWidth, "sEdit3");
    u8(LocationMethod, "sComboBox7");
    // 6. Schedule. The daily hour is shown in the time zone of the record, and goes back by the
    // zone the record will hold: a time zone changed in the same edit must not shift the hour
    // asked for.
    if (changed({"sComboBox24"})) r.setU8(ScheduleMode, n("sComboBox24") + 2);
    u8(SchedulePeriod, "sSpinEdit23");
    if (scheduleHourWritten(v, loaded, edited)) {
        const int zone = changed({"sSpinEdit18"}) ? n("sSpinEdit18") : r.s8(TimeZone);
        r.setU8(ScheduleHour,
                n("sComboBox24") == 1 ? dailyHourStored(n("sSpinEdit24"), zone) : n("sSpinEdit24"));
    }
    // 7.
    u8(MaxActiveMinutes, "SpinEdit7");
    // 8. SIM modes.
    bits(Sim1Mode, "sComboBox13");
    bits(Sim2Mode, "sComboBox15");
    // 9. SIM texts.
    text(Sim1Apn, ApnWidth, "Edit1");
    text(Sim1ApnLogin, ShortTextWidth, "Edit2");
    text(Sim1ApnPassword, ShortTextWidth, "Edit3");
    numberText(Sim1Pin, "Edit4");
    text(Sim1UssdBalance, ShortTextWidth, "Edit5");
    text(Sim2Apn, ApnWidth, "Edit6");
    text(Sim2ApnLogin, ShortTextWidth, "Edit7");
    text(Sim2ApnPassword, ShortTextWidth, "Edit8");
    numberText(Sim2Pin, "Edit9");
    text(Sim2UssdBalance, ShortTextWidth, "Edit10");
    // 10. APN given.
    if (changed({"Edit1"})) r.setBits(Sim1ApnGiven, !r.textEmpty(Sim1Apn));
    if (changed({"Edit6"})) r.setBits(Sim2ApnGiven, !r.textEmpty(Sim2Apn));
    // 11.
    u8(Sim1BalanceFrequency, "sComboBox1");
    u8(Sim2BalanceFrequency, "sComboBox2");
    text(Sim1UssdReserve, ShortTextWidth, "sEdit1");
    text(Sim2UssdReserve, ShortTextWidth, "sEdit2");
    // 12.
    u8(TimeZone, "sSpinEdit18");
    u8(CorrectionOrDepassivation, "sSpinEdit10");
    u8(WebSyncSettings, "sComboBox4");
    u8(WebSyncFirmware, "sComboBox5");
    u8(LedIndication, "sComboBox6");
    // 13. Power, Bluetooth, the clear-memory command, the address as identifier.
    bits(MinVoltageExceptSchedule, "sComboBox9");
    bits(MinVoltage, "sComboBox10");
    bits(BleModuleMode, "sComboBox8");
    r.setBits(ClearMemory, n("sComboBox18") == 1);
    bits(BleAddressAsId, "sComboBox17");
    // 14. Motion sensor, intervals, tracking, temperature range. A time of day takes the part of
    // it that was not changed from the record.
    u8(MotionMode, "sComboBox3");
    u8(MotionSensitivity, "sSpinEdit2");
    u8(MotionActiveTime, "sSpinEdit1");
    u16(StopActiveTime, "sSpinEdit3");
    for (const auto& [offset, hours, minutes] : {std::tuple{Interval1From, "SpinEdit2", "SpinEdit5"},
                                                 std::tuple{Interval1To, "sSpinEdit5", "sSpinEdit4"},
                                                 std::tuple{Interval2From, "sSpinEdit7", "sSpinEdit6"},
                                                 std::tuple{Interval2To, "sSpinEdit9", "sSpinEdit8"}}) {
        if (!changed({hours, minutes})) continue;
        const int h = changed({hours}) ? n(hours) : r.u16(offset) / 60;
        const int m = changed({minutes}) ? n(minutes) : r.u16(offset) % 60;
        r.setU16(offset, h * 60 + m);
    }
    u8(TrackAngle, "sSpinEdit11");
    u8(TrackSpeed, "sSpinEdit12");
    u16(TrackTime, "sSpinEdit13");
    u16(TrackDistance, "sSpinEdit14");
    u16(IntermediatePoints, "sSpinEdit16");
    u8(TempLowerLimit, "sSpinEdit19");
    u8(TempUpperLimit, "sSpinEdit20");
    u16(MotionStart, "sSpinEdit21");
    u16(MotionStop, "sSpinEdit22");
    // 15. Warehouse: only from state 0, and only by the command; then SIM priority.
    if (r.bits(WarehouseMode) == 0 && n("sComboBox18") == 2) r.setBits(WarehouseMode, 1);
    bits(SimPriority, "sComboBox11");
    // 16. Sensor addresses: an untouched text leaves the address as it is, an emptied one clears
    // it (the tracker takes a first byte of 0 as no sensor), others are stored from twelve digits.
    for (const auto& [offset, name] :
         {std::pair{BleSensor1Mac, "Edit12"}, std::pair{BleSensor2Mac, "Edit13"}}) {
        const QString address = t(name);
        if (!changed({name}) || address == r.addressPlainText(offset)) continue;
        if (address.trimmed().isEmpty())
            std::fill_n(r.data() + offset, 6, uint8_t(0));
        else
            r.setAddressFromText(offset, address.trimmed());
    }
}
