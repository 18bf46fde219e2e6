// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The firmware upload behind the main window's "Обновить ПО" button.
#include "firmwareupload.h"

class QWidget;

// Asks for a .rom file, shows the upload in the progress window (TReprogramm) and, once that
// is gone, tells a failed send or read in a message box.
FirmwareResult runFirmwareUpload(QWidget* owner, DeviceLink& link);
