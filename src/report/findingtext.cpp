// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/findingtext.h"

#include "device/cformat.h"
#include "device/devicetime.h"

#include <algorithm>

namespace {

// Words the figures of ArchiveFindings as sentences and table cells in the chosen language.
// findingTexts puts them in order and leaves batteries, silences, temperature and failures to a
// function each; these choose a sentence by which figures are known and fill its numbered places.
// Nothing is measured again here, apart from the mean and extremes of battery service and the
// total of the silences. The texts are plain, so a writer of markup has to escape them. The band
// names below are indexed by SignalBand and must keep its order.
const BiText BandNames[SignalBands] = {{"слабый (CSQ 0–9)", "weak (CSQ 0–9)"},
                                       {"средний (CSQ 10–14)", "fair (CSQ 10–14)"},
                                       {"хороший (CSQ 15–19)", "good (CSQ 15–19)"},
                                       {"отличный (CSQ 20–31)", "excellent (CSQ 20–31)"},
                                       {"нет сигнала или отказ SIM", "no signal or SIM failure"}};

// What each word of the "Errors" column means.
struct ErrorMeaning {
    const char* word;
    BiText meaning;
};
// Looked up by the exact word the summary uses. A word without an entry gets no explanation in
// errorsSentence, so a new failure word needs a line here.
const ErrorMeaning ErrorMeanings[] = {{"GSM", {"отправка не удалась", "send failed"}},
                                      {"GPS", {"нет координат", "no position"}},
                                      {"BT", {"Bluetooth", "Bluetooth"}},
                                      {"IMU", {"датчик движения", "motion sensor"}},
                                      {"SIM1", {"отказ SIM1", "SIM1 failure"}},
                                      {"SIM2", {"отказ SIM2", "SIM2 failure"}},
                                      {"Bat", {"батарея разряжена", "battery low"}}};

QString when(uint32_t time, Language language) {
    return FormatDeviceTime(time, language);
}

QString days(double value, Language language) {
    return BiText{"%1 сут.", "%1 days"}.text(language).arg(cFixed(value, 1));
}

// `index` counts from 0 and must be within f.batteries; the reader sees it from 1. A battery whose
// fitting was not seen has an unknown start, so its days are worded as a lower bound.
QString batterySentence(const ArchiveFindings& f, size_t index, Language l) {
    const BatteryService& b = f.batteries[index];
    const QString number = QString::number(index + 1);
    const QString volts = BiText{"напряжение от %1 до %2", "from %1 to %2"}.text(l).arg(
        summaryVolts(b.startVolts), summaryVolts(b.endVolts));
    // findBatteries marks every battery but the last as replaced, so this branch is the one in
    // use, the only battery that daysLeft speaks of.
    if (!b.replaced) {
        QString text =
            (b.fittedSeen ? BiText{"Батарея %1 (в работе): установлена %2, служит %3, %4",
                                   "Battery %1 (in use): fitted %2, in service for %3, %4"}
                          : BiText{"Батарея %1 (в работе): стояла уже до первой записи (%2), служит "
                                   "не меньше %3, %4",
                                   "Battery %1 (in use): in before the first record (%2), in "
                                   "service for at least %3, %4"})
                .text(l)
                .arg(number, when(b.from, l), days(b.days(), l), volts);
        // Three endings: no projection, one from the mean service of earlier batteries, or one
        // from the voltage slope. Only the last names a voltage, since the mean does not depend on
        // it. The optional is read only after this test.
        if (!f.daysLeft)
            text += BiText{"; сколько ей осталось, пока предсказать нельзя.",
                           "; the days it has left cannot be projected yet."}
                        .text(l);
        else if (f.daysLeftFromHistory)
            text += BiText{"; осталось около %1 по средней службе прежних батарей.",
                           "; about %1 left at the mean service of the batteries before it."}
                        .text(l)
                        .arg(days(*f.daysLeft, l));
        else
            text += BiText{"; осталось около %1 до %2 при нынешнем спаде напряжения.",
                           "; about %1 left until %2 at its present voltage slope."}
                        .text(l)
                        .arg(days(*f.daysLeft, l), summaryVolts(BatteryLowVolts));
        return text;
    }
    // Both wordings take the same five values in the same order, so a change to the places in one
    // has to be made in the other and in both languages.
    return (b.fittedSeen
                ? BiText{"Батарея %1: установлена %2, заменена после %3: %4 службы, %5.",
                         "Battery %1: fitted %2, replaced after %3: %4 of service, %5."}
                : BiText{"Батарея %1: стояла уже до первой записи (%2), заменена после %3: не меньше "
                         "%4 службы, %5.",
                         "Battery %1: in before the first record (%2), replaced after %3: at least "
                         "%4 of service, %5."})
        .text(l)
        .arg(number, when(b.from, l), when(b.to, l), days(b.days(), l), volts);
}

// Summarises the whole services only: the battery already in place at the first record and the one
// still in use have no complete span, and would pull the mean down.
QString batteriesAtAGlance(const ArchiveFindings& f, Language l) {
    std::vector<double> served;
    for (const BatteryService& b : f.batteries)
        if (b.fittedSeen && b.replaced) served.push_back(b.days());
    // Every battery after the first came by a replacement. With three batteries this gives 2,
    // while only the middle one counts as a whole service. Needs at least one battery, which
    // findingTexts sees to by returning early when there are no records.
    const int replacements = int(f.batteries.size()) - 1;
    // Also keeps the minimum, the maximum and the division below from meeting an empty list.
    if (served.empty())
        return BiText{"Замен батареи в архиве: %1; полной службы ни одной батареи архив не охватывает.",
                      "Battery replacements in the archive: %1; it spans no battery's whole service."}
            .text(l)
            .arg(replacements);
    const auto [low, high] = std::minmax_element(served.begin(), served.end());
    double sum = 0;
    for (const double d : served)
        sum += d;
    // Each arg call fills the lowest numbered places still open, so the calls must follow the
    // numbering: the count takes %1, the three durations %2 to %4, the number of services %5.
    return BiText{"Замен батареи в архиве: %1; батарея служила от %2 до %3, в среднем %4 (полных служб: %5).",
                  "Battery replacements in the archive: %1; a battery served from %2 to %3, %4 on average "
                  "(whole services: %5)."}
        .text(l)
        .arg(replacements)
        .arg(days(*low, l), days(*high, l), days(sum / double(served.size()), l))
        .arg(served.size());
}

QString silencesSentence(const ArchiveFindings& f, Language l) {
    // A phrase set into the sentences below, telling the reader whether the measure is the
    // configured period or one estimated from the archive itself.
    const QString period =
        (f.periodFromSettings
             ? BiText{"периода расписания (%1)", "the schedule's period (%1)"}
             : BiText{"обычного промежутка между сеансами (%1)", "the usual gap between sessions (%1)"})
            .text(l)
            .arg(durationText(f.periodSeconds, l));
    // Without a period findInArchive records no silence at all, so an empty list would prove
    // nothing; this test has to come before the one for an empty list.
    if (f.periodSeconds <= 0)
        return BiText{
            "Промежутки между сеансами оценить не по чему: в архиве меньше двух сеансов.",
            "The gaps between sessions cannot be judged: the archive holds fewer than two sessions."}
            .text(l);
    if (f.silences.empty())
        return BiText{"Молчаний дольше двойного %1 нет.", "No silence longer than twice %1."}.text(l).arg(
            period);
    // A copy, because the findings are read-only and keep their silences in time order.
    std::vector<Silence> longest = f.silences;
    std::sort(longest.begin(), longest.end(),
              [](const Silence& a, const Silence& b) { return a.to - a.from > b.to - b.from; });
    // Only the listing is cut to five. The count and the total still cover all silences: with
    // eight of them the sentence says 8 and names five.
    if (longest.size() > 5) longest.resize(5);
    // Summed in 64 bits, as many long gaps together can exceed 32.
    int64_t total = 0;
    for (const Silence& s : f.silences)
        total += int64_t(s.to) - int64_t(s.from);
    QStringList spans;
    for (const Silence& s : longest)
        spans << BiText{"%1 с %2 по %3", "%1 from %2 to %3"}.text(l).arg(
            durationText(int64_t(s.to) - s.from, l), when(s.from, l), when(s.to, l));
    return BiText{"Молчаний дольше двойного %1: %2, всего %3; самые долгие: %4.",
                  "Silences longer than twice %1: %2, %3 in all; the longest: %4."}
        .text(l)
        .arg(period)
        .arg(f.silences.size())
        .arg(durationText(total, l), spans.join(QStringLiteral("; ")));
}

// The times are those of the first session at each extreme, as findInArchive found them. Without
// the settings only the extremes are given, as there are no limits to hold them against.
QString temperatureSentence(const ArchiveFindings& f, Language l) {
    const ArchiveSummary& s = f.summary;
    QString text =
        BiText{"Температура от %1 (%2) до %3 (%4).", "Temperature from %1 (%2) to %3 (%4)."}.text(l).arg(
            summaryCelsius(s.temperatureMin), when(f.coldestTime, l), summaryCelsius(s.temperatureMax),
            when(f.warmestTime, l));
    if (!f.rangeKnown)
        return text + QLatin1Char(' ') +
               BiText{"Заданный диапазон неизвестен: настройки не прочитаны.",
                      "The configured range is not known: the settings were not read."}
                   .text(l);
    // A temperature equal to a limit is inside the range, since findInArchive counts only what
    // lies strictly beyond it.
    return text + QLatin1Char(' ') +
           BiText{"Вне заданного диапазона %1…%2: ниже %3, выше %4.",
                  "Outside the configured range %1 to %2: below it %3, above it %4."}
               .text(l)
               .arg(summaryCelsius(f.rangeLow), summaryCelsius(f.rangeHigh), durationText(f.secondsBelow, l),
                    durationText(f.secondsAbove, l));
}

QString errorsSentence(const ArchiveFindings& f, Language l) {
    const ArchiveSummary& s = f.summary;
    if (s.errors.empty()) return BiText{"Сбоев записи не отмечают.", "The records note no failure."}.text(l);
    QStringList meanings;
    // The limit of 5 matches the one given to summaryErrors below; change both together, or the
    // explanations no longer go with the listed failures.
    for (size_t i = 0; i < s.errors.size() && i < 5; ++i)
        for (const ErrorMeaning& m : ErrorMeanings)
            if (s.errors[i].first == QLatin1String(m.word))
                meanings << s.errors[i].first + QStringLiteral(" — ") + m.meaning.text(l);
    return BiText{"Чаще всего записи отмечают: %1 (%2).", "The failures the records note most: %1 (%2)."}
        .text(l)
        .arg(summaryErrors(s, 5, l), meanings.join(QStringLiteral("; ")));
}

} // namespace

QString durationText(int64_t seconds, Language language) {
    // One day and an hour, 90000 s, is still written as 25.0 h; exactly 172800 s is the first
    // value written in days, as 2.0.
    if (seconds < 2 * 86400)
        return BiText{"%1 ч", "%1 h"}.text(language).arg(cFixed(double(seconds) / 3600.0, 1));
    return days(double(seconds) / 86400.0, language);
}

// The order of the lines is part of the result: the report writers print the overview as it comes,
// and take the first and last entries of `batteries` by position.
FindingTexts findingTexts(const ArchiveFindings& f, Language l) {
    FindingTexts t;
    const ArchiveSummary& s = f.summary;
    // Built ahead of the early return because both outcomes use it; it stays empty when nothing
    // was left out, and then no line is added.
    const QString leftOut = s.leftOut == 0 ? QString()
                                           : BiText{"Записей не учтено в выводах и на рисунках: %1.",
                                                    "Records left out of the findings and the pictures: %1."}
                                                 .text(l)
                                                 .arg(summaryLeftOut(s, l));
    // Minima, maxima and times mean nothing without a record, so the rest is skipped. The battery
    // lists stay empty, and by that the report writers know to drop their battery section.
    if (s.records == 0) {
        // Tells an archive with nothing in it from one whose records were all left out.
        t.overview << (s.leftOut == 0 ? BiText{"В архиве нет ни одной записи: выводов нет.",
                                               "The archive holds no record: no findings."}
                                      : BiText{"В архиве нет ни одной целой записи: выводов нет.",
                                               "The archive holds no sound record: no findings."})
                          .text(l);
        if (!leftOut.isEmpty()) t.overview << leftOut;
        return t;
    }
    t.overview
        << BiText{"Записей: %1, с %2 по %3.", "Records: %1, from %2 to %3."}.text(l).arg(s.records).arg(
               when(s.firstTime, l), when(s.lastTime, l));
    if (!leftOut.isEmpty()) t.overview << leftOut;
    t.overview << BiText{"Батарея: мин. %1, макс. %2, последняя %3.", "Battery: min %1, max %2, last %3."}
                      .text(l)
                      .arg(summaryVolts(s.batteryMin), summaryVolts(s.batteryMax),
                           summaryVolts(s.batteryLast));
    // The first share is of all records, the other two each of that SIM's own sessions, so the
    // percentages are not meant to add up.
    t.overview << BiText{"Передано сеансов: %1; через SIM1: %2; через SIM2: %3.",
                         "Sessions sent: %1; through SIM1: %2; through SIM2: %3."}
                      .text(l)
                      .arg(summaryShare(s.sent, s.records, l),
                           summaryShare(f.bySim[0].sent, f.bySim[0].sessions, l),
                           summaryShare(f.bySim[1].sent, f.bySim[1].sessions, l));
    QStringList bands;
    // A band that no session fell into is passed over rather than shown as a share of nothing.
    for (int b = 0; b < SignalBands; ++b)
        if (f.byBand[size_t(b)].sessions > 0)
            bands << BandNames[b].text(l) + QStringLiteral(": ") +
                         summaryShare(f.byBand[size_t(b)].sent, f.byBand[size_t(b)].sessions, l);
    t.overview << BiText{"Передано по сигналу SIM в работе: %1.", "Sent by the signal of the SIM in use: %1."}
                      .text(l)
                      .arg(bands.join(QStringLiteral("; ")));
    t.overview << BiText{"Сеансов с верными координатами: %1.", "Sessions with a valid fix: %1."}.text(l).arg(
        summaryShare(f.withFix, s.records, l));
    t.overview << silencesSentence(f, l);
    t.overview << temperatureSentence(f, l);
    t.overview << errorsSentence(f, l);
    // The glance goes first and the batteries follow in time order, so front() is the glance and
    // back() the sentence on the battery in use. Both report writers count on that.
    t.batteries << batteriesAtAGlance(f, l);
    for (size_t i = 0; i < f.batteries.size(); ++i)
        t.batteries << batterySentence(f, i, l);
    // Five titles, in the order of the cells pushed below; the PDF also has five column widths to
    // match.
    if (!f.batteries.empty())
        t.batteryColumns =
            QStringList{BiText{"№", "No."}.text(l), BiText{"Установлена", "Fitted"}.text(l),
                        BiText{"Заменена", "Replaced"}.text(l), BiText{"Служба", "Service"}.text(l),
                        BiText{"Напряжение", "Voltage"}.text(l)};
    for (size_t i = 0; i < f.batteries.size(); ++i) {
        const BatteryService& b = f.batteries[i];
        // Fitted before the first record: its start and service are at least those shown.
        const QString before = b.fittedSeen ? QString() : BiText{"до ", "by "}.text(l);
        // For a battery already in place at the first record, the cells read like "by" its date
        // and "≥ 40.0 days"; one still in use has words instead of a replacement date.
        t.batteryRows.push_back(
            {QString::number(i + 1), before + when(b.from, l),
             b.replaced ? when(b.to, l) : BiText{"в работе", "in use"}.text(l),
             (b.fittedSeen ? QString() : QStringLiteral("≥ ")) + days(b.days(), l),
             summaryVolts(b.startVolts) + QStringLiteral(" → ") + summaryVolts(b.endVolts)});
    }
    return t;
}
