// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/window/reportflow.h"

#include "report/paint/reportdocument.h"
#include "settings/window/settingsflow.h"
#include "window/filedialogs.h"
#include "window/progress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace {

QString askReportFile(QWidget* parent, const TrackerIdentity& tracker) {
    // The IMEI is passed for the suggested file name only when the identity is known; otherwise 0
    // goes in its place.
    return askSaveFile(parent,
                       QCoreApplication::translate("ReportFlow", "Отчёт PDF (*.pdf);;Страница HTML (*.html)"),
                       QStringLiteral("pdf"),
                       trackerFileName(QStringLiteral("Report"), tracker.known ? tracker.imei : 0,
                                       QStringLiteral("pdf"), QStringLiteral("Report.pdf")));
}

ReportFormat formatOf(const QString& path) {
    // The format follows the path's suffix, not the filter picked in the dialog. Case does not
    // matter, so "Report.HTML" is a page; any other suffix, or none, means PDF.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm") ? ReportFormat::Html
                                                                             : ReportFormat::Pdf;
}

bool writeReport(QWidget* parent, const QString& path, const ArchiveTable& table,
                 const std::vector<int>& rows, const ReportFacts& facts, Language language) {
    return writeFileOrReport(parent, path, reportDocument({table, rows, facts, language}, formatOf(path)));
}

} // namespace

QString saveReport(QWidget* parent, const ArchiveTable& table, const std::vector<int>& rows,
                   const ReportFacts& facts, Language language) {
    const QString path = askReportFile(parent, facts.identity);
    // An empty path means the dialog was cancelled, and the && then skips building the document.
    // The caller gets an empty string for a cancel and for a failed write alike.
    return !path.isEmpty() && writeReport(parent, path, table, rows, facts, language) ? path : QString();
}

QString runReportCommand(QWidget* owner, DeviceLink& link, const std::optional<StatusFields>& status,
                         Language language, LastDownload* last) {
    if (!link.connected()) return {};
    // The file is asked for before the password and the download, so a cancel here ends the
    // command before any of the long work starts.
    const QString path = askReportFile(owner, link.connection().identity);
    if (path.isEmpty()) return {};
    WindowPasswordPrompts prompts(owner, language);
    // A null `reuse`, from a missing `last` or from of(), makes gatherReport download the archive
    // itself. The progress window is made by the lambda at that moment, not here.
    ReportSteps steps{prompts, last ? last->of(link) : nullptr, [owner, language] {
                          return std::make_unique<WindowProgress>(owner, language, ProgressRun::Report,
                                                                  RunHold::Stop::AtNextStep);
                      }};
    ReportGathered gathered;
    const auto gatheredOk = gatherReport(link, status, steps, gathered, language);
    // A partial archive must not pass for the whole one; a whole one is kept for what follows.
    if (last && gathered.download) {
        // Reached only when this run made a download: a reused archive or a stop at the settings
        // leaves `last` as it was. Success includes a tracker without recent records.
        if (gatheredOk)
            last->keep(link, gathered.read);
        else
            last->clear();
    }
    if (!gatheredOk) {
        // The reason is empty when the user cancelled the password or stopped the download, and
        // then no message box appears.
        if (!gatheredOk.reason().isEmpty())
            QMessageBox::warning(owner, QCoreApplication::translate("ReportFlow", "Отчёт"),
                                 gatheredOk.reason());
        return {};
    }
    // gathered.table is set once gatherReport succeeds, to the reused archive or to gathered.read.
    // The report covers all its rows, while saveReport takes the rows from its caller.
    return writeReport(owner, path, *gathered.table, allRows(*gathered.table), gathered.facts, language)
               ? path
               : QString();
}
