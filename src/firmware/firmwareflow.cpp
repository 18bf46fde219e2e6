// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmwareflow.h"

#include "ui/filedialogs.h"
#include "ui/progress.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>

FirmwareResult runFirmwareUpload(QWidget* owner, DeviceLink& link) {
    if (!link.connected()) return {};
    const QString path = askOpenFile(owner, QCoreApplication::translate("TMainForm", "Firmware (*.rom)"),
                                     QStringLiteral("rom"), QStringLiteral("*.rom"));
    if (path.isEmpty()) return {};
    QFile image(path);
    if (!image.open(QIODevice::ReadOnly)) {
        showFileError(owner, path, image.errorString());
        return {};
    }
    FirmwareResult result;
    {
        WindowProgress progress(owner);
        result = uploadFirmware(link, image, image.size(), progress);
    }
    // The progress window closes at once, so a failure is also told once it is gone.
    if (result.outcome == FirmwareOutcome::SendFailed)
        QMessageBox::warning(owner, QStringLiteral("Trovik"), result.status);
    else if (result.outcome == FirmwareOutcome::ReadFailed)
        showFileError(owner, path, image.errorString());
    return result;
}
