// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The firmware upload: the image file's bytes in 1024-byte blocks, one report 9 each.
#include "device/devicelink.h"
#include "device/runprogress.h"
#include "language/uilanguage.h"

#include <QString>

class QIODevice;

// Interrupted: the progress asked to stop (a terminal's Ctrl-C) before a block; `blocks` were sent.
enum class FirmwareOutcome { NotConnected, Written, SendFailed, ReadFailed, Interrupted };

struct FirmwareResult {
    FirmwareOutcome outcome = FirmwareOutcome::NotConnected;
    QString status; // the last status line shown; for SendFailed, the failure
    int blocks = 0; // reports sent
};

// Sends `size` bytes of `image` (open for reading, at its start). A failed send of any block,
// the last included, ends the upload as SendFailed; its status names the block by its number
// in the file, counting from 1. The status lines are in `language`.
FirmwareResult uploadFirmware(DeviceLink& link, QIODevice& image, qint64 size, RunProgress& progress,
                              Language language);
