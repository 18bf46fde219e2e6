// SPDX-License-Identifier: GPL-3.0-or-later
// The Russian of trovik-cli's --help, by its English text, as a translation file holds it: a text
// changed in English has no Russian until it is given here too (test_cli checks that none lacks it).
#include "cli/clihelp.h"

#include <QHash>

namespace {

// Turns an English help text into its Russian counterpart by exact lookup. The pairs stand in a
// constant array of C strings; the first call of the lookup function decodes them all as UTF-8
// into a hash, and each later call reads that same hash. The hash is the one piece of shared
// state, and nothing changes it once it is built. No setup call is needed beforehand, and a text
// without a pair comes back as a null string, so falling back to English is left to the caller.
const std::pair<const char*, const char*> Words[] = {
    {"Usage:", "Вызов:"},
    {"[options]", "[параметры]"},
    {"Options:", "Параметры:"},
    {"Commands:", "Команды:"},
    {"The Norvel tracker configurator's device work from a terminal. Where a command reads or writes "
     "a file, - stands for standard input or output.",
     "Работа конфигуратора трекера Norvel с устройством из терминала. Где команда читает или пишет "
     "файл, - означает стандартный ввод или вывод."},
    {"'trovik-cli COMMAND --help' tells more about a command.",
     "'trovik-cli COMMAND --help' расскажет о команде подробнее."},
    {"Options every command takes: trovik-cli --help.",
     "Параметры, общие для всех команд: trovik-cli --help."},
    {"Environment:\n"
     "  TROVIK_PASSWORD    The control password, when no --password-file is given; without either\n"
     "                     it is asked for on the terminal, without echo.\n"
     "  TZ                 The time zone whose standard time archive times are shown and read in.\n"
     "  LANGUAGE, LC_ALL, LC_MESSAGES, LANG\n"
     "                     The language of the texts when no --lang is given, from the first of\n"
     "                     them that is set: Russian for Russian, English for any other.\n"
     "  XDG_CONFIG_HOME    The folder of the settings file Trovik/Trovik.conf (default ~/.config).\n"
     "  XDG_DATA_HOME      The folder of the workshop history Trovik/history.sqlite (default\n"
     "                     ~/.local/share).\n",
     "Переменные окружения:\n"
     "  TROVIK_PASSWORD    Пароль управления, когда --password-file не задан; без обоих\n"
     "                     он спрашивается в терминале без отображения.\n"
     "  TZ                 Часовой пояс, в стандартном времени которого показываются и\n"
     "                     вводятся времена архива.\n"
     "  LANGUAGE, LC_ALL, LC_MESSAGES, LANG\n"
     "                     Язык текстов, когда --lang не задан, по первой из них, что\n"
     "                     задана: русский для русского, английский для любого другого.\n"
     "  XDG_CONFIG_HOME    Папка файла настроек Trovik/Trovik.conf (по умолчанию\n"
     "                     ~/.config).\n"
     "  XDG_DATA_HOME      Папка истории мастерской Trovik/history.sqlite (по умолчанию\n"
     "                     ~/.local/share).\n"},
    {"Exit codes:\n"
     "  0      success\n"
     "  1      the settings differ (settings diff, or the read-back of settings write)\n"
     "  2      usage error\n"
     "  3      no usable tracker found (doctor: the tracker cannot be used)\n"
     "  4      wrong or missing control password\n"
     "  5      an exchange with the tracker failed (firmware, settings write: a replay took it, no\n"
     "         tracker got it)\n"
     "  6      a file could not be read or written, or is not one the command can use\n"
     "  7      archive: the tracker holds no valid recent record; no file was written\n"
     "  8      a unit of the provisioning line failed (provision)\n"
     "  128+N  stopped by signal N: 130 Ctrl-C, 143 SIGTERM, 129 SIGHUP (provision: see its help); a\n"
     "         signal after the command's file was written whole changes nothing\n"
     "A reader of standard output that stops early (a pipe into head) is no error: the\n"
     "command writes no more, says nothing of it and exits as it would have; log, status\n"
     "and provision stop there.\n",
     "Коды выхода:\n"
     "  0      успех\n"
     "  1      настройки различаются (settings diff, обратное чтение settings write)\n"
     "  2      ошибка вызова\n"
     "  3      пригодный трекер не найден (doctor: с трекером нельзя работать)\n"
     "  4      пароль управления неверен или не задан\n"
     "  5      обмен с трекером не удался (firmware, settings write: запись взяло\n"
     "         воспроизведение, трекер её не получил)\n"
     "  6      файл не прочитан или не записан, или команда не может его использовать\n"
     "  7      archive: в трекере нет верной недавней записи; файл не записан\n"
     "  8      трекер линии настройки не удался (provision)\n"
     "  128+N  остановлено сигналом N: 130 Ctrl-C, 143 SIGTERM, 129 SIGHUP\n"
     "         (provision: см. её справку); сигнал после того, как файл команды записан\n"
     "         целиком, ничего не меняет\n"
     "Читатель стандартного вывода, закончивший раньше (канал в head), — не ошибка:\n"
     "команда больше не пишет, ничего об этом не говорит и завершается так, как\n"
     "завершилась бы; log, status и provision на этом останавливаются.\n"},
    {"Displays this help, or a command's.", "Показывает эту справку или справку команды."},
    {"Displays version information.", "Показывает версию."},
    {"Language of every text shown: ru or en (default: the locale's, English unless it is Russian).",
     "Язык всех текстов: ru или en (по умолчанию язык локали: английский, если она не русская)."},
    {"Seconds to wait for a tracker to appear, and status for each status report (default 5; a live "
     "tracker's report at least 2).",
     "Сколько секунд ждать появления трекера, а status — каждого отчёта о состоянии (по умолчанию 5; "
     "отчёта живого трекера не меньше 2)."},
    {"The control password, first line of this file (or set TROVIK_PASSWORD).",
     "Пароль управления: первая строка этого файла (или задайте TROVIK_PASSWORD)."},
    {"The workshop history: postgresql://user@host:port/database or an SQLite file (default: "
     "history/database in the settings file, else ~/.local/share/Trovik/history.sqlite). Keep a "
     "PostgreSQL password in ~/.pgpass, not in the URL.",
     "История мастерской: postgresql://user@host:port/database или файл SQLite (по умолчанию "
     "history/database из файла настроек, иначе ~/.local/share/Trovik/history.sqlite). Пароль "
     "PostgreSQL храните в ~/.pgpass, а не в адресе."},
    {"Keep nothing in the workshop history (as history/enabled=false in the settings file).",
     "Ничего не сохранять в истории мастерской (как history/enabled=false в файле настроек)."},
    {"The tracker to talk to when several are attached: its IMEI, device ID or node path (see "
     "trovik-cli list); waits like --wait for it to appear.",
     "Трекер, с которым работать, когда их подключено несколько: его IMEI, ID устройства или узел "
     "(см. trovik-cli list); ждёт его появления, как --wait."},
    {"JSON output.", "вывод в JSON."},
    {"One line per tracker attached: its node, device ID, IMEI, firmware and state (usable, no access "
     "and why, busy, refused the start, does not answer). Each is opened in turn for its first status "
     "report and left as it was. With --json an array of objects (node, serial, device_id, imei, "
     "firmware, state, state_text). No tracker is an empty list and exit 0.",
     "По строке на каждый подключённый трекер: его узел, ID устройства, IMEI, прошивка и состояние "
     "(готов к работе, нет доступа и почему, занят, отказал в старте, не отвечает). Каждый по очереди "
     "открывается до первого отчёта о состоянии и остаётся как был. С --json — массив объектов (node, "
     "serial, device_id, imei, firmware, state, state_text). Нет трекеров — пустой список и код 0."},
    {"how many status reports (default 1).", "сколько отчётов о состоянии (по умолчанию 1)."},
    {"how long to follow the log (log, default: until Ctrl-C) or to gather reports (bundle, default "
     "10).",
     "сколько секунд следить за журналом (log, по умолчанию до Ctrl-C) или собирать отчёты (bundle, "
     "по умолчанию 10)."},
    {"the file to write; - for standard output.", "файл для записи; - — стандартный вывод."},
    {"send a file that does not look like a configuration file.",
     "отправить и файл, не похожий на файл конфигурации."},
    {"what to write: the table (csv, default; Windows-1251 with CR LF line ends, as the tracker's "
     "other tools read it), the track (gpx, kml, geojson) or json; for report, pdf (default) or html.",
     "что записать: таблицу (csv, по умолчанию; Windows-1251 с концами строк CR LF, как её читают "
     "другие программы для трекера), трек (gpx, kml, geojson) или json; для report — pdf (по "
     "умолчанию) или html."},
    {"the firmware version whose editor decides (default 10.16).",
     "версия ПО, по редактору которой судить (по умолчанию 10.16)."},
    {"a Markdown table.", "таблица Markdown."},
    {"the firmware version to show the settings for (default 10.16).",
     "версия ПО, для которой показать настройки (по умолчанию 10.16)."},
    {"the settings record that decides the SIM2 columns.",
     "запись настроек, от которой зависят столбцы SIM2."},
    {"only the records at or after this time (local standard time).",
     "только записи в это время или позже (местное стандартное время)."},
    {"only the records at or before this time (local standard time).",
     "только записи в это время или раньше (местное стандартное время)."},
    {"print a summary of the records instead of writing a file.",
     "напечатать сводку записей вместо записи файла."},
    {"the records of this tracker in the history instead of a download.",
     "записи этого трекера из истории вместо загрузки."},
    {"look for the udev rule here instead of udev's folders (repeatable).",
     "искать правило udev здесь, а не в папках udev (можно повторять)."},
    {"the sysfs root (default /sys).", "корень sysfs (по умолчанию /sys)."},
    {"the units file: imei or device_id, then setting keys.",
     "файл трекеров: imei или device_id, затем ключи настроек."},
    {"a unit without a row in the units file fails.",
     "трекер без строки в файле трекеров считается неудачным."},
    {"the report to append a line per unit to.", "отчёт, в который дописывается строка на каждый трекер."},
    {"stop after one unit.", "остановиться после одного трекера."},
    {"how many status reports (status, default 1); for provision, stop once N units are reported "
     "(units begun by then are still reported).",
     "сколько отчётов о состоянии (status, по умолчанию 1); для provision — остановиться, когда в отчёте "
     "N трекеров (начатые к тому времени тоже попадут в отчёт)."},
    {"Waits for N status reports (default 1), each for up to --wait seconds, and prints, for each, what "
     "the main window shows; with --json the decoded raw fields and those texts. A replayed tracker's "
     "reports say so (a \"Replay:\" line; \"replay\" in JSON). When no report comes in time, or a replay "
     "has played its last, it says so and exits 5.",
     "Ждёт N отчётов о состоянии (по умолчанию 1), каждый до --wait секунд, и печатает для каждого то, "
     "что показывает главное окно; с --json — разобранные сырые поля и эти тексты. Отчёты "
     "воспроизводимого трекера говорят об этом (строка \"Воспроизведение:\"; \"replay\" в JSON). Если "
     "отчёт не пришёл вовремя или воспроизведение проиграло последний, команда говорит об этом и "
     "завершается с кодом 5."},
    {"Prints the event log as it is assembled, progress marks included, until S seconds pass or "
     "Ctrl-C.",
     "Печатает журнал событий по мере того, как он складывается, вместе с отметками хода, пока не "
     "пройдут S секунд или не нажат Ctrl-C."},
    {"Reads the settings record (asking for the control password when it has one) and saves it as a "
     "configuration file.",
     "Читает запись настроек (спрашивая пароль управления, если он задан) и сохраняет её как файл "
     "конфигурации."},
    {"Writes a configuration file to the device as the settings window does after \"load from file\": "
     "the file's bytes replace the record read from the device and are sent as they are (the "
     "one-shot clear-memory command is never sent), then 503 or 505 bytes by firmware version are "
     "sent, read back and compared. An empty file, or one that does not begin with the settings "
     "report ID, is refused (exit 6) unless --force is given.",
     "Записывает файл конфигурации в устройство так, как это делает окно настроек после \"Считать из "
     "файла\": байты файла заменяют запись, прочитанную из устройства, и отправляются как есть "
     "(разовая команда очистки памяти никогда не отправляется), затем 503 или 505 байт, по версии ПО, "
     "отправляются, читаются обратно и сравниваются. Пустой файл или файл, который не начинается с ID "
     "отчёта настроек, отвергается (код 6), если не задан --force."},
    {"Every setting as the settings editor shows it for that firmware version (default: the newest), "
     "page by page.",
     "Все настройки так, как их показывает редактор настроек для этой версии ПО (по умолчанию "
     "новейшей), страница за страницей."},
    {"Every setting's key with its page, group, caption, kind, the values it takes (list entries by "
     "index) and whether the editor of that firmware version (default 10.16) lets it be changed. "
     "--markdown gives them as a Markdown table, --json as JSON; the two do not go together.",
     "Ключ каждой настройки с её страницей, группой, подписью, видом, значениями, которые она "
     "принимает (элементы списков — по номеру), и тем, даёт ли редактор этой версии ПО (по умолчанию "
     "10.16) её менять. --markdown выдаёт их таблицей Markdown, --json — в JSON; вместе их не задают."},
    {"Prints the value of each setting named, one a line, as settings show gives it.",
     "Печатает значение каждой названной настройки, по одному в строке, так, как его даёт settings "
     "show."},
    {"Changes the settings named as the settings editor would (a list takes an entry in either "
     "language or its index; numbers within the editor's range), writes the record back by the "
     "editor's rules exactly as a confirm of the dialog does (only the keys named and what follows from "
     "them change; every other byte stays as the file holds it), and saves it to OUT.tcfg (default: "
     "FILE.tcfg itself). A key that firmware's editor does not let be changed, an unknown key or a "
     "value it cannot take is an error (exit 2) and nothing is written.",
     "Меняет названные настройки так, как это сделал бы редактор настроек (список принимает элемент "
     "на любом из двух языков или его номер; числа — в пределах редактора), записывает запись обратно "
     "по правилам редактора точно так же, как подтверждение диалога (меняются только названные ключи и "
     "то, что из них следует; каждый другой байт остаётся таким, каким его хранит файл), и сохраняет её "
     "в OUT.tcfg (по "
     "умолчанию в сам FILE.tcfg). Ключ, который редактор этой версии ПО менять не даёт, неизвестный "
     "ключ или значение, которое настройка принять не может, — ошибка (код 2), и ничего не "
     "записывается."},
    {"Every setting the two files hold differently, once, by page, group and caption as settings show "
     "names them (for that firmware version, default the newest), with both stored values; bits no "
     "setting names and reserved bytes by offset; the control password only as \"differs\". Exit 1 "
     "when any byte after the report ID differs.",
     "Каждая настройка, которую два файла хранят по-разному, один раз, по странице, группе и подписи, "
     "как их называет settings show (для этой версии ПО, по умолчанию новейшей), с обоими хранимыми "
     "значениями; биты, которых не называет ни одна настройка, и резервные байты — по смещению; "
     "пароль управления — только как \"differs\". Код 1, если различается хоть один байт после ID "
     "отчёта."},
    {"Downloads the archive and writes the CSV exactly as the archive window exports it. The SIM2 "
     "columns follow the tracker's own settings record, read first for that alone (no password is "
     "asked), or the record --settings gives; the line that tells what was written says which decided. "
     "When the tracker holds no valid recent record, nothing is written and the exit code is 7.\n"
     "--format gpx, kml or geojson writes the track as the window's track export does, leaving out "
     "the records without a valid fix (their number is told); json writes an array with an object per "
     "record, in download order, its fields as numbers, texts and true/false, its time in ISO 8601 "
     "with the offset of the local standard time the table shows.\n"
     "--from and --to keep the records of that time range, both ends included, typed in the local "
     "standard time the table shows: 2025-12-05, 2025-12-05T14:00 or 2025-12-05T14:00:30 (--to takes "
     "in the whole day or minute it names). The CSV then holds the rows the window's \"Export shown "
     "rows\" writes with that filter. When no record is in the range, the file holds none (the CSV "
     "its titles) and \"0 rows written\" is told; that is no error.\n"
     "--summary prints, instead of a file (or into -o FILE), one \"Key: value\" a line: the number of "
     "records, the first and last time, the battery's lowest, highest and latest voltage, the "
     "temperature range, the share of sessions sent and the five failures the \"Errors\" column notes "
     "most, with their counts.\n"
     "--history IMEI|DEVICE_ID writes the same from the records the workshop's history holds for that "
     "tracker (every download merged, newest record number first), without a tracker attached; its "
     "SIM2 columns follow --settings (none: empty).",
     "Загружает архив и записывает CSV точно так же, как его экспортирует окно архива. Столбцы SIM2 "
     "следуют собственной записи настроек трекера, прочитанной сначала только для этого (пароль не "
     "спрашивается), или записи, заданной --settings; строка о записанном говорит, что решило. "
     "Если в трекере нет ни одной верной недавней записи, ничего не записывается и код выхода 7.\n"
     "--format gpx, kml или geojson записывает трек так, как его экспортирует окно, без записей без "
     "верных координат (их число сообщается); json записывает массив с объектом на каждую запись, в "
     "порядке загрузки, поля — числами, текстами и true/false, время — в ISO 8601 со смещением "
     "местного стандартного времени, которое показывает таблица.\n"
     "--from и --to оставляют записи этого промежутка времени, оба конца включительно, в местном "
     "стандартном времени таблицы: 2025-12-05, 2025-12-05T14:00 или 2025-12-05T14:00:30 (--to "
     "захватывает весь названный день или минуту). CSV тогда содержит те строки, которые с этим "
     "фильтром записывает \"Записать показанные строки\" окна. Если в промежутке нет ни одной записи, "
     "в файле их нет (в CSV только заголовки) и сообщается \"Записано строк: 0.\"; это не ошибка.\n"
     "--summary печатает вместо файла (или в -o FILE) по строке \"Ключ: значение\": число записей, "
     "первое и последнее время, наименьшее, наибольшее и последнее напряжение батареи, диапазон "
     "температур, долю отправленных сеансов и пять сбоев, которые столбец \"Ошибки\" отмечает чаще "
     "всего, с их числом.\n"
     "--history IMEI|DEVICE_ID записывает то же из записей, которые история мастерской хранит для "
     "этого трекера (все загрузки вместе, сначала новейший номер записи), без подключённого трекера; "
     "его столбцы SIM2 следуют --settings (без неё пусты)."},
    {"Makes a service report of the tracker: its identity (device ID, IMEI, firmware), the date and "
     "the configurator's version, the live status, its settings by key with page and group captions "
     "(the control password only as set or not set), and what its archive says: each battery's "
     "service, the share of sessions sent per SIM and by signal, the share with a valid fix, the "
     "silences, the temperature against the configured range and the most frequent failures, with the "
     "archive window's charts and track. A PDF (A4, page numbers) or, with --format html, one HTML "
     "page. The settings are read behind the control password, as settings read reads them. Needs no "
     "display.",
     "Составляет сервисный отчёт о трекере: кто он (ID устройства, IMEI, ПО), дата и версия "
     "конфигуратора, текущее состояние, его настройки по ключам с подписями страниц и групп (пароль "
     "управления — только задан он или нет) и что говорит его архив: служба каждой батареи, доля "
     "отправленных сеансов по SIM и по сигналу, доля с верными координатами, перерывы, температура в "
     "сравнении с настроенным диапазоном и самые частые сбои, с графиками и треком окна архива. PDF "
     "(A4, номера страниц) или, с --format html, одна страница HTML. Настройки читаются за паролем "
     "управления, как их читает settings read. Дисплей не нужен."},
    {"Writes a firmware image to the device. An empty image is refused (exit 6); a failed send of any "
     "block, the last included, is exit 5 and names the block by its number in the file. Ctrl-C ends "
     "the upload between two blocks, says how many of how many were written (the tracker may need the "
     "upload again) and exits with 130.",
     "Записывает образ ПО в устройство. Пустой образ отвергается (код 6); неудачная отправка любого "
     "блока, последнего тоже, — код 5, и блок называется по его номеру в файле. Ctrl-C прерывает "
     "запись между двумя блоками, сообщает, сколько блоков из скольких записано (трекеру может "
     "понадобиться запись снова), и завершает работу с кодом 130."},
    {"Says whether a tracker can be used and, for each failure, how to fix it: the HID devices with "
     "the tracker's IDs (node, bus, owner, mode, ACL for this user), the udev rule, access to the "
     "node, the handshake and the HID library. While no tracker is there it waits --wait seconds for "
     "one to appear. Exit 0 when the tracker is usable.",
     "Сообщает, можно ли работать с трекером, и для каждой неполадки — как её исправить: "
     "HID-устройства с ID трекера (узел, шина, владелец, права, ACL для этого пользователя), правило "
     "udev, доступ к узлу, рукопожатие и библиотека HID. Пока трекера нет, ждёт его появления --wait "
     "секунд. Код 0, если с трекером можно работать."},
    {"Gathers a support bundle: the tracker's identity, its status and text reports for S seconds "
     "(default 10) with the log lines they make, the settings record without the control password, "
     "the whole archive (recent records and raw flash blocks), the doctor's findings, and the "
     "program's and the system's versions, in one file; prints what it holds (on standard error when "
     "the bundle goes to standard output). --replay FILE.trovik-bundle plays it back as a tracker.",
     "Собирает пакет для поддержки: кто трекер, его отчёты о состоянии и текстовые отчёты за S секунд "
     "(по умолчанию 10) со строками журнала, которые они дают, запись настроек без пароля управления, "
     "весь архив (недавние записи и сырые блоки флеш-памяти), выводы doctor, версии программы и "
     "системы — в одном файле; печатает, что в нём (в стандартный поток ошибок, когда пакет идёт в "
     "стандартный вывод). --replay FILE.trovik-bundle воспроизводит его как трекер."},
    {"A provisioning line: waits for a tracker, writes the template with the unit's own values from "
     "the units file (the row whose imei or device_id column names the unit; other columns are "
     "setting keys), reads it back and compares, appends a line to the report (default: standard "
     "output), and asks for the next tracker, until Ctrl-C or after one unit with --once. The control "
     "password comes from --password-file or TROVIK_PASSWORD (a wrong one is asked for again at the "
     "next unit). Before the first tracker, the template is refused as settings write refuses a file "
     "(exit 6, --force sends it anyway), and every row of the units file is checked: a quote left "
     "open, a NUL byte, an id that is not a number or a unit named by two rows refuses the file with "
     "the line numbers (exit 6). The report gets whole lines only and must be a regular file other "
     "than the inputs. Ctrl-C or SIGTERM stops the line once the unit at hand is reported, with the "
     "summary; the exit code is then the line's: 8 when any unit failed, 0 when none did (130 or 143 "
     "when it was stopped before any unit ran).",
     "Линия настройки: ждёт трекер, записывает в него шаблон с собственными значениями трекера из "
     "файла трекеров (строка, чей столбец imei или device_id называет трекер; остальные столбцы — "
     "ключи настроек), читает обратно и сравнивает, дописывает строку в отчёт (по умолчанию — в "
     "стандартный вывод) и просит следующий трекер, до Ctrl-C или, с --once, после одного трекера. "
     "Пароль управления берётся из --password-file или TROVIK_PASSWORD (неверный спрашивается снова у "
     "следующего трекера). До первого трекера шаблон проверяется так же, как settings write проверяет "
     "файл (код 6, --force отправляет его всё равно), и проверяется каждая строка файла трекеров: "
     "незакрытая кавычка, байт NUL, id, который не число, или трекер, названный двумя строками, "
     "отвергают файл с номерами строк (код 6). Отчёт получает только целые строки и должен быть "
     "обычным файлом, отличным от входных. Ctrl-C или SIGTERM останавливает линию, как только трекер "
     "в работе внесён в отчёт, со сводкой; код выхода тогда — код линии: 8, если хоть один трекер не "
     "удался, 0, если ни один (130 или 143, если её остановили до первого трекера)."},
    {"The workshop's history (--database, else history/database in the settings file, else "
     "~/.local/share/Trovik/history.sqlite). Without an operand: every tracker seen, with its device "
     "ID, firmware, when it was last seen, the archive records held and the bench. With an IMEI or "
     "device ID: that tracker's timeline, oldest first: connections, settings read and written (the "
     "keys whose values differ from the record before; the control password only as changed), archive "
     "downloads with how many records were new, firmware uploads and provisioning. With --json the "
     "same as JSON, its keys in English and its times in ISO 8601 with their offset. A tracker the "
     "history does not hold is exit 3; a database that cannot be read is exit 6.",
     "История мастерской (--database, иначе history/database из файла настроек, иначе "
     "~/.local/share/Trovik/history.sqlite). Без операнда: каждый трекер, который видели, с его ID "
     "устройства, ПО, временем, когда его видели последний раз, числом хранимых записей архива и "
     "стендом. С IMEI или ID устройства: хронология этого трекера, от самого раннего: подключения, "
     "чтение и запись настроек (ключи, значения которых отличаются от предыдущей записи; пароль "
     "управления — только как изменённый), загрузки архива с числом новых записей, записи ПО и линия "
     "настройки. С --json то же в JSON, ключи по-английски, время в ISO 8601 со смещением. Трекер, "
     "которого нет в истории, — код 3; база, которую не удаётся прочитать, — код 6."},
    {"Attach the built-in simulated tracker instead of a USB device.",
     "Подключить встроенный имитируемый трекер вместо USB-устройства."},
    {"Simulated tracker: its settings record from a configuration file.",
     "Имитируемый трекер: его запись настроек из файла конфигурации."},
    {"Simulated tracker: its control password (when no settings file is given).",
     "Имитируемый трекер: его пароль управления (когда файл настроек не задан)."},
    {"Simulated tracker: recent records, raw 57-byte records (up to 119).",
     "Имитируемый трекер: недавние записи, сырые записи по 57 байт (до 119)."},
    {"Simulated tracker: flash archive, raw 1024-byte blocks.",
     "Имитируемый трекер: архив флеш-памяти, сырые блоки по 1024 байта."},
    {"Simulated tracker: generate a flash archive of this many blocks (default 60).",
     "Имитируемый трекер: создать архив флеш-памяти из стольких блоков (по умолчанию 60)."},
    {"Simulated tracker: firmware version (default 10.16).",
     "Имитируемый трекер: версия ПО (по умолчанию 10.16)."},
    {"Simulated tracker: plugged in after this many seconds (default 0); S@T: tracker T only.",
     "Имитируемый трекер: подключается через столько секунд (по умолчанию 0); S@T — только трекер T."},
    {"Simulated tracker: unplugged after this many seconds (with --sim-units: each unit, this long "
     "after it is plugged in); S@T: tracker T only.",
     "Имитируемый трекер: отключается через столько секунд (с --sim-units — каждый трекер через "
     "столько после своего подключения); S@T — только трекер T."},
    {"Simulated tracker: plugged in again after this many seconds; S@T: tracker T only.",
     "Имитируемый трекер: подключается снова через столько секунд; S@T — только трекер T."},
    {"Simulated tracker: refuse the start command.", "Имитируемый трекер: отвергает команду старта."},
    {"Simulated tracker: answer no command (a tracker that hangs).",
     "Имитируемый трекер: не отвечает ни на одну команду (зависший трекер)."},
    {"Simulated tracker: take a settings write but keep the record it had (a failed flash write).",
     "Имитируемый трекер: принимает запись настроек, но хранит прежнюю запись (сбой записи во флеш)."},
    {"Simulated tracker: present, but its node cannot be opened (no udev rule).",
     "Имитируемый трекер: есть, но его узел не открывается (нет правила udev)."},
    {"Simulated tracker: a line of N units, each with its own device ID, IMEI and settings record; "
     "each is unplugged 2 s after its last settings exchange and the next is plugged in 1 s later.",
     "Имитируемый трекер: линия из N трекеров, у каждого свои ID устройства, IMEI и запись настроек; "
     "каждый отключается через 2 с после последнего обмена настройками, а следующий подключается "
     "через 1 с."},
    {"Simulated tracker: be unit K of the line --sim-units makes (from 1): its device ID, IMEI and "
     "settings record.",
     "Имитируемый трекер: быть трекером K линии, которую создаёт --sim-units (с 1): его ID "
     "устройства, IMEI и запись настроек."},
    {"Simulated tracker: keep each tracker's settings record in this folder (IMEI.tcfg) from run to "
     "run.",
     "Имитируемый трекер: хранить запись настроек каждого трекера в этой папке (IMEI.tcfg) от запуска "
     "к запуску."},
    {"Simulated tracker: each feature report takes MS milliseconds for a full 1 KB block (a shorter "
     "one a quarter of that plus the rest by its length), plus up to JITTER more (default 0: at once).",
     "Имитируемый трекер: каждый отчёт HID занимает MS миллисекунд на полный блок 1 КБ (более "
     "короткий — четверть этого и остальное по его длине) и ещё до JITTER сверх того (по умолчанию 0: "
     "сразу)."},
    {"Simulated tracker: fail the k-th recent-record request (from 0); k@T: tracker T only.",
     "Имитируемый трекер: не выполнить k-й запрос недавней записи (с 0); k@T — только трекер T."},
    {"Simulated tracker: fail the k-th flash-block request (from 0); k@T: tracker T only.",
     "Имитируемый трекер: не выполнить k-й запрос блока флеш-памяти (с 0); k@T — только трекер T."},
    {"Simulated tracker: fail firmware block k (from 0); k@T: tracker T only.",
     "Имитируемый трекер: не принять блок ПО k (с 0); k@T — только трекер T."},
    {"Simulated tracker: unplugged at its k-th exchange (from 0, the handshake's included); k@T: tracker T "
     "only.",
     "Имитируемый трекер: отключается на k-м обмене (с 0, считая рукопожатие); k@T — только трекер T."},
    {"Simulated trackers: N attached at once, each on a node of its own with its own device ID, IMEI, "
     "settings record and archive; with --sim-units M they share that line, tracker T taking units T, "
     "T+N, ... each as the one before is unplugged.",
     "Имитируемые трекеры: N подключены одновременно, каждый на своём узле, со своими ID устройства, "
     "IMEI, записью настроек и архивом; с --sim-units M они делят эту линию: трекер T берёт трекеры "
     "линии T, T+N, ... каждый следующий, когда предыдущий отключён."},
    {"Simulated trackers: one tracker's fault, NAME@T (no-access, busy, refuse-start, no-answer, "
     "keep-settings); without @T every tracker's. May be given more than once.",
     "Имитируемые трекеры: неисправность одного трекера, NAME@T (no-access, busy, refuse-start, "
     "no-answer, keep-settings); без @T — каждого. Можно задать несколько раз."},
    {"Write every exchange with the tracker to this file as it happens (the control password blanked).",
     "Записывать каждый обмен с трекером в этот файл по ходу дела (пароль управления стёрт)."},
    {"Attach a tracker that answers from a recording or a support bundle instead of a USB device.",
     "Подключить трекер, который отвечает по записи обмена или пакету поддержки, вместо "
     "USB-устройства."},
};

} // namespace

// The whole text is the key: case, punctuation, spaces and line breaks all count, and nothing is
// trimmed or matched in part. "Usage:" gives "Вызов:", while "usage:" or "Usage: " gives a null
// QString. Near twins are therefore rows of their own: "how many status reports (default 1)." and
// the longer text beginning "how many status reports (status, default 1)" are found separately, so
// a changed default has to be edited in both. No row has an empty Russian text, so an empty result
// can only mean that the English was not found; an empty argument ends the same way, since no row
// has an empty key.
QString russianHelpWords(const QString& english) {
    // Built by a lambda that is called on the spot, so the hash can be filled by a loop and still
    // be const. As a function-local static it is initialised on the first call only, and C++11
    // makes other threads that arrive meanwhile wait until it is complete; after that, concurrent
    // calls only read, which needs no lock. A run that never asks for Russian never pays for
    // decoding the table. The hash is destroyed at program exit, so the function must not be
    // called from the destructor of a static object that outlives it.
    static const QHash<QString, QString> words = [] {
        QHash<QString, QString> table;
        // The order of the rows has no effect on lookups, with one exception: insert() replaces
        // the value of a key already present, so if two rows held the same English text the later
        // one would win without any warning. The strings are decoded as UTF-8, which means this
        // source has to stay saved and compiled as UTF-8. "Вызов:" is 11 bytes, two for each of
        // its five Cyrillic letters and one for the colon, and becomes a QString of 6 characters;
        // read as Latin-1 it would become 11 wrong ones. The binding is by reference to the
        // array's own pairs, and fromUtf8 makes its own copy of the text.
        for (const auto& [en, ru] : Words)
            table.insert(QString::fromUtf8(en), QString::fromUtf8(ru));
        // Hands the filled hash over to the static without duplicating its entries: the local is
        // either constructed in place or moved. From here on it is reachable only through the
        // const name, so a row can be added only in the array above, not at run time.
        return table;
    }();
    // value() returns a default-constructed QString when the key is absent and adds nothing to the
    // hash, so asking for unknown texts doesn't make it grow. The result is returned by value and
    // shares its characters with the stored entry until one of them is modified; a caller that
    // edits its string gets a separate copy, and the table keeps its text for the next call.
    return words.value(english);
}
