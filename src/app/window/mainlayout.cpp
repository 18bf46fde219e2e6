// SPDX-License-Identifier: GPL-3.0-or-later
// Geometry of the main window. The groups sit in three columns of at least 300 pixels, wider
// where the fonts in use need more room for the labels and values; the top and data bands keep
// their height, the command row keeps to the bottom edge, and the event log takes what is left.
#include "app/window/mainunit.h"

#include "device/devicetime.h"
#include "language/uilanguage.h"
#include "window/clicklabel.h"
#include "window/imageview.h"
#include "window/placement.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace {

// Also part of the window's width: columns of 300, 300 and 300 start at 0, 306 and 612, and the
// right edge falls at 912.
constexpr int ColumnGap = 6;
constexpr int DesignColumn = 300;
constexpr int DesignHeight = 808;
// The data groups span 85 to 439, so the log group starts 8 pixels inside them, as they start 8
// pixels inside the top band.
constexpr int LogTop = 431;
constexpr int CommandsHeight = 60;
constexpr int CommandsFromBottom = 64;
constexpr int LogOverCommands = 9;    // the log's lower edge lies under the command row
// The lower stacked button ends at 154 + 34 = 188, which leaves 8 pixels below it at this height.
constexpr int StackedLogHeight = 196; // icons above their buttons from this log height on
constexpr int MinimumLogHeight = 104; // icons beside their buttons, two rows
constexpr int ValueFieldExtra = 16;   // margins and sunken frame of a value field

// Widths are in pixels of the given font; an empty list gives 0, so the callers' qMax floors
// decide.
int widest(const QFont& font, const QStringList& texts) {
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString& text : texts)
        width = qMax(width, metrics.horizontalAdvance(text));
    return width;
}

QStringList textsOf(std::initializer_list<QLabel*> labels) {
    QStringList texts;
    for (const QLabel* l : labels)
        texts << l->text();
    return texts;
}

// Measuring both languages keeps the width of a state word's column the same whichever language is
// shown.
template <size_t N> QStringList bothLanguages(const BiText (&table)[N]) {
    QStringList texts;
    for (const BiText& t : table)
        texts << t.text(false) << t.text(true);
    return texts;
}

// The widest texts the value fields show.
QStringList deviceDataSamples(Language language) {
    QStringList samples{QStringLiteral("255.255"), QStringLiteral("-2147483648"),
                        QStringLiteral("356938035643809"), QStringLiteral("65.53 V"),
                        QStringLiteral("-128 °C")};
    // Every month is tried because the formatted text can differ in width from one to another; the
    // day and the time have two digits throughout.
    for (int month = 1; month <= 12; ++month) {
        const QDateTime t(QDate(2026, month, 28), QTime(20, 58, 58), Qt::UTC);
        samples << FormatDeviceTime(uint32_t(t.toSecsSinceEpoch()), language);
    }
    return samples;
}

// Measured with the value font in arrangeColumns; these texts do not depend on the language, so
// one constant list serves.
const QStringList NavigationSamples{QStringLiteral("-90.000000"),   QStringLiteral("-180.000000"),
                                    QStringLiteral("15 (15)"),      QStringLiteral("655.35"),
                                    QStringLiteral("-2147483.648"), QStringLiteral("6553.5")};

void placeSeparators(QGroupBox* group) {
    // QLabel is a QFrame too, so the search also returns labels; the frame shape picks out the
    // lines. The group must already have its new width.
    for (QFrame* line : group->findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
        if (line->frameShape() == QFrame::HLine) line->setGeometry(6, line->y(), group->width() - 12, 2);
}

} // namespace

void TMainForm::arrangeColumns() {
    const QFont dataFont = StaticText1->font();

    // Device data: label, value field, icon.
    const int labelWidth =
        qMax(96, widest(sLabel3->font(),
                        textsOf({sLabel3, sLabel4, sLabel9, sLabel5, sLabel6, sLabel7, sLabel8})) +
                     6);
    const int fieldWidth = qMax(156, widest(dataFont, deviceDataSamples(UiLanguage)) + ValueFieldExtra);
    const QList<QLabel*> dataLabels{sLabel3, sLabel4, sLabel9, sLabel5, sLabel6, sLabel7, sLabel8};
    const QList<QLabel*> dataFields{StaticText1, StaticText16, IMEI,       StaticText2,
                                    StaticText5, StaticText6,  StaticText3};
    const QList<ImageView*> dataIcons{sImage13, sImage14, sImage15, sImage16, sImage18, sImage17, sImage20};
    for (int i = 0; i < dataLabels.size(); ++i) {
        const int y = dataRowTop(i);
        dataLabels[i]->setGeometry(2, y, labelWidth, 34);
        dataFields[i]->setGeometry(2 + labelWidth + 4, y + 2, fieldWidth, 30);
        dataIcons[i]->move(dataFields[i]->geometry().right() + 5, y);
    }
    columnWidth_[0] = qMax(DesignColumn, sImage13->geometry().right() + 7);

    // GSM: the state words beside their pictures.
    const int gsmWords =
        widest(StaticText13->font(), bothLanguages(words::Gsm) + bothLanguages(words::Sending));
    columnWidth_[1] = qMax(DesignColumn, 70 + gsmWords + 8);
    StaticText13->resize(columnWidth_[1] - 76, StaticText13->height());
    StaticText14->resize(columnWidth_[1] - 76, StaticText14->height());

    // Navigation: label and value field per row, the precision word beside the globe.
    const QList<QLabel*> navLabels{sLabel11, sLabel12, sLabel1, sLabel13, sLabel14, sLabel15};
    const QList<QLabel*> navFields{StaticText8,  StaticText9,  StaticText4,
                                   StaticText11, StaticText10, StaticText12};
    const int navLabelWidth = qMax(
        116,
        widest(sLabel11->font(), textsOf({sLabel11, sLabel12, sLabel1, sLabel13, sLabel14, sLabel15})) + 6);
    const int unitWidth =
        widest(speedUnit->font(), {tr("км/ч"), tr("м"), QStringLiteral("°"), QStringLiteral("km/h")}) + 6;
    const int navFieldWidth =
        qMax(166, widest(StaticText8->font(), NavigationSamples) + ValueFieldExtra + unitWidth);
    for (int i = 0; i < navLabels.size(); ++i) {
        const int y = navRowTop(i);
        navLabels[i]->setGeometry(4, y, navLabelWidth, 32);
        navFields[i]->setGeometry(4 + navLabelWidth + 6, y + 1, navFieldWidth, 30);
    }
    for (QLabel* unit : {speedUnit, altitudeUnit, courseUnit})
        unit->setGeometry(navFieldWidth - unitWidth - 4, 2, unitWidth, 26);
    const int precisionWords = widest(StaticText15->font(), bothLanguages(words::Precision));
    columnWidth_[2] = std::max({DesignColumn, StaticText8->geometry().right() + 9, 76 + precisionWords + 8,
                                80 + widest(sLabel2->font(), {sLabel2->text()}) + 8});
    StaticText15->resize(columnWidth_[2] - 82, StaticText15->height());

    // The groups in their columns.
    const int x[3] = {0, columnWidth_[0] + ColumnGap, columnWidth_[0] + columnWidth_[1] + 2 * ColumnGap};
    const QList<QGroupBox*> top{sGroupBox9, sGroupBox4, sGroupBox1}, data{sGroupBox6, sGroupBox2, GroupBox1},
        commands{sGroupBox5, sGroupBox7, sGroupBox8};
    const QList<QPushButton*> commandButtons{Button2, sButton1, Button6};
    for (int c = 0; c < 3; ++c) {
        top[c]->setGeometry(x[c], 0, columnWidth_[c], 93);
        data[c]->setGeometry(x[c], 85, columnWidth_[c], 354);
        placeSeparators(data[c]);
        commands[c]->setGeometry(x[c], commands[c]->y(), columnWidth_[c], CommandsHeight);
        commandButtons[c]->resize(columnWidth_[c] - 74, commandButtons[c]->height());
    }
    // The connection caption wraps rather than runs out of its group.
    sLabel10->setGeometry(86, 6, columnWidth_[0] - 90, 80);
    placeTrackerChoice(); // shares the caption's room with several trackers attached
    sLabel2->resize(columnWidth_[2] - 84, sLabel2->height());

    setMinimumSize(minimumSizeHint());
    if (width() < minimumWidth() || height() < minimumHeight()) resize(size().expandedTo(minimumSize()));
    arrangeLog();
}

// Depends on the window's height and on the x positions arrangeColumns gave the command groups. At
// the design height of 808 the commands start at 744 and the log group is 744 + 9 - 431 = 322
// high, so the icons are stacked.
void TMainForm::arrangeLog() {
    const int commandsY = height() - CommandsFromBottom;
    for (QGroupBox* g : {sGroupBox5, sGroupBox7, sGroupBox8})
        g->move(g->x(), commandsY);
    sGroupBox3->setGeometry(0, LogTop, width() - 2, commandsY + LogOverCommands - LogTop);

    const int right = sGroupBox3->width() - 8;
    // Both buttons take the wider one's hint, so a long caption widens them together and narrows
    // the log text.
    const int buttonWidth = std::max({120, SaveButton->sizeHint().width(), sButton2->sizeHint().width()});
    int columnLeft;
    if (sGroupBox3->height() >= StackedLogHeight) {
        // As designed: each icon above its button.
        const int iconX = right - (buttonWidth + sImage19->width()) / 2;
        sImage19->move(iconX, 10);
        SaveButton->setGeometry(right - buttonWidth, 54, buttonWidth, 34);
        sImage12->move(iconX, 110);
        sButton2->setGeometry(right - buttonWidth, 154, buttonWidth, 34);
        columnLeft = right - buttonWidth;
    } else {
        // A short log: each icon beside its button.
        const int iconX = right - buttonWidth - 6 - sImage19->width();
        sImage19->move(iconX, 8);
        SaveButton->setGeometry(right - buttonWidth, 11, buttonWidth, 34);
        sImage12->move(iconX, 56);
        sButton2->setGeometry(right - buttonWidth, 59, buttonWidth, 34);
        columnLeft = iconX;
    }
    // Leaves 20 pixels between the text and whatever stands leftmost in the button column.
    Memo->setGeometry(4, 6, columnLeft - 20 - 4, sGroupBox3->height() - 10);
}

// The width follows columnWidth_, so it is current only after arrangeColumns; three columns of 300
// give 913.
QSize TMainForm::designSize() const {
    return {columnWidth_[0] + columnWidth_[1] + columnWidth_[2] + 2 * ColumnGap + 1, DesignHeight};
}

// Solves arrangeLog's height formula for the shortest log: 431 + 104 - 9 + 64 = 590, at which the
// log group is exactly 104 high.
QSize TMainForm::minimumSizeHint() const {
    return {designSize().width(), LogTop + MinimumLogHeight - LogOverCommands + CommandsFromBottom};
}

QRect TMainForm::startPlace() const {
    const QScreen* s = screen();
    if (!s) return {};
    return fitOnScreen(designSize(), minimumSize(), s->availableGeometry(), AssumedFrame);
}

void TMainForm::placeOnScreen() {
    const QRect client = startPlace();
    if (client.isEmpty()) return;
    resize(client.size());
    move(client.topLeft() - QPoint(AssumedFrame.left(), AssumedFrame.top()));
}
