<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>FileError</name>
    <message>
        <source>Не удалось записать или прочитать файл «%1».
%2</source>
        <translation>Cannot write or read the file &quot;%1&quot;.
%2</translation>
    </message>
</context>
<context>
    <name>TAboutDlg</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Конфигуратор GSM/GNSS-трекера Norvel</source>
        <translation>Configurator for the Norvel GSM/GNSS tracker</translation>
    </message>
    <message>
        <source>Версия:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Лицензия:</source>
        <translation>License:</translation>
    </message>
    <message>
        <source>GNU GPL версии 3 или любой более поздней (GPL-3.0-or-later)</source>
        <translation>GNU GPL, version 3 or any later version (GPL-3.0-or-later)</translation>
    </message>
    <message>
        <source>Файл настроек:</source>
        <translation>Settings file:</translation>
    </message>
    <message>
        <source>Это свободная программа; она распространяется без каких-либо гарантий.</source>
        <translation>This is free software; it comes with no warranty.</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TArchive</name>
    <message>
        <source>Архив — IMEI %1</source>
        <translation>Archive — IMEI %1</translation>
    </message>
    <message>
        <source>Отчёт…</source>
        <translation>Report…</translation>
    </message>
    <message>
        <source>Архив</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>Записать в файл</source>
        <translation>Save to file</translation>
    </message>
    <message>
        <source>Файлы CSV (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Записать показанные строки</source>
        <translation>Save shown rows to file</translation>
    </message>
    <message>
        <source>Эта загрузка</source>
        <translation>This download</translation>
    </message>
    <message>
        <source>Записи в таблице: эта загрузка или всё, что история хранит об этом трекере</source>
        <translation>Records in the table: this download, or all that the history holds of this tracker</translation>
    </message>
    <message>
        <source>Вся история трекера</source>
        <translation>The tracker&apos;s whole history</translation>
    </message>
    <message>
        <source>Читается вся история…</source>
        <translation>Reading the whole history…</translation>
    </message>
    <message>
        <source>Вся история не прочитана: %1</source>
        <translation>The whole history could not be read: %1</translation>
    </message>
    <message>
        <source>Записи</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>Таблица</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Показано записей: %1 из %2</source>
        <translation>Records shown: %1 of %2</translation>
    </message>
    <message>
        <source>Остановлено на блоке %1: трекер не ответил</source>
        <translation>Stopped at block %1: the tracker did not answer</translation>
    </message>
    <message>
        <source>Отменено на блоке %1</source>
        <translation>Cancelled at block %1</translation>
    </message>
    <message>
        <source>Столбцы SIM2: по файлу %1</source>
        <translation>SIM2 columns: from %1</translation>
    </message>
    <message>
        <source>Столбцы SIM2: по настройкам, прочитанным ранее</source>
        <translation>SIM2 columns: from the record read earlier</translation>
    </message>
    <message>
        <source>Столбцы SIM2: по настройкам трекера</source>
        <translation>SIM2 columns: from the tracker&apos;s settings record</translation>
    </message>
    <message>
        <source>Столбцы SIM2: настройки трекера не прочитаны; по настройкам прежнего подключения</source>
        <translation>SIM2 columns: the tracker&apos;s settings record could not be read; from the record of an earlier connection</translation>
    </message>
    <message>
        <source>Столбцы SIM2: пусты, настройки трекера не прочитаны</source>
        <translation>SIM2 columns: empty, the tracker&apos;s settings record could not be read</translation>
    </message>
    <message>
        <source>Графики</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>Трек</source>
        <translation>Track</translation>
    </message>
    <message>
        <source>Записать трек в GPX</source>
        <translation>Save the track as GPX</translation>
    </message>
    <message>
        <source>Записать трек в KML</source>
        <translation>Save the track as KML</translation>
    </message>
    <message>
        <source>Записать трек в GeoJSON</source>
        <translation>Save the track as GeoJSON</translation>
    </message>
    <message>
        <source>Файлы GPX (*.gpx)</source>
        <translation>GPX files (*.gpx)</translation>
    </message>
    <message>
        <source>Файлы KML (*.kml)</source>
        <translation>KML files (*.kml)</translation>
    </message>
    <message>
        <source>Файлы GeoJSON (*.geojson)</source>
        <translation>GeoJSON files (*.geojson)</translation>
    </message>
    <message>
        <source>Трек записан: точек %1, записей без координат пропущено: %2</source>
        <translation>Track saved: %1 points; %2 records without a position were left out</translation>
    </message>
    <message>
        <source>&amp;Таблица</source>
        <translation>T&amp;able</translation>
    </message>
    <message>
        <source>&amp;Графики</source>
        <translation>&amp;Charts</translation>
    </message>
    <message>
        <source>Тр&amp;ек</source>
        <translation>Trac&amp;k</translation>
    </message>
    <message>
        <source>&amp;Записать</source>
        <translation>E&amp;xport</translation>
    </message>
    <message>
        <source>Таблица записей</source>
        <translation>Table of records</translation>
    </message>
    <message>
        <source>Заголовки столбцов</source>
        <translation>Column titles</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>ID устройства скопирован</source>
        <translation>Device ID copied</translation>
    </message>
    <message>
        <source>ID устройства не скопирован: буфер обмена занят</source>
        <translation>Device ID not copied: the clipboard is busy</translation>
    </message>
    <message>
        <source>км/ч</source>
        <translation>km/h</translation>
    </message>
    <message>
        <source>м</source>
        <translation>m</translation>
    </message>
    <message>
        <source>Последние данные: %1</source>
        <translation>Last seen: %1</translation>
    </message>
    <message>
        <source>Отчёт…</source>
        <translation>Report…</translation>
    </message>
    <message>
        <source>Конфигуратор Norvel v160921</source>
        <translation>Norvel configurator v160921</translation>
    </message>
    <message>
        <source>%1 — воспроизведение %2</source>
        <translation>%1 — replay of %2</translation>
    </message>
    <message>
        <source>%1 — IMEI %2</source>
        <translation>%1 — IMEI %2</translation>
    </message>
    <message>
        <source>ID %1, IMEI %2</source>
        <translation>ID %1, IMEI %2</translation>
    </message>
    <message>
        <source>Трекер на %1</source>
        <translation>Tracker on %1</translation>
    </message>
    <message>
        <source>Подключённый трекер</source>
        <translation>Connected tracker</translation>
    </message>
    <message>
        <source>Подключение устройства по USB</source>
        <translation>Device connection over USB</translation>
    </message>
    <message>
        <source>Состояние кнопки на устройстве</source>
        <translation>State of the device&apos;s button</translation>
    </message>
    <message>
        <source>Событие - интервал</source>
        <translation>Event - interval</translation>
    </message>
    <message>
        <source>Датчик неактивен</source>
        <translation>Sensor inactive</translation>
    </message>
    <message>
        <source>Переключение языка на Английский</source>
        <translation>Switch the language to Russian</translation>
    </message>
    <message>
        <source>Change language</source>
        <translation>Change language</translation>
    </message>
    <message>
        <source>Версия ПО</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>ID устройства</source>
        <translation>Device ID</translation>
    </message>
    <message>
        <source>Идентификатор устройства на сервере</source>
        <translation>Device identifier on the server</translation>
    </message>
    <message>
        <source>IMEI (BLE) </source>
        <translation>IMEI (BLE) </translation>
    </message>
    <message>
        <source>Двойной клик для копирования</source>
        <translation>Double-click to copy</translation>
    </message>
    <message>
        <source>Батарея</source>
        <translation>Battery</translation>
    </message>
    <message>
        <source>Напряжение батареи устройства</source>
        <translation>Battery voltage of the device</translation>
    </message>
    <message>
        <source>Время и дата</source>
        <translation>Time and date</translation>
    </message>
    <message>
        <source>Время в устройстве</source>
        <translation>Time in the device</translation>
    </message>
    <message>
        <source>Просыпается</source>
        <translation>Wakes up</translation>
    </message>
    <message>
        <source>Время сеанса связи</source>
        <translation>Time of the communication session</translation>
    </message>
    <message>
        <source>Температура</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Температура устройства, °C</source>
        <translation>Device temperature, °C</translation>
    </message>
    <message>
        <source>Отправка пакета данных на сервер</source>
        <translation>Sending a data packet to the server</translation>
    </message>
    <message>
        <source>Текущие данные навигационного приёмника</source>
        <translation>Current data of the navigation receiver</translation>
    </message>
    <message>
        <source>Двойной клик для открытия карты</source>
        <translation>Double-click to open the map</translation>
    </message>
    <message>
        <source>Широта:</source>
        <translation>Latitude:</translation>
    </message>
    <message>
        <source>Долгота:</source>
        <translation>Longitude:</translation>
    </message>
    <message>
        <source>Спутники:</source>
        <translation>Satellites:</translation>
    </message>
    <message>
        <source>Всего спутников (из них ГЛОНАСС)</source>
        <translation>Satellites in all (of them GLONASS)</translation>
    </message>
    <message>
        <source>Скорость:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>Высота:</source>
        <translation>Altitude:</translation>
    </message>
    <message>
        <source>Курс:</source>
        <translation>Course:</translation>
    </message>
    <message>
        <source>Журнал событий</source>
        <translation>Event log</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Сохранение журнала событий в файл</source>
        <translation>Save the event log to a file</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Очистка журнала событий</source>
        <translation>Clear the event log</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Редактировать настройки устройства</source>
        <translation>Edit the device settings</translation>
    </message>
    <message>
        <source>Обновить ПО</source>
        <translation>Update firmware</translation>
    </message>
    <message>
        <source>Запись нового программного обеспечения</source>
        <translation>Write new firmware</translation>
    </message>
    <message>
        <source>Архив</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>Запрос данных о последних сеансах связи</source>
        <translation>Request the data of the latest communication sessions</translation>
    </message>
    <message>
        <source>ru</source>
        <translation>en</translation>
    </message>
    <message>
        <source>Журнал Trovik (*.log)</source>
        <translation>Trovik log (*.log)</translation>
    </message>
    <message>
        <source>Прошивка (*.rom)</source>
        <translation>Firmware (*.rom)</translation>
    </message>
    <message>
        <source>Идёт запись нового ПО в устройство. Прервать её безопасно нельзя: закрыть программу можно, когда запись закончится.</source>
        <translation>New firmware is being written to the device. It cannot be stopped safely: the program can be closed once the writing has ended.</translation>
    </message>
    <message>
        <source>неизвестен</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Записать в трекер новое программное обеспечение?

Файл: %1
Размер: %2 байт
SHA-256: %3

Трекер: ID %4, IMEI %5
Текущая версия ПО: %6</source>
        <translation>Write new firmware to the tracker?

File: %1
Size: %2 bytes
SHA-256: %3

Tracker: ID %4, IMEI %5
Current firmware version: %6</translation>
    </message>
    <message>
        <source>Программное обеспечение записано: %1 байт, блоков: %2.</source>
        <translation>The firmware was written: %1 bytes, %2 blocks.</translation>
    </message>
    <message>
        <source>Трекер не принял программное обеспечение (%1). Запись прервана, ПО в трекере может быть неполным: проверьте подключение и запишите файл снова.</source>
        <translation>The tracker did not take the firmware (%1). The upload stopped and the firmware in the tracker may be incomplete: check the connection and write the file again.</translation>
    </message>
    <message>
        <source>Файл не удалось дочитать, запись прервана. ПО в трекере может быть неполным: запишите файл снова.</source>
        <translation>The file could not be read to its end and the upload stopped. The firmware in the tracker may be incomplete: write the file again.</translation>
    </message>
    <message>
        <source>Запись прервана, записано блоков: %1. ПО в трекере может быть неполным: запишите файл снова.</source>
        <translation>The upload was stopped after %1 blocks. The firmware in the tracker may be incomplete: write the file again.</translation>
    </message>
    <message>
        <source>Трекер отключён: ничего не записано. Подключите его и запишите файл снова.</source>
        <translation>The tracker is disconnected: nothing was written. Connect it and write the file again.</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Change &amp;language</source>
        <translation>Change &amp;language</translation>
    </message>
    <message>
        <source>&amp;IMEI (BLE) </source>
        <translation>&amp;IMEI (BLE) </translation>
    </message>
    <message>
        <source>&amp;Сохранить</source>
        <translation>Sa&amp;ve</translation>
    </message>
    <message>
        <source>О&amp;чистить</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <source>&amp;Настройки</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>Обновить &amp;ПО</source>
        <translation>&amp;Update firmware</translation>
    </message>
    <message>
        <source>&amp;Архив</source>
        <translation>&amp;Archive</translation>
    </message>
    <message>
        <source>IMEI скопирован</source>
        <translation>IMEI copied</translation>
    </message>
    <message>
        <source>История: запись не сохранена: %1</source>
        <translation>History: this entry was not kept: %1</translation>
    </message>
    <message>
        <source>История не ведётся: %1</source>
        <translation>History is not kept: %1</translation>
    </message>
    <message>
        <source>IMEI не скопирован: буфер обмена занят</source>
        <translation>IMEI not copied: the clipboard is busy</translation>
    </message>
    <message>
        <source>● в работе</source>
        <translation>● in use</translation>
    </message>
    <message>
        <source>Позиция на карте</source>
        <translation>Position on the map</translation>
    </message>
    <message>
        <source>USB: %1</source>
        <translation>USB: %1</translation>
    </message>
    <message>
        <source>нет данных</source>
        <translation>no data</translation>
    </message>
    <message>
        <source>Кнопка</source>
        <translation>Button</translation>
    </message>
    <message>
        <source>Будильник</source>
        <translation>Alarm clock</translation>
    </message>
    <message>
        <source>Датчик движения</source>
        <translation>Motion sensor</translation>
    </message>
    <message>
        <source>GSM модем</source>
        <translation>GSM modem</translation>
    </message>
    <message>
        <source>Отправка на сервер</source>
        <translation>Sending to the server</translation>
    </message>
    <message>
        <source>нет карты</source>
        <translation>no card</translation>
    </message>
    <message>
        <source>в работе</source>
        <translation>in use</translation>
    </message>
    <message>
        <source>не используется</source>
        <translation>not in use</translation>
    </message>
    <message>
        <source>%1 из 5</source>
        <translation>%1 of 5</translation>
    </message>
    <message>
        <source>, роуминг</source>
        <translation>, roaming</translation>
    </message>
    <message>
        <source>Сигнал SIM1</source>
        <translation>SIM1 signal</translation>
    </message>
    <message>
        <source>Сигнал SIM2</source>
        <translation>SIM2 signal</translation>
    </message>
    <message>
        <source>Навигация</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Подключение</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Индикаторы</source>
        <translation>Indicators</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Устройство</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Сохранить пакет поддержки…</source>
        <translation>Save support bundle…</translation>
    </message>
</context>
<context>
    <name>TPasswordDlg</name>
    <message>
        <source>Аутентификация</source>
        <translation>Authentication</translation>
    </message>
    <message>
        <source>Введите пароль:</source>
        <translation>Enter the password:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TReprogramm</name>
    <message>
        <source>Прошивка</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Чтение архива</source>
        <translation>Archive download</translation>
    </message>
    <message>
        <source>Пакет для поддержки</source>
        <translation>Support bundle</translation>
    </message>
    <message>
        <source>Сервисный отчёт</source>
        <translation>Service report</translation>
    </message>
    <message>
        <source>Выполнено</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TSettingsForm</name>
    <message>
        <source>%1: выбор</source>
        <translation>%1: choice</translation>
    </message>
    <message>
        <source>Сравнить с прежней...</source>
        <translation>Compare with earlier...</translation>
    </message>
    <message>
        <source>Сравнить с прежней записью</source>
        <translation>Compare with an earlier record</translation>
    </message>
    <message>
        <source>История не прочитана: %1</source>
        <translation>The history could not be read: %1</translation>
    </message>
    <message>
        <source>В истории нет прежних записей настроек этого трекера.</source>
        <translation>The history holds no earlier settings record of this tracker.</translation>
    </message>
    <message>
        <source>Запись:</source>
        <translation>Record:</translation>
    </message>
    <message>
        <source>Настройки в окне не отличаются от этой записи.</source>
        <translation>The settings in the window do not differ from this record.</translation>
    </message>
    <message>
        <source>От этой записи к настройкам в окне (%1):</source>
        <translation>From this record to the settings in the window (%1):</translation>
    </message>
    <message>
        <source>изменено</source>
        <translation>changed</translation>
    </message>
    <message>
        <source>изменено, в трекере: %1</source>
        <translation>changed; the tracker holds %1</translation>
    </message>
    <message>
        <source>Отменить правки? Они не записаны в трекер.</source>
        <translation>Discard the edits? They are not written to the tracker.</translation>
    </message>
    <message>
        <source>Отменить правки? Они не записаны в трекер (%1):</source>
        <translation>Discard the edits? They are not written to the tracker (%1):</translation>
    </message>
    <message>
        <source>Отменить правки</source>
        <translation>Discard the edits</translation>
    </message>
    <message>
        <source>Продолжить правку</source>
        <translation>Keep editing</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Системные настройки</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Расписание</source>
        <translation>Schedule</translation>
    </message>
    <message>
        <source>Режим работы</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>Передача данных</source>
        <translation>Data transfer</translation>
    </message>
    <message>
        <source>Настройки симкарт</source>
        <translation>SIM cards</translation>
    </message>
    <message>
        <source>BlueTooth (BLE) датчики</source>
        <translation>Bluetooth (BLE) sensors</translation>
    </message>
    <message>
        <source>Команды</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>не использовать</source>
        <translation>not used</translation>
    </message>
    <message>
        <source>индикация старта</source>
        <translation>start indication</translation>
    </message>
    <message>
        <source>индикация работы</source>
        <translation>operation indication</translation>
    </message>
    <message>
        <source>всегда по GSM</source>
        <translation>always by GSM</translation>
    </message>
    <message>
        <source>всегда по спутникам</source>
        <translation>always by satellites</translation>
    </message>
    <message>
        <source>по спутникам каждый 2 раз</source>
        <translation>by satellites every 2nd time</translation>
    </message>
    <message>
        <source>по спутникам каждый 3 раз</source>
        <translation>by satellites every 3rd time</translation>
    </message>
    <message>
        <source>по спутникам каждый 4 раз</source>
        <translation>by satellites every 4th time</translation>
    </message>
    <message>
        <source>по спутникам каждый 5 раз</source>
        <translation>by satellites every 5th time</translation>
    </message>
    <message>
        <source>по спутникам каждый 6 раз</source>
        <translation>by satellites every 6th time</translation>
    </message>
    <message>
        <source>по спутникам каждый 7 раз</source>
        <translation>by satellites every 7th time</translation>
    </message>
    <message>
        <source>по спутникам каждый 8 раз</source>
        <translation>by satellites every 8th time</translation>
    </message>
    <message>
        <source>по спутникам каждый 9 раз</source>
        <translation>by satellites every 9th time</translation>
    </message>
    <message>
        <source>по спутникам каждый 10 раз</source>
        <translation>by satellites every 10th time</translation>
    </message>
    <message>
        <source>при каждом старте</source>
        <translation>at every start</translation>
    </message>
    <message>
        <source>раз в сутки</source>
        <translation>once a day</translation>
    </message>
    <message>
        <source>раз в неделю</source>
        <translation>once a week</translation>
    </message>
    <message>
        <source>раз в месяц</source>
        <translation>once a month</translation>
    </message>
    <message>
        <source>раз в год</source>
        <translation>once a year</translation>
    </message>
    <message>
        <source>3000 мВ</source>
        <translation>3000 mV</translation>
    </message>
    <message>
        <source>3100 мВ</source>
        <translation>3100 mV</translation>
    </message>
    <message>
        <source>3200 мВ</source>
        <translation>3200 mV</translation>
    </message>
    <message>
        <source>3300 мВ</source>
        <translation>3300 mV</translation>
    </message>
    <message>
        <source>3400 мВ</source>
        <translation>3400 mV</translation>
    </message>
    <message>
        <source>3500 мВ</source>
        <translation>3500 mV</translation>
    </message>
    <message>
        <source>часовой</source>
        <translation>hourly</translation>
    </message>
    <message>
        <source>суточный</source>
        <translation>daily</translation>
    </message>
    <message>
        <source>всегда выключен</source>
        <translation>always off</translation>
    </message>
    <message>
        <source>всегда</source>
        <translation>always</translation>
    </message>
    <message>
        <source>только в интервале 1</source>
        <translation>only in interval 1</translation>
    </message>
    <message>
        <source>только в интервале 2</source>
        <translation>only in interval 2</translation>
    </message>
    <message>
        <source>в интервалах 1 и 2</source>
        <translation>in intervals 1 and 2</translation>
    </message>
    <message>
        <source>домашняя сеть</source>
        <translation>home network</translation>
    </message>
    <message>
        <source>роуминг</source>
        <translation>roaming</translation>
    </message>
    <message>
        <source>домашняя и роуминг</source>
        <translation>home network and roaming</translation>
    </message>
    <message>
        <source>SIM1</source>
        <translation>SIM1</translation>
    </message>
    <message>
        <source>SIM2</source>
        <translation>SIM2</translation>
    </message>
    <message>
        <source>Bluetooth (BLE) датчики</source>
        <translation>Bluetooth (BLE) sensors</translation>
    </message>
    <message>
        <source>очистить память после передачи данных</source>
        <translation>clear the memory after data transfer</translation>
    </message>
    <message>
        <source>включить режим склад</source>
        <translation>enable warehouse mode</translation>
    </message>
    <message>
        <source>использовать</source>
        <translation>used</translation>
    </message>
    <message>
        <source>Служебное</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>Определение местоположения</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Синхронизация с WEB</source>
        <translation>Web synchronisation</translation>
    </message>
    <message>
        <source>Интервал</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>Контроль температурного диапазона</source>
        <translation>Temperature range control</translation>
    </message>
    <message>
        <source>Датчик движения</source>
        <translation>Motion sensor</translation>
    </message>
    <message>
        <source>Отработка траектории в онлайн</source>
        <translation>Online trajectory tracking</translation>
    </message>
    <message>
        <source>Интервал 1</source>
        <translation>Interval 1</translation>
    </message>
    <message>
        <source>Интервал 2</source>
        <translation>Interval 2</translation>
    </message>
    <message>
        <source>Режим по датчику движениия</source>
        <translation>Motion sensor mode</translation>
    </message>
    <message>
        <source>Сервер 1</source>
        <translation>Server 1</translation>
    </message>
    <message>
        <source>Сервер 2</source>
        <translation>Server 2</translation>
    </message>
    <message>
        <source>Телефоны</source>
        <translation>Telephones</translation>
    </message>
    <message>
        <source>Приоритет сим карт</source>
        <translation>SIM card priority</translation>
    </message>
    <message>
        <source>Настройки модуля</source>
        <translation>Module settings</translation>
    </message>
    <message>
        <source>Выполнить команду</source>
        <translation>Run a command</translation>
    </message>
    <message>
        <source>Пароль для управления</source>
        <translation>Control password</translation>
    </message>
    <message>
        <source>Часовой пояс</source>
        <translation>Time zone</translation>
    </message>
    <message>
        <source>Светодиод индикации</source>
        <translation>Indication LED</translation>
    </message>
    <message>
        <source>Определение местоположение</source>
        <translation>Location method</translation>
    </message>
    <message>
        <source>Максимальное время активности, мин</source>
        <translation>Maximum activity time, min</translation>
    </message>
    <message>
        <source>Система подкачки эфемерид</source>
        <translation>Ephemeris download</translation>
    </message>
    <message>
        <source>ПО (прошивка)</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Минимальное напряжение включения (кроме расписания)</source>
        <translation>Minimum switch-on voltage (except by schedule)</translation>
    </message>
    <message>
        <source>Минимальное напряжение включения</source>
        <translation>Minimum switch-on voltage</translation>
    </message>
    <message>
        <source>Режим выхода на связь</source>
        <translation>Communication mode</translation>
    </message>
    <message>
        <source>Верхняя граница диапазона</source>
        <translation>Upper bound of the range</translation>
    </message>
    <message>
        <source>Нижняя граница диапазона</source>
        <translation>Lower bound of the range</translation>
    </message>
    <message>
        <source>Режим датчика движения</source>
        <translation>Motion sensor mode</translation>
    </message>
    <message>
        <source>Чувствительность датчика движения</source>
        <translation>Motion sensor sensitivity</translation>
    </message>
    <message>
        <source>Время активности при движении</source>
        <translation>Activity time while moving</translation>
    </message>
    <message>
        <source>Время активности при остановке</source>
        <translation>Activity time after stopping</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Отработка по углу</source>
        <translation>Tracking by angle</translation>
    </message>
    <message>
        <source>Отработка по скорости</source>
        <translation>Tracking by speed</translation>
    </message>
    <message>
        <source>Отработка по времени</source>
        <translation>Tracking by time</translation>
    </message>
    <message>
        <source>Отработка по расстоянию</source>
        <translation>Tracking by distance</translation>
    </message>
    <message>
        <source>Интервал 1 с</source>
        <translation>Interval 1 from</translation>
    </message>
    <message>
        <source>до</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Интервал 2 с</source>
        <translation>Interval 2 from</translation>
    </message>
    <message>
        <source>Промежуточные точки каждые Х минут</source>
        <translation>Intermediate points every X minutes</translation>
    </message>
    <message>
        <source>DNS/IP</source>
        <translation>DNS/IP</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Телефонный номер 1</source>
        <translation>Telephone number 1</translation>
    </message>
    <message>
        <source>Телефонный номер 2</source>
        <translation>Telephone number 2</translation>
    </message>
    <message>
        <source>Телефонный номер 3</source>
        <translation>Telephone number 3</translation>
    </message>
    <message>
        <source>Режим</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>APN оператора</source>
        <translation>Operator&apos;s APN</translation>
    </message>
    <message>
        <source>APN логин</source>
        <translation>APN login</translation>
    </message>
    <message>
        <source>APN пароль</source>
        <translation>APN password</translation>
    </message>
    <message>
        <source>PIN код</source>
        <translation>PIN code</translation>
    </message>
    <message>
        <source>USSD запрос баланса</source>
        <translation>USSD balance request</translation>
    </message>
    <message>
        <source>Частота запроса баланса</source>
        <translation>Balance request frequency</translation>
    </message>
    <message>
        <source>USSD резервного канала</source>
        <translation>USSD of the reserve channel</translation>
    </message>
    <message>
        <source>Автонастройка APN</source>
        <translation>APN auto-configuration</translation>
    </message>
    <message>
        <source>Режим работы модуля BlueTooth</source>
        <translation>Bluetooth module mode</translation>
    </message>
    <message>
        <source>Адрес BLE как идентификатор </source>
        <translation>BLE address as identifier </translation>
    </message>
    <message>
        <source>Адрес BLE </source>
        <translation>BLE address </translation>
    </message>
    <message>
        <source>MAC адрес1</source>
        <translation>MAC address 1</translation>
    </message>
    <message>
        <source>MAC адрес 2</source>
        <translation>MAC address 2</translation>
    </message>
    <message>
        <source>Выбор команды</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>Режим склад </source>
        <translation>Warehouse mode </translation>
    </message>
    <message>
        <source>Очистить память после передачи данных</source>
        <translation>Clear the memory after data transfer</translation>
    </message>
    <message>
        <source>Конфигурация Trovik (*.tcfg)</source>
        <translation>Trovik configuration (*.tcfg)</translation>
    </message>
    <message>
        <source>Записать в устройство</source>
        <translation>Write to device</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Считать из файла</source>
        <translation>Load from file</translation>
    </message>
    <message>
        <source>Сохранить в файл</source>
        <translation>Save to file</translation>
    </message>
    <message>
        <source>%1 короче записи настроек: загружены только его байты.</source>
        <translation>%1 is shorter than a settings record: only its bytes were loaded.</translation>
    </message>
    <message>
        <source>%1 длиннее записи настроек: загружены его первые 505 байт.</source>
        <translation>%1 is longer than a settings record: its first 505 bytes were loaded.</translation>
    </message>
    <message>
        <source>%1 не начинается с номера отчёта настроек.</source>
        <translation>%1 does not begin with the settings report ID.</translation>
    </message>
    <message>
        <source>%1 не является файлом настроек: %2. Настройки в окне не изменены.</source>
        <translation>%1 is not a settings file: %2. The settings in the window are unchanged.</translation>
    </message>
    <message>
        <source>Трекер отключён: записать в него нельзя. Правки остались в окне, их можно сохранить в файл. Запись станет доступна, когда этот трекер подключится снова.</source>
        <translation>The tracker is disconnected: nothing can be written to it. The edits stay in the window and can be saved to a file. Writing is offered again when this tracker is connected again.</translation>
    </message>
    <message>
        <source>Трекер подключён; проверяется, тот ли это трекер.</source>
        <translation>A tracker is connected; checking whether it is the same one.</translation>
    </message>
    <message>
        <source>Подключён другой трекер (ID %1, IMEI %2): записать в него эти настройки нельзя. Подключите трекер ID %3, IMEI %4.</source>
        <translation>Another tracker is connected (ID %1, IMEI %2): these settings cannot be written to it. Connect the tracker ID %3, IMEI %4.</translation>
    </message>
    <message>
        <source>Трекер подключён снова, но проверить, тот ли это трекер, нельзя. Сохраните правки в файл и откройте настройки заново.</source>
        <translation>A tracker is connected again, but whether it is the same one cannot be checked. Save the edits to a file and open the settings again.</translation>
    </message>
    <message>
        <source>Эти значения нельзя сохранить так, как они введены; исправьте их:</source>
        <translation>These values cannot be stored as they were typed; correct them:</translation>
    </message>
    <message>
        <source>Настройки записаны в трекер и проверены: прочитанные обратно, они совпадают с записанными.</source>
        <translation>The settings were written to the tracker and checked: read back, they match what was written.</translation>
    </message>
    <message>
        <source>Настройки отправлены, но прочитать их из трекера снова не удалось: запись не проверена.</source>
        <translation>The settings were sent, but they could not be read back from the tracker: the write is not checked.</translation>
    </message>
    <message>
        <source>Настройки отправлены, но трекер хранит другое:</source>
        <translation>The settings were sent, but the tracker holds something else:</translation>
    </message>
    <message>
        <source>и ещё %1</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>Правки остались в окне: запишите их снова или сохраните в файл.</source>
        <translation>The edits stay in the window: write them again or save them to a file.</translation>
    </message>
    <message>
        <source>минуты</source>
        <translation>minutes</translation>
    </message>
</context>
<context>
    <name>ArchiveFilterBar</name>
    <message>
        <source>Время с</source>
        <translation>Time from</translation>
    </message>
    <message>
        <source>по</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Сеансы</source>
        <translation>Sessions</translation>
    </message>
    <message>
        <source>напр. 100-250</source>
        <translation>e.g. 100-250</translation>
    </message>
    <message>
        <source>Номера записей: N, N-M, N- или -M</source>
        <translation>Record numbers: N, N-M, N- or -M</translation>
    </message>
    <message>
        <source>Переданные и нет</source>
        <translation>Sent or not</translation>
    </message>
    <message>
        <source>Передача: все записи, только переданные или только не переданные</source>
        <translation>Delivery: every record, only those sent, or only those not sent</translation>
    </message>
    <message>
        <source>Переданные</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>Не переданные</source>
        <translation>Not sent</translation>
    </message>
    <message>
        <source>Слово</source>
        <translation>Word</translation>
    </message>
    <message>
        <source>причина или ошибка</source>
        <translation>cause or failure</translation>
    </message>
    <message>
        <source>Часть слова в столбцах «Причина записи» и «Ошибки», например Move или GSM</source>
        <translation>Part of a word in the &quot;Reason of record&quot; and &quot;Errors&quot; columns, e.g. Move or GSM</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>&amp;Время с</source>
        <translation>&amp;Time from</translation>
    </message>
    <message>
        <source>Время по</source>
        <translation>Time to</translation>
    </message>
    <message>
        <source>Передача</source>
        <translation>Delivery</translation>
    </message>
    <message>
        <source>&amp;Сеансы</source>
        <translation>&amp;Sessions</translation>
    </message>
    <message>
        <source>С&amp;лово</source>
        <translation>&amp;Word</translation>
    </message>
    <message>
        <source>Сб&amp;росить</source>
        <translation>&amp;Reset</translation>
    </message>
</context>
<context>
    <name>ArchiveCharts</name>
    <message>
        <source>Напряжение батареи, В</source>
        <translation>Battery voltage, V</translation>
    </message>
    <message>
        <source>Температура, °C</source>
        <translation>Temperature, °C</translation>
    </message>
    <message>
        <source>Уровень сигнала GSM (CSQ)</source>
        <translation>GSM signal quality (CSQ)</translation>
    </message>
    <message>
        <source>Батарея</source>
        <translation>Battery</translation>
    </message>
    <message>
        <source>Температура</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Не передано</source>
        <translation>Not sent</translation>
    </message>
    <message>
        <source>Весь период</source>
        <translation>Whole period</translation>
    </message>
    <message>
        <source>Весь &amp;период</source>
        <translation>Whole &amp;period</translation>
    </message>
</context>
<context>
    <name>MapTiles</name>
    <message>
        <source>сервер прислал вместо плитки больше %1 МБ</source>
        <translation>the server sent more than %1 MB for a tile</translation>
    </message>
    <message>
        <source>адрес сервера плиток не годится: нужны http(s), {z}, {x} и {y}</source>
        <translation>the tile server address will not do: it needs http(s), {z}, {x} and {y}</translation>
    </message>
    <message>
        <source>файл плиток %1 не читается</source>
        <translation>the tile file %1 cannot be read</translation>
    </message>
    <message>
        <source>источник не задан (файл MBTiles или адрес сервера)</source>
        <translation>no source set (an MBTiles file or a server address)</translation>
    </message>
    <message>
        <source>сервер отказал в плитке (HTTP %1)</source>
        <translation>the server refused a tile (HTTP %1)</translation>
    </message>
    <message>
        <source>сервер плиток недоступен: %1</source>
        <translation>the tile server cannot be reached: %1</translation>
    </message>
    <message>
        <source>плитка не читается как картинка</source>
        <translation>a tile is not a readable picture</translation>
    </message>
</context>
<context>
    <name>TrackView</name>
    <message>
        <source>файл %1</source>
        <translation>file %1</translation>
    </message>
    <message>
        <source>сервер %1</source>
        <translation>server %1</translation>
    </message>
    <message>
        <source>Без карты: %1</source>
        <translation>No map: %1</translation>
    </message>
    <message>
        <source>Карта выключена (плитки: %1)</source>
        <translation>Map off (tiles: %1)</translation>
    </message>
    <message>
        <source>Плитки: %1; %2</source>
        <translation>Tiles: %1; %2</translation>
    </message>
    <message>
        <source>Плитки: %1</source>
        <translation>Tiles: %1</translation>
    </message>
    <message>
        <source>Карта</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>Файл карты…</source>
        <translation>Map file…</translation>
    </message>
    <message>
        <source>Плитки без сети: файл MBTiles</source>
        <translation>Tiles without a network: an MBTiles file</translation>
    </message>
    <message>
        <source>Сервер…</source>
        <translation>Server…</translation>
    </message>
    <message>
        <source>Плитки с сервера по адресу XYZ</source>
        <translation>Tiles from a server at an XYZ address</translation>
    </message>
    <message>
        <source>Весь трек</source>
        <translation>Whole track</translation>
    </message>
    <message>
        <source>Показать весь трек (0); масштаб: колесо, + и −; сдвиг: перетаскивание</source>
        <translation>Show the whole track (0); zoom: wheel, + and −; move: drag</translation>
    </message>
    <message>
        <source>Файл карты</source>
        <translation>Map file</translation>
    </message>
    <message>
        <source>Плитки MBTiles (*.mbtiles);;Все файлы (*)</source>
        <translation>MBTiles tiles (*.mbtiles);;All files (*)</translation>
    </message>
    <message>
        <source>Сервер плиток</source>
        <translation>Tile server</translation>
    </message>
    <message>
        <source>Адрес плиток XYZ, например https://tile.example/{z}/{x}/{y}.png.
Задав его, вы разрешаете загружать с этого сервера плитки, видимые на экране;
соблюдайте правила сервера. Пустой адрес: без сервера.</source>
        <translation>An XYZ tile address, such as https://tile.example/{z}/{x}/{y}.png.
Setting it allows fetching the tiles shown on screen from this server;
follow the server's usage policy. An empty address: no server.</translation>
    </message>
    <message>
        <source>Нет записей с координатами</source>
        <translation>No records with a position</translation>
    </message>
    <message>
        <source>%1 км</source>
        <translation>%1 km</translation>
    </message>
    <message>
        <source>%1 м</source>
        <translation>%1 m</translation>
    </message>
</context>
<context>
    <name>TrovikApplication</name>
    <message>
        <source>Произошла непредвиденная ошибка</source>
        <translation>An unexpected error occurred</translation>
    </message>
</context>
<context>
    <name>TWriteQuestion</name>
    <message>
        <source>резервный байт %1</source>
        <translation>reserved byte %1</translation>
    </message>
    <message>
        <source>%1, байт %2</source>
        <translation>%1, byte %2</translation>
    </message>
    <message>
        <source>изменится</source>
        <translation>changes</translation>
    </message>
    <message>
        <source>отличается</source>
        <translation>differs</translation>
    </message>
    <message>
        <source> (различаются байты после текста)</source>
        <translation> (the bytes after the text differ)</translation>
    </message>
    <message>
        <source>Записать в устройство</source>
        <translation>Write to device</translation>
    </message>
    <message>
        <source>Изменений нет: трекер уже хранит эти настройки. Записать их ещё раз?</source>
        <translation>Nothing changes: the tracker already holds these settings. Write them again?</translation>
    </message>
    <message>
        <source>В трекер будут записаны изменения (%1):</source>
        <translation>These changes will be written to the tracker (%1):</translation>
    </message>
    <message>
        <source>Трекер выполнит команду: %1</source>
        <translation>The tracker will carry out the command: %1</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>Файл «%1» уже существует. Заменить его?</source>
        <translation>The file “%1” already exists. Replace it?</translation>
    </message>
    <message>
        <source>&amp;Заменить</source>
        <translation>&amp;Replace</translation>
    </message>
    <message>
        <source>&amp;Отмена</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>Actions</name>
    <message>
        <source>Не удалось открыть браузер. Адрес карты:</source>
        <translation>No web browser could be opened. The map&apos;s address:</translation>
    </message>
    <message>
        <source>&amp;Копировать: %1</source>
        <translation>&amp;Copy: %1</translation>
    </message>
</context>
<context>
    <name>ReportFlow</name>
    <message>
        <source>Отчёт PDF (*.pdf);;Страница HTML (*.html)</source>
        <translation>PDF report (*.pdf);;HTML page (*.html)</translation>
    </message>
    <message>
        <source>Отчёт</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Архив не загружен: отчёт не записан.</source>
        <translation>The archive was not downloaded: no report written.</translation>
    </message>
</context>
<context>
    <name>BundleFlow</name>
    <message>
        <source>Пакет поддержки</source>
        <translation>Support bundle</translation>
    </message>
    <message>
        <source>Трекер не подключён.</source>
        <translation>No tracker is connected.</translation>
    </message>
    <message>
        <source>Пакет поддержки (*.trovik-bundle)</source>
        <translation>Support bundle (*.trovik-bundle)</translation>
    </message>
    <message>
        <source>Сбор отчётов трекера</source>
        <translation>Gathering the tracker&apos;s reports</translation>
    </message>
</context>
</TS>
