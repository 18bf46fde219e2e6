// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/systemerror.h"

#include <QCoreApplication>
#include <cerrno>
#include <utility>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

const std::pair<int, BiText> Everyday[] = {
    {ENOENT, {"нет такого файла или папки", "No such file or directory"}},
    {EACCES, {"доступ запрещён", "Permission denied"}},
    {EPERM, {"действие не разрешено", "Operation not permitted"}},
    {ENOSPC, {"на устройстве не осталось места", "No space left on device"}},
    {EISDIR, {"это папка", "Is a directory"}},
    {EROFS, {"файловая система только для чтения", "Read-only file system"}},
};

#ifdef _WIN32
// Qt words a Windows file error as the system does (FormatMessage of GetLastError()): the
// everyday ones are told in the run's language there too.
const std::pair<int, int> WindowsEveryday[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT}, {ERROR_PATH_NOT_FOUND, ENOENT},   {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_DISK_FULL, ENOSPC},      {ERROR_HANDLE_DISK_FULL, ENOSPC}, {ERROR_WRITE_PROTECT, EROFS},
};
#endif

} // namespace

QString systemErrorText(int error, Language language) {
    for (const auto& [code, text] : Everyday)
        if (code == error) return text.text(language);
    return qt_error_string(error);
}

QString systemErrorText(const QString& reason, Language language) {
    // Qt words these as the system does (qt_error_string), so the same words name the same code.
    for (const auto& [code, text] : Everyday)
        if (reason == qt_error_string(code)) return text.text(language);
#ifdef _WIN32
    for (const auto& [windows, code] : WindowsEveryday)
        if (reason == qt_error_string(windows)) return systemErrorText(code, language);
#endif
    // QSaveFile's own words for a target that is a folder.
    if (reason == QCoreApplication::translate("QSaveFile", "Filename refers to a directory"))
        return systemErrorText(EISDIR, language);
    return reason;
}
