// SPDX-License-Identifier: GPL-3.0-or-later
#include "archiveflow.h"

#include "archivdlg.h"
#include "settings/settingsrecord.h"
#include "ui/progress.h"

// Downloads the archive and, only when that ends in Done, hands the table over to a dialog and
// runs it. The inner block destroys the progress object before the dialog is created. The global
// Archive points to the dialog while it runs and is null again afterwards.
ArchiveOutcome runArchiveDownload(QWidget* owner, DeviceLink& link) {
    if (!link.connected()) return ArchiveOutcome::NotConnected;
    ArchiveTable table;
    ArchiveOutcome outcome;
    {
        WindowProgress progress(owner, ReadFlash);
        outcome = downloadArchive(link, sim2InUse(SettingsBlock.data()), progress, table);
    }
    if (outcome != ArchiveOutcome::Done) return outcome;
    Archive = new TArchive(owner, std::move(table));
    Archive->exec();
    delete Archive;
    Archive = nullptr;
    return outcome;
}
