// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive download behind the main window's "Архив" button.
#include "archivedownload.h"

class QWidget;

ArchiveOutcome runArchiveDownload(QWidget* owner, DeviceLink& link);
