// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/actions.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTextDocumentFragment>
#include <QThread>
#include <QTimer>
#include <QUrl>

// Holds helpers for small window commands: a bounded retry loop that keeps events flowing, used
// for the clipboard; a map address built from a checked setting and two coordinate strings; and a
// copy menu fed by a widget's hint. openWebMap() reads the setting through mapService() at each
// call, so a changed service is used the next time.
bool retryAnswering(const std::function<bool()>& attempt, int attempts) {
    for (int i = 0; i < attempts; ++i) {
        // The wait comes only between tries: three attempts mean two waits, and zero attempts
        // return false at once.
        if (i > 0) {
            QElapsedTimer wait;
            wait.start();
            while (wait.elapsed() < 50) {
                // User input is handled here too, so other handlers may run before the function
                // returns. The short sleep keeps the loop from using a whole processor core.
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                QThread::msleep(5);
            }
        }
        // Checked after the wait, because events handled there may have begun to close the
        // program.
        if (QCoreApplication::closingDown()) return false;
        if (attempt()) return true;
    }
    return false;
}

bool copyToClipboard(const QString& text) {
    QClipboard* clipboard = QApplication::clipboard();
    // 100 attempts have 99 waits of 50 ms between them, about 4.95 seconds, plus the time the
    // attempts take.
    return retryAnswering(
        [&] {
            QCoreApplication::processEvents();
            // setText() reports no failure, so reading the text back is how success is told.
            clipboard->setText(text);
            return clipboard->text() == text;
        },
        100);
}

QString mapService() {
    const QString service =
        QSettings().value(QStringLiteral("map/service"), DefaultMapService).toString().trimmed();
    const QUrl url(service);
    // A bare host name has no scheme and so gives the default, as does an empty setting.
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty())
        return QString::fromLatin1(DefaultMapService);
    // webMapAddress() adds a path that begins with a slash, so one at the end here would be
    // doubled.
    return service.endsWith('/') ? service.chopped(1) : service;
}

void setMapService(const QString& service) {
    // Stored unchecked; mapService() does the checking when it reads the value.
    QSettings().setValue(QStringLiteral("map/service"), service);
}

QString webMapAddress(const QString& service, const QString& latitude, const QString& longitude) {
    return service + QStringLiteral("/maps?f=q&hl=en&q=") + latitude + QLatin1Char(',') + longitude;
}

namespace {

// Qt hands the address to xdg-open and calls it a success once the program has started, so a
// desktop without a browser ("no method available") shows nothing. Here xdg-open's own answer
// counts: a failure within a few seconds is a failure; one still running then has started a
// browser that it waits for, and is left to it.
bool openOnDesktop(const QUrl& url) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return false;
    auto* process = new QProcess(qApp);
    process->setProgram(opener);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QEventLoop wait;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &wait, &QEventLoop::quit);
    QObject::connect(process, &QProcess::finished, &wait, &QEventLoop::quit);
    QObject::connect(process, &QProcess::errorOccurred, &wait, &QEventLoop::quit);
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start();
    giveUp.start(3000);
    if (process->state() != QProcess::NotRunning) wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (process->state() != QProcess::NotRunning) return true; // a browser is open and xdg-open waits for it
    const bool opened = process->error() == QProcess::UnknownError &&
                        process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    process->deleteLater();
    return opened;
#else
    return QDesktopServices::openUrl(url);
#endif
}

} // namespace

bool openWebMap(QWidget* parent, const QString& latitude, const QString& longitude) {
    const QString address = webMapAddress(mapService(), latitude, longitude);
    if (openOnDesktop(QUrl(address))) return true;
    // No browser: the address shown, selectable, so it can be opened by hand.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Trovik"),
                    QCoreApplication::translate("Actions", "Не удалось открыть браузер. Адрес карты:") +
                        QStringLiteral("\n\n") + address,
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("noBrowserMessage"));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
    return false;
}

QString plainHint(const QWidget* widget) {
    const QString hint = widget->toolTip();
    return Qt::mightBeRichText(hint) ? QTextDocumentFragment::fromHtml(hint).toPlainText() : hint;
}

void offerHintCopy(QWidget* widget) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget, [widget](const QPoint& at) {
        // The hint is read when the menu opens, so a later change of it is followed, and an empty
        // one opens no menu.
        const QString text = plainHint(widget);
        if (text.isEmpty()) return;
        QMenu menu(widget);
        menu.setObjectName(QStringLiteral("hintMenu"));
        // The value itself stands in the entry, so it can be read without hovering.
        const QString shown =
            widget->fontMetrics().elidedText(text.section(QLatin1Char('\n'), 0, 0), Qt::ElideRight,
                                             widget->fontMetrics().averageCharWidth() * 60);
        // The entry shows just the first line, cut to about 60 average characters; the full text
        // is what gets copied.
        QAction* copy = menu.addAction(QCoreApplication::translate("Actions", "&Копировать: %1").arg(shown));
        if (menu.exec(widget->mapToGlobal(at)) == copy) QApplication::clipboard()->setText(text);
    });
}
