// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/archivesummary.h"

#include "archive/archiverecord.h"
#include "archive/archivevalues.h"
#include "device/cformat.h"

#include <QHash>
#include <algorithm>

// Condenses archive rows into totals, ranges and failure counts, and words those figures for
// display. summarizeArchive makes one pass over the rows, counting damaged records apart before
// any of their values is used, then breaks the gathered error texts into words. The summary text
// functions work only on the finished figures, so they can be called in any order.
ArchiveSummary summarizeArchive(const ArchiveTable& table, const std::vector<int>& rows) {
    ArchiveSummary s;
    QHash<QString, int> errorText; // a record's error text, counted: few kinds in a whole archive
    for (const int row : rows) {
        if (row < 0 || size_t(row) >= table.records.size()) continue;
        const uint8_t* r = table.records[size_t(row)].data();
        if (!CheckArchiveRecord(r)) {
            ++s.leftOut;
            continue;
        }
        const uint32_t time = recordTime(r);
        const double volts = batteryVolts(r);
        const int celsius = temperatureCelsius(r);
        // The first good record seeds the ranges; starting from the struct's zeros, a lowest
        // voltage of 3.9 would stay 0. The count is raised only after this test, and damaged
        // records never reach it.
        if (s.records == 0) {
            s.firstTime = s.lastTime = time;
            s.batteryMin = s.batteryMax = s.batteryLast = volts;
            s.temperatureMin = s.temperatureMax = celsius;
        }
        ++s.records;
        if (isSent(r)) ++s.sent;
        s.firstTime = std::min(s.firstTime, time);
        if (time >= s.lastTime) { // the latest record, the later in the rows on a tie
            s.lastTime = time;
            s.batteryLast = volts;
        }
        s.batteryMin = std::min(s.batteryMin, volts);
        s.batteryMax = std::max(s.batteryMax, volts);
        s.temperatureMin = std::min(s.temperatureMin, celsius);
        s.temperatureMax = std::max(s.temperatureMax, celsius);
        // Whole texts are counted here and split after the loop, so each distinct text is split
        // once however many records share it.
        ++errorText[archiveErrorText(r)];
    }
    // With "GPS Bat" on 3 records and "GPS" on 2, GPS comes to 5 and Bat to 3.
    QHash<QString, int> byWord;
    for (auto it = errorText.cbegin(); it != errorText.cend(); ++it)
        for (const QString& word : it.key().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            byWord[word] += it.value();
    for (auto it = byWord.cbegin(); it != byWord.cend(); ++it)
        s.errors.emplace_back(it.key(), it.value());
    // QHash iterates in no fixed order, so the tie by word is what keeps the list the same from
    // run to run.
    std::sort(s.errors.begin(), s.errors.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    return s;
}

QString summaryVolts(double volts) {
    return cFixed(volts, 2) + QStringLiteral(" V");
}

QString summaryCelsius(int celsius) {
    return QString::number(celsius) + QStringLiteral(" °C");
}

QString summaryShare(int part, int whole, Language language) {
    // A whole of 0 gives 0.0% instead of a division by zero. 747 of 765 is 97.647, written as
    // 97.6%.
    return QStringLiteral("%1% (%2 %3 %4)")
        .arg(cFixed(whole ? 100.0 * part / whole : 0, 1))
        .arg(part)
        .arg(BiText{"из", "of"}.text(language))
        .arg(whole);
}

QString summaryErrors(const ArchiveSummary& s, size_t most, Language language) {
    QStringList top;
    for (size_t i = 0; i < s.errors.size() && i < most; ++i)
        top << s.errors[i].first + QLatin1Char(' ') + QString::number(s.errors[i].second);
    return top.isEmpty() ? BiText{"нет", "none"}.text(language) : top.join(QStringLiteral(", "));
}

QString summaryLeftOut(const ArchiveSummary& s, Language language) {
    if (s.leftOut == 0) return {};
    // A table holds no erased slot: what fails is the checksum, or a time of 0.
    return BiText{"%1 (неверна контрольная сумма или нет времени)", "%1 (checksum wrong or time missing)"}
        .text(language)
        .arg(s.leftOut);
}
