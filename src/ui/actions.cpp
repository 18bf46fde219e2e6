// SPDX-License-Identifier: GPL-3.0-or-later
#include "actions.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QSettings>
#include <QThread>
#include <QUrl>

// Copies text to the clipboard and opens coordinates in a web map. Copying writes the text, reads
// it back and retries until both match or the application is closing, so the caller waits while
// events keep being dispatched. The map address joins the two coordinates to the saved service,
// which is checked when read, not when stored.
void copyToClipboard(const QString& text) {
    QClipboard* clipboard = QApplication::clipboard();
    for (;;) {
        QCoreApplication::processEvents();
        clipboard->setText(text);
        if (clipboard->text() == text || QCoreApplication::closingDown()) return;
        // Held by another program: wait 50 ms, still answering window messages.
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 50) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
    }
}

QString mapService() {
    const QString service =
        QSettings().value(QStringLiteral("map/service"), DefaultMapService).toString().trimmed();
    const QUrl url(service);
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty())
        return QString::fromLatin1(DefaultMapService);
    // webMapAddress adds its own leading slash, so one trailing slash is dropped here: a service
    // ending in "/osm/" gives "/osm/maps", not "/osm//maps".
    return service.endsWith('/') ? service.chopped(1) : service;
}

void setMapService(const QString& service) {
    QSettings().setValue(QStringLiteral("map/service"), service);
}

QString webMapAddress(const QString& service, const QString& latitude, const QString& longitude) {
    return service + QStringLiteral("/maps?f=q&hl=en&q=") + latitude + QLatin1Char(',') + longitude;
}

void openWebMap(const QString& latitude, const QString& longitude) {
    QDesktopServices::openUrl(QUrl(webMapAddress(mapService(), latitude, longitude)));
}
