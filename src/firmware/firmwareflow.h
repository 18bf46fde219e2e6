// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The firmware upload behind the main window's "Обновить ПО" button.
#include "firmwareupload.h"

class QWidget;

FirmwareResult runFirmwareUpload(QWidget* owner, DeviceLink& link);
