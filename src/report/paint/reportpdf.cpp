// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF: laid out twice on the writer's own metrics, once to count the pages for "Page N of
// M", once to paint.
#include "report/paint/reportdocument.h"
#include "report/paint/reportpictures.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace {

// The writer at the screen's resolution, so that the pictures paint one pixel to one unit and
// their fonts keep their size.
constexpr int Dpi = 96;

// Places blocks down a page with the cursor y_ and starts a new page when one does not fit.
// Without a painter it only measures: the cursor and page count move just the same, but nothing is
// drawn. reportPdf depends on this, running the same layout first to count and then to paint, so
// whatever moves y_ or breaks a page must not depend on painter_, except for the call that adds
// the page to the file.
class PageFlow {
  public:
    PageFlow(QPdfWriter& writer, QPainter* painter, int pages, const QString& pageWord)
        : writer_(writer), painter_(painter), pages_(pages), pageWord_(pageWord) {
        const QRect page = writer.pageLayout().paintRectPixels(Dpi);
        // The foot of the page is kept out of the area, so no block runs into the page number.
        area_ = QRectF(0, 0, page.width(), page.height() - FooterHeight);
        y_ = 0;
        // Counts the first page and, when painting, writes its number at once; the painter must be
        // active by then.
        startPage();
    }
    // The number of the current page, which is the total only after the whole layout has run.
    int pages() const { return page_; }

    QFont font(double points, bool bold = false) const {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(points);
        f.setBold(bold);
        // Any letter spacing keeps "fi" two letters: a ligature glyph would break search and copy.
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
        return f;
    }
    // Text wrapped to `width` at `x`, moved to the next page when it does not fit.
    void paragraph(const QString& text, const QFont& font, double gapAfter = 4, double x = 0,
                   QColor colour = Qt::black) {
        const double h = height(text, font, area_.width() - x);
        fit(h);
        draw(QRectF(x, y_, area_.width() - x, h), text, font, colour);
        y_ += h + gapAfter;
    }
    // A heading on the page of the first `keepWith` of what follows, never alone at a foot.
    void heading(const QString& text, double keepWith = 60) {
        // Asks for the space above, the title, the gap below and what follows in one go, so the
        // paragraph call after it finds its room already secured.
        fit(8 + height(text, font(13, true), area_.width()) + 6 + keepWith);
        y_ += 8;
        paragraph(text, font(13, true), 6);
    }
    // A title within a section, kept with the row below it.
    void subheading(const QString& text) {
        const QFont f = font(11, true);
        // A one-letter cell stands in for the row to come, whose text is not known here: the title
        // keeps room for a row of one line.
        fit(height(text, f, area_.width()) + 3 + rowHeight({QStringLiteral("X")}, {1.0}, font(8)));
        paragraph(text, f, 3);
    }
    // The 6 and the 2 are the margins that row() leaves: 3 at each side, 1 above and below.
    // `shares` needs an entry for each cell.
    double rowHeight(const QStringList& cells, const std::vector<double>& shares, const QFont& font) const {
        double h = 0;
        for (int i = 0; i < cells.size(); ++i)
            h = std::max(h, height(cells[i], font, shares[size_t(i)] * area_.width() - 6));
        return h + 2;
    }
    double paragraphHeight(const QString& text, const QFont& font, double gapAfter = 4) const {
        return height(text, font, area_.width()) + gapAfter;
    }
    // Has to match what picture() asks of fit(), as a heading uses it to stay on the picture's
    // page.
    double pictureHeight(const QString& caption, double aspect) const {
        return height(caption, font(9), area_.width()) + 2 + area_.width() * aspect;
    }
    // A row of cells whose widths are shares of the line; the row's height is its tallest cell.
    void row(const QStringList& cells, const std::vector<double>& shares, const QFont& font, bool shaded) {
        const double h = rowHeight(cells, shares, font);
        fit(h);
        // Shading goes first, or it would cover the text.
        if (painter_ && shaded) painter_->fillRect(QRectF(0, y_, area_.width(), h), QColor(240, 240, 240));
        double x = 0;
        for (int i = 0; i < cells.size(); ++i) {
            const double w = shares[size_t(i)] * area_.width();
            draw(QRectF(x + 3, y_ + 1, w - 6, h - 2), cells[i], font,
                 i == 0 ? QColor(70, 70, 70) : Qt::black);
            x += w;
        }
        y_ += h;
    }
    // A picture under its caption, the two kept on one page.
    template <typename Paint> void picture(const QString& caption, double aspect, Paint paint) {
        const double h = area_.width() * aspect;
        const QFont small = font(9);
        // Caption and picture are fitted as one block; the gap of 6 after them is not counted, so
        // a picture may end right at the foot.
        fit(height(caption, small, area_.width()) + 2 + h);
        paragraph(caption, small, 2, 0, QColor(70, 70, 70));
        if (painter_) paint(*painter_, QRectF(0, y_, area_.width(), h));
        y_ += h + 6;
    }
    void titleBlock(const QString& title, const QString& subtitle, const std::vector<ReportLine>& lines) {
        // Remembered for the frame, which can be drawn only once the texts have shown how tall it
        // is. The block must stay on one page for this to hold.
        const double top = y_;
        y_ += 10;
        paragraph(title, font(18, true), 4, 12);
        paragraph(subtitle, font(9), 8, 12, QColor(90, 90, 90));
        for (const ReportLine& line : lines) {
            const double h = height(line.second, font(11, true), area_.width() * 0.6);
            draw(QRectF(12, y_, area_.width() * 0.3, h), line.first, font(11), QColor(70, 70, 70));
            draw(QRectF(area_.width() * 0.35, y_, area_.width() * 0.6, h), line.second, font(11, true),
                 Qt::black);
            y_ += h + 2;
        }
        y_ += 8;
        if (painter_) {
            painter_->setPen(QPen(QColor(40, 70, 130), 1.5));
            painter_->drawRect(QRectF(0, top, area_.width(), y_ - top));
        }
        y_ += 10;
    }

  private:
    static constexpr double FooterHeight = 30;

    double height(const QString& text, const QFont& font, double width) const {
        // Measured on the writer, not the screen, in both runs, so they wrap alike. The box is
        // made very tall so that only the width limits the text.
        return QFontMetricsF(font, &writer_)
            .boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text)
            .height();
    }
    void draw(const QRectF& r, const QString& text, const QFont& font, const QColor& colour) {
        // The one gate for text: callers move the cursor themselves, whether or not anything is
        // drawn.
        if (!painter_) return;
        painter_->setFont(font);
        painter_->setPen(colour);
        painter_->drawText(r, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    }
    void fit(double h) {
        // At the top of a page nothing is gained by another break; without the test a block taller
        // than a page would leave an empty page before it.
        if (y_ + h <= area_.height() || y_ == 0) return;
        // The writer gets a new page only when painting, while startPage counts it in both runs.
        if (painter_) writer_.newPage();
        y_ = 0;
        startPage();
    }
    void startPage() {
        ++page_;
        if (!painter_) return;
        painter_->setFont(font(8));
        painter_->setPen(QColor(90, 90, 90));
        // The first arg fills the page number and the second the total, as in "2 of 7". This
        // leaves its font and pen set, which is why draw() sets both each time.
        painter_->drawText(QRectF(0, area_.height() + 8, area_.width(), FooterHeight - 8),
                           Qt::AlignRight | Qt::AlignVCenter, pageWord_.arg(page_).arg(pages_));
    }

    QPdfWriter& writer_;
    QPainter* painter_;
    int pages_;
    QString pageWord_;
    QRectF area_;
    double y_ = 0;
    int page_ = 0;
};

// Runs once to count and once to paint, and must make the same calls both times, or the total in
// the footers would be wrong.
void layOut(PageFlow& flow, const ReportText& t, ReportPictures& pictures) {
    flow.titleBlock(t.title, t.subtitle, t.identity);

    flow.heading(t.findingsTitle);
    for (const QString& s : t.findings.overview)
        flow.paragraph(QStringLiteral("•  ") + s, flow.font(10), 5);
    const QSizeF charts = ReportPictures::ChartsSize;
    // Reserves the whole picture with the heading, which would otherwise be left behind when the
    // picture moves on.
    flow.heading(t.picturesTitle, flow.pictureHeight(t.chartsCaption, charts.height() / charts.width()));
    flow.picture(t.chartsCaption, charts.height() / charts.width(),
                 [&](QPainter& p, const QRectF& r) { pictures.paintCharts(p, r); });
    const QSizeF track = ReportPictures::TrackSize;
    flow.picture(t.trackCaption, track.height() / track.width(),
                 [&](QPainter& p, const QRectF& r) { pictures.paintTrack(p, r); });
    if (!t.findings.batteries.isEmpty()) {
        // The batteries at a glance, a row each, and the one in use with the days it has left.
        const FindingTexts& f = t.findings;
        // Five shares for five columns, together 1, the full width of the line.
        const std::vector<double> shares{0.07, 0.28, 0.28, 0.15, 0.22};
        const QString& glance = f.batteries.front();
        // Keeps the glance and two rows with the heading: the column titles and the first battery.
        flow.heading(t.batteriesTitle, flow.paragraphHeight(glance, flow.font(9), 3) +
                                           2 * flow.rowHeight(f.batteryColumns, shares, flow.font(8)));
        flow.paragraph(glance, flow.font(9), 3);
        if (!f.batteryRows.empty()) {
            flow.row(f.batteryColumns, shares, flow.font(8, true), false);
            bool shadedRow = true;
            for (const QStringList& r : f.batteryRows) {
                flow.row(r, shares, flow.font(8), shadedRow);
                shadedRow = !shadedRow;
            }
            flow.paragraph(QString(), flow.font(4), 0);
            flow.paragraph(f.batteries.back(), flow.font(9), 3);
        }
    }

    flow.heading(t.statusTitle);
    if (t.status.empty()) flow.paragraph(t.noStatus, flow.font(10));
    bool shaded = false;
    for (const ReportLine& line : t.status) {
        flow.row({line.first, line.second}, {0.35, 0.65}, flow.font(9), shaded);
        shaded = !shaded;
    }

    flow.heading(t.settingsTitle);
    if (t.settings.empty()) flow.paragraph(t.noSettings, flow.font(10));
    QString page;
    for (const ReportSetting& s : t.settings) {
        if (s.page != page) {
            page = s.page;
            flow.subheading(page);
            // Each settings page starts again with an unshaded row.
            shaded = false;
        }
        flow.row({s.key, s.caption, s.value}, {0.3, 0.45, 0.25}, flow.font(8), shaded);
        shaded = !shaded;
    }
}

} // namespace

QByteArray reportPdf(const ReportInput& in) {
    const ReportText text = reportText(
        in.facts, findInArchive(in.table, in.rows, in.facts.settings ? &*in.facts.settings : nullptr),
        in.language);
    ReportPictures pictures(in.table, in.rows, in.language);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Set before any measuring, because the area and the text heights both follow from it.
    writer.setResolution(Dpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 15, 18, 12), QPageLayout::Millimeter));
    writer.setTitle(text.title);
    writer.setCreator(QStringLiteral("Trovik ") + in.facts.configuratorVersion);
    // The counting run needs the writer for its metrics but no painter, and is over before
    // painting begins.
    PageFlow count(writer, nullptr, 0, text.pageWord);
    layOut(count, text, pictures);
    QPainter painter(&writer);
    // The total must be known here, since the first footer is painted in the constructor.
    PageFlow flow(writer, &painter, count.pages(), text.pageWord);
    layOut(flow, text, pictures);
    // Ending the painter completes the PDF in the buffer, so it has to come before the data are
    // taken.
    painter.end();
    return buffer.data();
}

QByteArray reportDocument(const ReportInput& input, ReportFormat format) {
    // Every format other than Pdf gives the HTML page.
    return format == ReportFormat::Pdf ? reportPdf(input) : reportHtml(input);
}
