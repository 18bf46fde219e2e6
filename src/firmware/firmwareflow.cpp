// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmwareflow.h"

#include "firmwareimage.h"
#include "ui/filedialogs.h"
#include "ui/progress.h"

#include <QBuffer>
#include <QCoreApplication>

// Has the person choose a *.rom file, reads it whole and passes its bytes to uploadFirmware with a
// progress object on the owner window. Without a connection or a chosen path the result is a
// default one.
FirmwareResult runFirmwareUpload(QWidget* owner, DeviceLink& link) {
    if (!link.connected()) return {};
    const QString path = askOpenFile(owner, QCoreApplication::translate("TMainForm", "Прошивка (*.rom)"),
                                     QStringLiteral("rom"), QStringLiteral("*.rom"));
    if (path.isEmpty()) return {};
    const FileReadResult image = readFirmwareImage(path);
    if (!image.ok()) {
        showFileError(owner, path, image.reason);
        FirmwareResult refused;
        refused.outcome = FirmwareOutcome::ReadFailed;
        refused.status = image.reason;
        return refused;
    }
    QBuffer buffer;
    // Set before opening: QBuffer ignores setData while it is open.
    buffer.setData(image.bytes);
    buffer.open(QIODevice::ReadOnly);
    WindowProgress progress(owner);
    return uploadFirmware(link, buffer, image.bytes.size(), progress);
}
