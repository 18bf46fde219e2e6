#include "firmwareflow.h"

#include "ui/filedialogs.h"
#include "ui/progress.h"
#include "ui/progresspump.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>

namespace {

class WindowFirmwareProgress : public FirmwareProgress {
public:
    explicit WindowFirmwareProgress(QWidget* owner) : owner_(owner) {}
    ~WindowFirmwareProgress() override { end(); }
    void begin() override {
        Reprogramm = new TReprogramm(owner_);
        Reprogramm->show();
        pump_.now();
    }
    void step(int percent, const QString& status) override {
        Reprogramm->setProgress(percent);
        Reprogramm->setStatus(status);
        pump_.maybe();
    }
    void end() override {
        delete Reprogramm;
        Reprogramm = nullptr;
    }

private:
    QWidget* owner_;
    ProgressPump pump_;
};

} // namespace

FirmwareResult runFirmwareUpload(QWidget* owner, DeviceLink& link) {
    if (!link.connected()) return {};
    const QString path = askOpenFile(owner, QCoreApplication::translate("TMainForm", "Firmware (*.rom)"), QStringLiteral("rom"), QStringLiteral("*.rom"));
    if (path.isEmpty()) return {};
    QFile image(path);
    if (!image.open(QIODevice::ReadOnly)) {
        showFileError(owner, path, image.errorString());
        return {};
    }
    FirmwareResult result;
    {
        WindowFirmwareProgress progress(owner);
        result = uploadFirmware(link, image, image.size(), progress);
    }
    // The progress window closes at once, so a failure is also told once it is gone.
    if (result.outcome == FirmwareOutcome::SendFailed)
        QMessageBox::warning(owner, QStringLiteral("Trovik"), result.status);
    else if (result.outcome == FirmwareOutcome::ReadFailed)
        showFileError(owner, path, image.errorString());
    return result;
}
