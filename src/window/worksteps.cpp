// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/worksteps.h"

namespace worksteps {

namespace {

// The IMEI is read only once the tracker's identity is known; otherwise the line says in words
// that it is missing.
QString imei(const TrackerConnection& tracker, Language language) {
    return tracker.identity.known ? QStringLiteral("IMEI %1").arg(tracker.identity.imei)
                                  : BiText{"IMEI не известен", "IMEI not known"}.text(language);
}

// The common head of every step, such as "Tracker connected, IMEI not known". Both texts go into
// one arg() call, which fills the places in a single pass, so a percent sign in either is left
// alone.
QString line(const BiText& what, const TrackerConnection& tracker, Language language) {
    return QStringLiteral("%1, %2").arg(what.text(language), imei(tracker, language));
}

} // namespace

QString connected(const TrackerConnection& tracker, Language language) {
    return line({"Трекер подключён", "Tracker connected"}, tracker, language);
}

QString disconnected(const TrackerConnection& tracker, Language language) {
    return line({"Трекер отключён", "Tracker disconnected"}, tracker, language);
}

QString settingsWritten(const TrackerConnection& tracker, bool checked, Language language) {
    // Only a write that was read back is called checked; otherwise the line says no more than that
    // the settings were sent.
    return checked ? line({"Настройки записаны и проверены чтением",
                           "Settings written and checked by reading back"},
                          tracker, language)
                   : line({"Настройки отправлены, запись не подтверждена чтением",
                           "Settings sent, the write not confirmed by reading back"},
                          tracker, language);
}

QString firmwareWritten(const TrackerConnection& tracker, const QString& file, int blocks,
                        Language language) {
    // The tail is filled on its own and then joined to the head: "Firmware written, IMEI not
    // known: new.rom, 5 blocks".
    return line({"ПО записано", "Firmware written"}, tracker, language) +
           BiText{": %1, блоков %2", ": %1, %2 blocks"}.text(language).arg(file).arg(blocks);
}

QString archiveDownloaded(const TrackerConnection& tracker, int records, bool whole, Language language) {
    // The number of records is told in both cases, so a partial download still shows how much was
    // read.
    const BiText what = whole ? BiText{"Архив загружен", "Archive downloaded"}
                              : BiText{"Архив загружен не весь", "Archive downloaded in part"};
    return line(what, tracker, language) + BiText{": записей %1", ": %1 records"}.text(language).arg(records);
}

QString reportSaved(const TrackerConnection& tracker, const QString& path, Language language) {
    // The path is joined on, not passed through arg(), so its percent signs stay as they are.
    return line({"Отчёт записан", "Report saved"}, tracker, language) + QStringLiteral(": ") + path;
}

QString bundleSaved(const TrackerConnection& tracker, const QString& path, Language language) {
    return line({"Пакет поддержки записан", "Support bundle saved"}, tracker, language) +
           QStringLiteral(": ") + path;
}

} // namespace worksteps
