// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The service report's texts in one language: the title block, the live status, the settings
// by key and the findings. The document (PDF or HTML) lays them out with the pictures.
#include "device/statusreport.h"
#include "device/trackerconnection.h"
#include "report/findingtext.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// What the report says of the tracker itself, gathered when it is made.
struct ReportFacts {
    TrackerIdentity identity;
    uint16_t firmware = 0;                  // major * 100 + minor; 0: not known
    std::optional<StatusFields> status;     // the live status at that moment
    std::optional<SettingsRecord> settings; // read from the tracker (none: not read)
    QDateTime madeAt;
    QString configuratorVersion;
};

using ReportLine = std::pair<QString, QString>; // caption, value

struct ReportSetting {
    QString key, page, caption, value; // caption: "Group / Caption"
};

struct ReportText {
    QString title, subtitle;
    std::vector<ReportLine> identity;
    QString statusTitle;
    std::vector<ReportLine> status; // empty: no status report was read
    QString noStatus;
    QString settingsTitle, noSettings;
    std::vector<ReportSetting> settings;
    QString findingsTitle, batteriesTitle;
    FindingTexts findings;
    QString picturesTitle, chartsCaption, trackCaption;
    QString pageWord; // "Page %1 of %2"
};

// The control password and every other secret setting (the APN passwords, the PINs) appear only
// as "set" or "not set".
ReportText reportText(const ReportFacts& facts, const ArchiveFindings& findings, Language language);
