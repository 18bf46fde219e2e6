// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Windows sides of the file reader and writers share.
#include <QString>

// Whether an open handle is a file on a disk (GetFileType), not a pipe, a console or a device.
bool isDiskFile(void* handle);
// The system's text for a Windows error code.
QString windowsErrorText(unsigned long error);
