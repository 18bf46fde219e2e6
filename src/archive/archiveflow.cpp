#include "archiveflow.h"

#include "archivdlg.h"
#include "settings/settingsrecord.h"
#include "ui/progress.h"
#include "ui/progresspump.h"

namespace {

// The progress window of the download, held in ReadFlash while it is shown.
class WindowArchiveProgress : public ArchiveProgress {
public:
    explicit WindowArchiveProgress(QWidget* owner) : owner_(owner) {}
    ~WindowArchiveProgress() override { end(); }
    void begin() override {
        ReadFlash = new TReprogramm(owner_);
        ReadFlash->show();
        pump_.now();
    }
    void step(int percent, const QString& status) override {
        ReadFlash->setProgress(percent);
        ReadFlash->setStatus(status);
        pump_.maybe();
    }
    void end() override {
        delete ReadFlash;
        ReadFlash = nullptr;
    }

private:
    QWidget* owner_;
    ProgressPump pump_;
};

} // namespace

ArchiveOutcome runArchiveDownload(QWidget* owner, DeviceLink& link) {
    if (!link.connected()) return ArchiveOutcome::NotConnected;
    ArchiveTable table;
    ArchiveOutcome outcome;
    {
        WindowArchiveProgress progress(owner);
        outcome = downloadArchive(link, sim2InUse(SettingsBlock.data()), progress, table);
    }
    if (outcome != ArchiveOutcome::Done) return outcome;
    Archive = new TArchive(owner, std::move(table));
    Archive->exec();
    delete Archive;
    Archive = nullptr;
    return outcome;
}
