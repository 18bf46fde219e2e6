// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/window/archiveflow.h"

#include "archive/window/archivdlg.h"
#include "settings/settingsrecord.h"
#include "window/progress.h"

ArchiveOutcome runArchiveDownload(QWidget* owner, DeviceLink& link, Language language) {
    if (!link.connected()) return ArchiveOutcome::NotConnected;
    ArchiveTable table;
    ArchiveOutcome outcome;
    bool stopAsked = false;
    {
        // Reading the archive only reads: it may stop at any block, as closing the window asks.
        WindowProgress progress(owner, RunHold::Stop::AtNextStep);
        const bool sim2 = sim2InUse(link.connection().SettingsBlock.data());
        outcome = downloadArchive(link, sim2, progress, table, language);
        stopAsked = progress.stopRequested();
    }
    // A download that stopped at a flash block still shows what it read, saying where it
    // stopped, so that a partial table is not taken for the whole archive.
    if (outcome != ArchiveOutcome::Done && outcome != ArchiveOutcome::BlockFailed) return outcome;
    // A stop asked for while the last block was read: nobody waits for the table either.
    if (stopAsked) return ArchiveOutcome::Stopped;
    TArchive archive(owner, std::move(table), language);
    archive.exec();
    return outcome;
}
