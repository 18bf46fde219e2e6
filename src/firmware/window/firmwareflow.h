// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The firmware upload behind the main window's "Обновить ПО" button.
#include "firmware/firmwareupload.h"
#include "window/windowhistory.h"

class QWidget;

// Picks the image, refuses one that cannot be sent (error box naming the file), asks with the
// file's name, size and SHA-256 and the tracker's device ID, IMEI and firmware version, uploads
// it with the progress window and then tells the outcome.
// The refusal and the progress are told in `language`.
// The upload is kept in the workshop history, when there is one.
FirmwareResult runFirmwareUpload(QWidget* owner, DeviceLink& link, Language language,
                                 const WindowHistory& history = {});

// The question's text and the outcome's, in the window's language.
QString firmwareQuestion(const QString& fileName, const QByteArray& image, const TrackerConnection& tracker);
QString firmwareOutcomeText(const FirmwareResult& result, qint64 size);
