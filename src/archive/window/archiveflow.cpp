// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/window/archiveflow.h"

#include "archive/window/archivdlg.h"
#include "settings/settingsrecord.h"
#include "window/progress.h"

ArchiveOutcome runArchiveDownload(QWidget* owner, DeviceLink& link) {
    if (!link.connected()) return ArchiveOutcome::NotConnected;
    ArchiveTable table;
    ArchiveOutcome outcome;
    {
        // Reading the archive only reads: it may stop at any block, as Cancel and closing the
        // window ask.
        WindowProgress progress(owner, RunHold::Stop::AtNextStep);
        outcome = downloadArchive(link, sim2InUse(SettingsBlock.data()), progress, table);
    }
    // Closing the main window stopped it (maybe while the last block was read): nobody waits
    // for the table.
    if (RunHold::stopRequested()) return ArchiveOutcome::Stopped;
    // A download that failed or was cancelled at a flash block still shows what it read, saying
    // where it stopped, so that a partial table is not taken for the whole archive.
    const bool cancelled = outcome == ArchiveOutcome::Stopped && table.stoppedBlock >= 0;
    if (outcome != ArchiveOutcome::Done && outcome != ArchiveOutcome::BlockFailed && !cancelled)
        return outcome;
    TArchive archive(owner, std::move(table));
    archive.exec();
    return outcome;
}
