// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/systemerror.h"

#include <QCoreApplication>
#include <cerrno>
#include <utility>

namespace {

const std::pair<int, BiText> Everyday[] = {
    {ENOENT, {"нет такого файла или папки", "No such file or directory"}},
    {EACCES, {"доступ запрещён", "Permission denied"}},
    {EPERM, {"действие не разрешено", "Operation not permitted"}},
    {ENOSPC, {"на устройстве не осталось места", "No space left on device"}},
    {EISDIR, {"это папка", "Is a directory"}},
    {EROFS, {"файловая система только для чтения", "Read-only file system"}},
};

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
    // QSaveFile's own words for a target that is a folder.
    if (reason == QCoreApplication::translate("QSaveFile", "Filename refers to a directory"))
        return systemErrorText(EISDIR, language);
    return reason;
}
