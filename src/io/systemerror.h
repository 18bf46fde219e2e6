// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why the system refused a file operation, in the language of the texts. The reasons people
// meet every day (no such file, permission denied, no space left, a folder, a read-only file
// system) exist in both languages; any other is told as the system words it.
#include "language/uilanguage.h"

#include <QString>

// The reason for an errno value.
QString systemErrorText(int error, Language language);
// The same for a reason Qt has already put into words (QFileDevice::errorString): one of the
// everyday reasons is told in `language`, anything else as it is.
QString systemErrorText(const QString& reason, Language language);
