// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/window/bundleflow.h"

#include "replay/bundlegather.h"
#include "window/filedialogs.h"
#include "window/progress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>

namespace {

// Runs the whole saving of a support bundle in one call: it checks the link, asks for a path, lets
// gatherBundle collect the reports through the runCycle callback, then encodes and writes the
// file. The path is asked first, so a cancelled dialog costs no waiting. A missing link, a
// cancelled dialog, a failed gathering or a failed write each return an empty string.
QString tr(const char* text) {
    return QCoreApplication::translate("BundleFlow", text);
}

} // namespace

QString saveSupportBundle(QWidget* owner, DeviceLink& link, TapTransport& tap, Language language,
                          double seconds) {
    if (!link.connected()) {
        QMessageBox::information(owner, tr("Пакет поддержки"), tr("Трекер не подключён."));
        return {};
    }
    const TrackerIdentity& tracker = link.connection().identity;
    const QString path =
        askSaveFile(owner, tr("Пакет поддержки (*.trovik-bundle)"), QStringLiteral("trovik-bundle"),
                    trackerFileName(QStringLiteral("Bundle"), tracker.known ? tracker.imei : 0,
                                    QStringLiteral("trovik-bundle"), QStringLiteral("unit.trovik-bundle")));
    if (path.isEmpty()) return {};
    Result<Bundle> bundle = fail(QString());
    {
        // This block ends the progress object's life before a message box below opens; the bundle
        // is declared outside to outlive it.
        WindowProgress progress(owner, language, ProgressRun::Bundle, RunHold::Stop::AtNextStep);
        BundleRequest request;
        request.seconds = seconds;
        // The window's own timer drives the link meanwhile, so the reports keep showing.
        request.runCycle = [&](double s) {
            progress.begin();
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < s * 1000 && link.connected() && !progress.stopRequested()) {
                // Percent of s seconds: 5000 ms of 20 s is 5000 / 200 = 25.
                progress.step(s > 0 ? int(clock.elapsed() / (s * 10)) : 100, tr("Сбор отчётов трекера"));
                QThread::msleep(5);
            }
            progress.end();
            // Running out of time is success; a lost link or a requested stop is not.
            return link.connected() && !progress.stopRequested();
        };
        request.progress = &progress;
        request.language = language;
        request.program = QStringLiteral("trovik ") + QCoreApplication::applicationVersion();
        bundle = gatherBundle(link, tap, request);
    }
    if (!bundle) {
        // A failure without a reason ends silently.
        if (!bundle.reason().isEmpty()) QMessageBox::warning(owner, tr("Пакет поддержки"), bundle.reason());
        return {};
    }
    // Handed to support, not to whoever shares the machine.
    if (!writeFileOrReport(owner, path, encodeBundle(*bundle), FileAccess::OwnerOnly)) return {};
    QMessageBox::information(owner, tr("Пакет поддержки"),
                             bundleSummary(*bundle, language).join(QLatin1Char('\n')));
    return path;
}
