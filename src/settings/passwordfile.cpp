// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/passwordfile.h"

#include "io/fileread.h"
#include "language/uilanguage.h"
#include "settings/settingsrecord.h"

// Finds the first line end in the bytes given, decodes what stands before it and checks the length
// of the result.
Result<QString> passwordFromFileStart(const QByteArray& start, qint64 fileSize, Language language) {
    const qsizetype end = start.indexOf('\n');
    // The line may go on past `start`. When `start` is the whole file, the file's end closes the
    // line.
    if (end < 0 && fileSize > start.size()) return fail(tooLargeReason(start.size(), language));
    QString line = QString::fromUtf8(start.left(end < 0 ? start.size() : end));
    if (line.endsWith('\r')) line.chop(1);
    // Counted after decoding, so a Cyrillic letter is one, not two.
    if (line.size() > field::PasswordWidth)
        return fail(BiText{"первая строка длиннее пароля управления (%1 знаков)",
                           "its first line is longer than a control password (%1 characters)"}
                        .text(language)
                        .arg(field::PasswordWidth));
    return line;
}
