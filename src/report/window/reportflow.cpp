// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/window/reportflow.h"

#include "report/window/reportdocument.h"
#include "settings/window/settingsflow.h"
#include "window/filedialogs.h"
#include "window/progress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace {

QString askReportFile(QWidget* parent) {
    return askSaveFile(parent,
                       QCoreApplication::translate("ReportFlow", "Отчёт PDF (*.pdf);;Страница HTML (*.html)"),
                       QStringLiteral("pdf"), QStringLiteral("Report.pdf"));
}

ReportFormat formatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm") ? ReportFormat::Html
                                                                             : ReportFormat::Pdf;
}

bool writeReport(QWidget* parent, const QString& path, const ArchiveTable& table,
                 const std::vector<int>& rows, const ReportFacts& facts, Language language) {
    return writeFileOrReport(parent, path, reportDocument({table, rows, facts, language}, formatOf(path)));
}

} // namespace

ReportFacts reportFactsOf(const DeviceLink& link, const std::optional<StatusFields>& status) {
    ReportFacts facts;
    facts.identity = link.connection().identity;
    facts.firmware = link.connection().DeviceVersion;
    facts.status = status;
    // Only a record read from this tracker and opened with its password (or holding none) during
    // this connection: a read whose password was cancelled, or another tracker's record kept from
    // before, must not be shown. All zeros until read: then the report says they were not read.
    if (link.passwordAccepted() && link.holdsSettingsOfThisConnection())
        facts.settings = link.connection().SettingsBlock;
    facts.madeAt = QDateTime::currentDateTime();
    facts.configuratorVersion = QCoreApplication::applicationVersion();
    return facts;
}

QString saveReport(QWidget* parent, const ArchiveTable& table, const std::vector<int>& rows,
                   const ReportFacts& facts, Language language) {
    const QString path = askReportFile(parent);
    return !path.isEmpty() && writeReport(parent, path, table, rows, facts, language) ? path : QString();
}

QString runReportCommand(QWidget* owner, DeviceLink& link, const std::optional<StatusFields>& status,
                         Language language, LastDownload* last) {
    if (!link.connected()) return {};
    const QString path = askReportFile(owner);
    if (path.isEmpty()) return {};
    SettingsRecord record;
    WindowPasswordPrompts prompts(owner, language);
    if (const auto opened = openSettingsForEdit(link, record, prompts); !opened) {
        if (opened.kind() != SettingsOutcome::PasswordCancelled)
            QMessageBox::warning(owner, QCoreApplication::translate("ReportFlow", "Отчёт"),
                                 settingsOutcomeReason(opened.kind(), language));
        return {};
    }
    // An archive just read whole from this tracker is the one it holds: it is not read again.
    const ArchiveTable* table = last ? last->of(link) : nullptr;
    ArchiveTable read;
    if (!table) {
        ArchiveOutcome outcome;
        {
            WindowProgress progress(owner, language, ProgressRun::Report, RunHold::Stop::AtNextStep);
            outcome = downloadArchive(link, Sim2Columns{sim2InUse(record.data()), Sim2From::Tracker, {}},
                                      progress, read, language);
        }
        // A partial archive must not pass for the whole one.
        if (outcome != ArchiveOutcome::Done && outcome != ArchiveOutcome::NoRecentRecords) {
            if (last) last->clear();
            if (outcome != ArchiveOutcome::Stopped)
                QMessageBox::warning(
                    owner, QCoreApplication::translate("ReportFlow", "Отчёт"),
                    QCoreApplication::translate("ReportFlow", "Архив не загружен: отчёт не записан."));
            return {};
        }
        if (last) last->keep(link, read);
        table = &read;
    }
    ReportFacts facts = reportFactsOf(link, status);
    facts.settings = record;
    return writeReport(owner, path, *table, allRows(*table), facts, language) ? path : QString();
}
