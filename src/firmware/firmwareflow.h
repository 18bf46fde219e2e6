// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The firmware upload behind the main window's "Обновить ПО" button.
#include "firmwareupload.h"

class QWidget;

// Picks the image, refuses one that cannot be sent (error box naming the file) and uploads
// it with the progress window. The progress window is gone when this returns, so the caller
// tells a failure then.
FirmwareResult runFirmwareUpload(QWidget* owner, DeviceLink& link);
