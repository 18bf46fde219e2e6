// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML page: one file, every text escaped, the pictures inline (SVG, or PNG without Qt SVG).
#include "report/paint/reportdocument.h"
#include "report/paint/reportpictures.h"

namespace {

// Builds the page as one string from top to bottom: title block, findings, pictures, batteries,
// tracker status and settings, with the styles in the head. The wording comes ready from
// reportText and passes through this function before it enters the markup. Only the pictures go in
// as they are, being markup already, so a new piece of text has to be escaped here too.
QString esc(const QString& text) {
    return text.toHtmlEscaped();
}

QString rowsOf(const std::vector<ReportLine>& lines) {
    QString html = QStringLiteral("<table>\n");
    // Both texts go in with one arg call, which fills the places in a single pass: a "%2" inside
    // the first text is left as it is. Two chained calls would replace it.
    for (const ReportLine& line : lines)
        html += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n").arg(esc(line.first), esc(line.second));
    return html + QStringLiteral("</table>\n");
}

} // namespace

QByteArray reportHtml(const ReportInput& in) {
    // A null pointer stands for settings that were not read; the findings then estimate the period
    // and give no range.
    const ReportText t = reportText(
        in.facts, findInArchive(in.table, in.rows, in.facts.settings ? &*in.facts.settings : nullptr),
        in.language);
    ReportPictures pictures(in.table, in.rows, in.language);
    // The percent signs in the styles survive arg because no digit follows them; "%" and a digit
    // would be taken for a place to fill.
    QString html =
        QStringLiteral(
            "<!DOCTYPE html>\n<html lang=\"%1\">\n<head>\n<meta charset=\"utf-8\">\n<title>%2</title>\n"
            "<style>\nbody{font-family:sans-serif;max-width:60em;margin:2em auto;color:#111}\n"
            ".title{border:2px solid #284682;padding:0.5em 1em}\nth{text-align:left;font-weight:normal;"
            "color:#444;padding-right:1em;vertical-align:top}\ntable{border-collapse:collapse}\n"
            "tr:nth-child(even){background:#f0f0f0}\ncode{font-size:90%}\nfigure{margin:1em 0}\n"
            "svg,img{max-width:100%;height:auto}\n</style>\n</head>\n<body>\n")
            .arg(isEnglish(in.language) ? QStringLiteral("en") : QStringLiteral("ru"), esc(t.title));
    html +=
        QStringLiteral("<div class=\"title\">\n<h1>%1</h1>\n<p>%2</p>\n").arg(esc(t.title), esc(t.subtitle));
    html += rowsOf(t.identity) + QStringLiteral("</div>\n");

    html += QStringLiteral("<h2>%1</h2>\n<ul>\n").arg(esc(t.findingsTitle));
    for (const QString& s : t.findings.overview)
        html += QStringLiteral("<li>%1</li>\n").arg(esc(s));
    html += QStringLiteral("</ul>\n<h2>%1</h2>\n").arg(esc(t.picturesTitle));
    // The picture markup and its caption share one arg call, so percent signs within the picture
    // cannot take the caption.
    html += QStringLiteral("<figure>\n%1<figcaption>%2</figcaption>\n</figure>\n")
                .arg(pictures.chartsHtml(), esc(t.chartsCaption));
    html += QStringLiteral("<figure>\n%1<figcaption>%2</figcaption>\n</figure>\n")
                .arg(pictures.trackHtml(), esc(t.trackCaption));
    // Empty when the archive has no valid record.
    if (!t.findings.batteries.isEmpty()) {
        const FindingTexts& f = t.findings;
        html +=
            QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n").arg(esc(t.batteriesTitle), esc(f.batteries.front()));
        if (!f.batteryRows.empty()) {
            html += QStringLiteral("<table>\n<tr>");
            for (const QString& c : f.batteryColumns)
                html += QStringLiteral("<th>%1</th>").arg(esc(c));
            html += QStringLiteral("</tr>\n");
            for (const QStringList& r : f.batteryRows) {
                html += QStringLiteral("<tr>");
                for (const QString& c : r)
                    html += QStringLiteral("<td>%1</td>").arg(esc(c));
                html += QStringLiteral("</tr>\n");
            }
            // The last sentence is about the battery in use; the days it has left are not in the
            // table.
            html += QStringLiteral("</table>\n<p>%1</p>\n").arg(esc(f.batteries.back()));
        }
    }

    html += QStringLiteral("<h2>%1</h2>\n").arg(esc(t.statusTitle));
    html += t.status.empty() ? QStringLiteral("<p>%1</p>\n").arg(esc(t.noStatus)) : rowsOf(t.status);

    html += QStringLiteral("<h2>%1</h2>\n").arg(esc(t.settingsTitle));
    if (t.settings.empty()) html += QStringLiteral("<p>%1</p>\n").arg(esc(t.noSettings));
    // Null means that no settings table is open yet.
    QString page;
    for (const ReportSetting& s : t.settings) {
        // One heading and table for each run of equal pages: A, A, B gives two tables. Settings of
        // a page therefore have to stand together. The previous table is closed before the next
        // heading.
        if (s.page != page) {
            html += page.isNull() ? QString() : QStringLiteral("</table>\n");
            page = s.page;
            html += QStringLiteral("<h3>%1</h3>\n<table>\n").arg(esc(page));
        }
        html += QStringLiteral("<tr><th><code>%1</code></th><th>%2</th><td>%3</td></tr>\n")
                    .arg(esc(s.key), esc(s.caption), esc(s.value));
    }
    if (!page.isNull()) html += QStringLiteral("</table>\n");
    html += QStringLiteral("</body>\n</html>\n");
    return html.toUtf8();
}
