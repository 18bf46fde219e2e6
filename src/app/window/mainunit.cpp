// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/mainunit.h"

#include "archive/window/archiveflow.h"
#include "device/cp1251.h"
#include "device/linkproblemtext.h"
#include "firmware/window/firmwareflow.h"
#include "history/historyrecord.h"
#include "language/language.h"
#include "replay/replaytransport.h"
#include "replay/window/bundleflow.h"
#include "report/window/reportflow.h"
#include "settings/window/settingsflow.h"
#include "window/about.h"
#include "window/actions.h"
#include "window/clicklabel.h"
#include "window/filedialogs.h"
#include "window/imageview.h"
#include "window/placement.h"
#include "window/runhold.h"
#include "window/windowplace.h"
#include "window/worksteps.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTimer>
#include <QToolTip>

// Shows the log lines in the memo, one text block per line, without re-reading the log.
// The lines of one report go in as one edit. Like a terminal, the view follows the end only
// while it is scrolled to the end; otherwise the reader's scroll position and selection stay.
class MemoLogSink : public LogSink {
  public:
    explicit MemoLogSink(QPlainTextEdit* memo) : memo_(memo), cursor_(memo->document()) {}
    void beginReport() {
        const QScrollBar* bar = memo_->verticalScrollBar();
        followEnd_ = bar->value() >= bar->maximum();
        cursor_.movePosition(QTextCursor::End);
        cursor_.beginEditBlock();
        changed_ = false;
    }
    void endReport() {
        cursor_.endEditBlock();
        if (changed_ && followEnd_) {
            QScrollBar* bar = memo_->verticalScrollBar();
            bar->setValue(bar->maximum());
        }
    }
    void addLine(const QString& line) override { add(line, QTextCharFormat()); }
    // The program's own lines in italics, apart from the tracker's at a glance.
    void addNoteLine(const QString& line) override {
        QTextCharFormat note;
        note.setFontItalic(true);
        add(line, note);
    }
    void extendLastLine(const QString& text) override {
        cursor_.insertText(text, QTextCharFormat());
        changed_ = true;
    }
    void clearLines() override {
        memo_->clear();
        cursor_ = QTextCursor(memo_->document());
        lines_ = 0;
    }
    QStringList lines() const {
        QStringList out;
        if (lines_ == 0) return out;
        out.reserve(lines_);
        for (QTextBlock b = memo_->document()->begin(); b.isValid(); b = b.next())
            out << b.text();
        return out;
    }

  private:
    void add(const QString& line, const QTextCharFormat& format) {
        if (lines_++ > 0) cursor_.insertBlock(QTextBlockFormat(), format);
        cursor_.insertText(line, format);
        changed_ = true;
    }
    QPlainTextEdit* memo_;
    QTextCursor cursor_;
    int lines_ = 0;
    bool changed_ = false;
    bool followEnd_ = true;
};

namespace {

// The log's view. Ctrl+End goes to the very end (past where the caret alone would scroll), so
// the log follows new lines again, as it does at the end.
class LogView : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        QPlainTextEdit::keyPressEvent(e);
        if (e->matches(QKeySequence::MoveToEndOfDocument) || e->matches(QKeySequence::SelectEndOfDocument))
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    }
};

const QString MainPlace = QStringLiteral("mainWindow");

// The helpers below follow this pattern: the new widget is a child of the parent, which deletes
// it, and the rectangle is x, y, width, height in the parent's coordinates.
QGroupBox* group(QWidget* parent, const char* name, QRect geometry) {
    auto* g = new QGroupBox(parent);
    g->setObjectName(QLatin1String(name));
    g->setGeometry(geometry);
    return g;
}

ImageView* image(QWidget* parent, const char* name, const ImageList& list, QPoint at) {
    auto* v = new ImageView(list, parent);
    v->setObjectName(QLatin1String(name));
    v->move(at);
    return v;
}

// The template argument lets a caller get a label subclass with signals of its own, such as
// ClickLabel, with the same set-up as a plain QLabel.
template <class Label = QLabel>
Label* label(QWidget* parent, const char* name, QRect geometry,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new Label(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    l->setAlignment(align);
    return l;
}

// The rows of device data pass an empty rectangle here and set the real geometry later in their
// loop.
template <class Label = QLabel> Label* valueField(QWidget* parent, const char* name, QRect geometry) {
    auto* l = label<Label>(parent, name, geometry);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setIndent(4); // contents margins would move a QFrame's frame off its top and bottom edges
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, QRect geometry) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    return b;
}

// Operator names run to 36 characters; one that does not fit its field ends in "…" and shows
// whole in the field's tooltip.
void showOperator(QLabel* field, const QString& name) {
    // The indent is subtracted twice so that the text keeps the same gap on the right as on the
    // left. For a field 116 wide with a one-pixel frame and an indent of 4, this leaves 116 - 2 -
    // 8 = 106 pixels.
    const int room = field->contentsRect().width() - 2 * field->indent();
    const QString shown = field->fontMetrics().elidedText(name, Qt::ElideRight, room);
    field->setText(shown);
    // A name that fits clears the tooltip; otherwise the full text of an earlier, longer name
    // would stay behind.
    field->setToolTip(shown == name ? QString() : name);
}

// Reads the parent's width at the moment of the call, so the group must have its geometry by then.
// In a group 300 wide the line runs from 6 to 294.
void separator(QWidget* parent, int y) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(6, y, parent->width() - 12, 2);
}

} // namespace

TMainForm::TMainForm(HidTransport& transport, QWidget* parent) : QWidget(parent), link_(transport) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(19);
    setFont(f);
    buildWindow();
    reportAction = new QAction(this);
    reportAction->setObjectName(QStringLiteral("reportAction"));
    reportAction->setEnabled(false);
    connect(reportAction, &QAction::triggered, this, &TMainForm::reportClick);
    addAction(reportAction); // in the context menu, above "About"
    saveBundleAction = new QAction(this);
    saveBundleAction->setObjectName(QStringLiteral("saveBundleAction"));
    saveBundleAction->setVisible(false); // until there is a door to gather from
    connect(saveBundleAction, &QAction::triggered, this, &TMainForm::SaveBundleClick);
    addAction(saveBundleAction); // the context menu of addAboutEntry shows it
    memoSink_ = std::make_unique<MemoLogSink>(Memo);
    history_.step = [this](const QString& line) { appendLogNote(line); };
    eventLog_ = std::make_unique<EventLog>(*memoSink_);
    UiLanguage = windowLanguage(); // as the flag will show it
    retranslateUi();
    applyDesignState();
    // The caption says from the start that no tracker is connected, not only after a first loss.
    RefreshState();
    if (!restoreWindowPlace(this, MainPlace)) placeOnScreen();

    // FormCreate: HID access starts with the window; its result is not looked at.
    link_.initHid();
    linkListening_ = link_.listen([this](const DeviceLink::News& news) { linkNews(news); });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    Timer1->start();
}

// Defined here, where MemoLogSink is complete.
TMainForm::~TMainForm() = default;

void TMainForm::buildWindow() {
    sGroupBox9 = group(this, "sGroupBox9", {0, 0, 300, 93});
    sImage3 = image(sGroupBox9, "sImage3", imagelists::ImageON, {8, 10});
    sLabel10 = label(sGroupBox9, "sLabel10", {86, 6, 210, 80});
    sLabel10->setWordWrap(true); // a tracker that cannot be used says why, over up to three lines

    sGroupBox4 = group(this, "sGroupBox4", {306, 0, 300, 93});
    sImage6 = image(sGroupBox4, "sImage6", imagelists::ImageKey, {18, 10});
    sImage7 = image(sGroupBox4, "sImage7", imagelists::ImageInterval, {114, 10});
    sImage5 = image(sGroupBox4, "sImage5", imagelists::ImageSens, {210, 10});

    sGroupBox1 = group(this, "sGroupBox1", {612, 0, 300, 93});
    sImage1 = image(sGroupBox1, "sImage1", imagelists::Language, {20, 24});
    sImage1->setCursor(Qt::PointingHandCursor);
    sLabel2 = label(sGroupBox1, "sLabel2", {80, 30, 210, 30});

    // Device data: label, value field and icon per row.
    sGroupBox6 = group(this, "sGroupBox6", {0, 85, 300, 354});
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(15);
    QFont caption(QStringLiteral("Arial"));
    caption.setPixelSize(17);
    sLabel10->setFont(caption);
    // The IMEI field reports double-clicks; the others are plain value fields.
    IMEI = valueField<ClickLabel>(sGroupBox6, "IMEI", {});
    IMEI->setCursor(Qt::PointingHandCursor);
    StaticText16 = valueField<ClickLabel>(sGroupBox6, "StaticText16", {});
    StaticText16->setCursor(Qt::PointingHandCursor);
    struct Row {
        QLabel** label;
        const char* labelName;
        QLabel** field;
        const char* fieldName;
        ImageView** icon;
        const char* iconName;
    };
    static const ImageList icons[] = {imagelists::single("firmware", 34), imagelists::single("id", 34),
                                      imagelists::single("imei", 34),     imagelists::single("battery", 34),
                                      imagelists::single("clock", 34),    imagelists::single("wakeup", 34),
                                      imagelists::single("thermo", 34)};
    QLabel* imeiField = IMEI;
    QLabel* deviceIdField = StaticText16;
    const Row rows[] = {
        {&sLabel3, "sLabel3", &StaticText1, "StaticText1", &sImage13, "sImage13"},
        {&sLabel4, "sLabel4", &deviceIdField, nullptr, &sImage14, "sImage14"},
        {&sLabel9, "sLabel9", &imeiField, nullptr, &sImage15, "sImage15"},
        {&sLabel5, "sLabel5", &StaticText2, "StaticText2", &sImage16, "sImage16"},
        {&sLabel6, "sLabel6", &StaticText5, "StaticText5", &sImage18, "sImage18"},
        {&sLabel7, "sLabel7", &StaticText6, "StaticText6", &sImage17, "sImage17"},
        {&sLabel8, "sLabel8", &StaticText3, "StaticText3", &sImage20, "sImage20"},
    };
    for (int i = 0; i < 7; ++i) {
        const int y = dataRowTop(i);
        const Row& row = rows[i];
        *row.label = label(sGroupBox6, row.labelName, {2, y, 96, 34}, Qt::AlignRight | Qt::AlignVCenter);
        if (row.fieldName) *row.field = valueField(sGroupBox6, row.fieldName, {});
        (*row.field)->setGeometry(102, y + 2, 156, 30);
        (*row.label)->setFont(small);
        (*row.field)->setFont(small);
        *row.icon = image(sGroupBox6, row.iconName, icons[i], {262, y});
    }

    // GSM.
    sGroupBox2 = group(this, "sGroupBox2", {306, 85, 300, 354});
    sImage4 = image(sGroupBox2, "sImage4", imagelists::GSM, {12, 14});
    StaticText13 = label(sGroupBox2, "StaticText13", {70, 22, 224, 30});
    separator(sGroupBox2, 72);
    SIM1 = image(sGroupBox2, "SIM1", imagelists::ImageSIM1, {6, 78});
    OpName1 = valueField(sGroupBox2, "OpName1", {94, 104, 116, 30});
    Level1 = image(sGroupBox2, "Level1", imagelists::Level, {212, 90});
    separator(sGroupBox2, 168);
    SIM2 = image(sGroupBox2, "SIM2", imagelists::ImageSIM2, {6, 174});
    OpName2 = valueField(sGroupBox2, "OpName2", {94, 200, 116, 30});
    Level2 = image(sGroupBox2, "Level2", imagelists::Level, {212, 186});
    separator(sGroupBox2, 266);
    sImage10 = image(sGroupBox2, "sImage10", imagelists::ImageSendSmall, {12, 284});
    StaticText14 = label(sGroupBox2, "StaticText14", {70, 292, 224, 30});
    for (QLabel* l : {OpName1, OpName2, StaticText13, StaticText14})
        l->setFont(small);

    // Navigation.
    GroupBox1 = group(this, "GroupBox1", {612, 85, 300, 354});
    sImage2 = image(GroupBox1, "sImage2", imagelists::ImageMAP, {12, 12});
    StaticText15 = label<ClickLabel>(GroupBox1, "StaticText15", {76, 24, 218, 30});
    StaticText15->setFont(small);
    QLabel** navLabels[] = {&sLabel11, &sLabel12, &sLabel1, &sLabel13, &sLabel14, &sLabel15};
    const char* navLabelNames[] = {"sLabel11", "sLabel12", "sLabel1", "sLabel13", "sLabel14", "sLabel15"};
    QLabel** navFields[] = {&StaticText8,  &StaticText9,  &StaticText4,
                            &StaticText11, &StaticText10, &StaticText12};
    const char* navFieldNames[] = {"StaticText8",  "StaticText9",  "StaticText4",
                                   "StaticText11", "StaticText10", "StaticText12"};
    for (int i = 0; i < 6; ++i) {
        const int y = navRowTop(i);
        if (i > 0) separator(GroupBox1, y - 6);
        *navLabels[i] =
            label(GroupBox1, navLabelNames[i], {4, y, 116, 32}, Qt::AlignRight | Qt::AlignVCenter);
        *navFields[i] = valueField(GroupBox1, navFieldNames[i], {126, y + 1, 166, 30});
        (*navLabels[i])->setFont(small);
        (*navFields[i])->setFont(small);
    }
    QLabel** units[] = {&speedUnit, &altitudeUnit, &courseUnit};
    const char* unitNames[] = {"speedUnit", "altitudeUnit", "courseUnit"};
    QLabel* unitFields[] = {StaticText11, StaticText10, StaticText12};
    for (int i = 0; i < 3; ++i) {
        *units[i] = label(unitFields[i], unitNames[i], {}, Qt::AlignRight | Qt::AlignVCenter);
        (*units[i])->setFont(small);
        (*units[i])->setForegroundRole(QPalette::PlaceholderText);
    }

    // Event log.
    sGroupBox3 = group(this, "sGroupBox3", {0, 431, 911, 322});
    Memo = new LogView(sGroupBox3);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    // A caret for the keyboard: Ctrl+End returns to the end, and the log follows it again.
    Memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo->setUndoRedoEnabled(false);
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(16);
    Memo->setFont(mono);
    applyMemoColours();
    static const ImageList saveIcon = imagelists::single("save", 40),
                           clearIcon = imagelists::single("clear", 40);
    sImage19 = image(sGroupBox3, "sImage19", saveIcon, {0, 0});
    SaveButton = button(sGroupBox3, "SaveButton", {0, 0, 120, 34});
    sImage12 = image(sGroupBox3, "sImage12", clearIcon, {0, 0});
    sButton2 = button(sGroupBox3, "sButton2", {0, 0, 120, 34});

    // Commands.
    static const ImageList settingsIcon = imagelists::single("settings", 40),
                           uploadIcon = imagelists::single("upload", 40),
                           archiveIcon = imagelists::single("archive", 40);
    sGroupBox5 = group(this, "sGroupBox5", {0, 744, 300, 60});
    sImage8 = image(sGroupBox5, "sImage8", settingsIcon, {10, 10});
    Button2 = button(sGroupBox5, "Button2", {62, 12, 226, 38});
    sGroupBox7 = group(this, "sGroupBox7", {306, 744, 300, 60});
    sImage9 = image(sGroupBox7, "sImage9", uploadIcon, {10, 10});
    sButton1 = button(sGroupBox7, "sButton1", {62, 12, 226, 38});
    sGroupBox8 = group(this, "sGroupBox8", {612, 744, 300, 60});
    sImage11 = image(sGroupBox8, "sImage11", archiveIcon, {10, 10});
    Button6 = button(sGroupBox8, "Button6", {62, 12, 226, 38});

    connect(Button2, &QPushButton::clicked, this, &TMainForm::Button2Click);
    connect(sButton1, &QPushButton::clicked, this, &TMainForm::sButton3Click);
    connect(Button6, &QPushButton::clicked, this, &TMainForm::Button6Click);
    connect(SaveButton, &QPushButton::clicked, this, &TMainForm::SaveButtonClick);
    connect(sButton2, &QPushButton::clicked, this, &TMainForm::sButton2Click);
    connect(IMEI, &ClickLabel::doubleClicked, this, &TMainForm::IMEIDblClick);
    connect(StaticText16, &ClickLabel::doubleClicked, this, &TMainForm::deviceIdDblClick);
    connect(StaticText15, &ClickLabel::doubleClicked, this, &TMainForm::StaticText15DblClick);
    connect(sImage1, &ImageView::clicked, this, &TMainForm::sImage8Click);
    // The flag's hover and press effect.
    connect(sImage1, &ImageView::mouseEntered, this, [this] { sImage1->setBlend(10); });
    connect(sImage1, &ImageView::mouseLeft, this, [this] { sImage1->setBlend(20); });
    connect(sImage1, &ImageView::mousePressed, this, [this] { sImage1->setBlend(0); });
    connect(sImage1, &ImageView::mouseReleased, this, [this] { sImage1->setBlend(10); });
    addAboutEntry(this);
    buildAccessibility();
    buildTrackerChoice();
}

void TMainForm::retranslateUi() {
    updateTitle(); // the program, and the tracker or the replay in front of the person
    saveBundleAction->setText(tr("Сохранить пакет поддержки…"));
    sImage3->setToolTip(tr("Подключение устройства по USB"));
    sImage6->setToolTip(tr("Состояние кнопки на устройстве"));
    sImage7->setToolTip(tr("Событие - интервал"));
    sImage5->setToolTip(tr("Датчик неактивен"));
    sImage1->setToolTip(tr("Переключение языка на Английский"));
    sLabel2->setText(tr("Change &language"));

    sLabel3->setText(tr("Версия ПО"));
    StaticText1->setToolTip(tr("Версия ПО"));
    sLabel4->setText(tr("ID устройства"));
    StaticText16->setToolTip(tr("Идентификатор устройства на сервере"));
    sLabel9->setText(tr("&IMEI (BLE) "));
    IMEI->setToolTip(tr("Двойной клик для копирования"));
    sLabel5->setText(tr("Батарея"));
    StaticText2->setToolTip(tr("Напряжение батареи устройства"));
    sLabel6->setText(tr("Время и дата"));
    StaticText5->setToolTip(tr("Время в устройстве"));
    sLabel7->setText(tr("Просыпается"));
    StaticText6->setToolTip(tr("Время сеанса связи"));
    sLabel8->setText(tr("Температура"));
    StaticText3->setToolTip(tr("Температура устройства, °C"));

    sImage10->setToolTip(tr("Отправка пакета данных на сервер"));
    GroupBox1->setToolTip(tr("Текущие данные навигационного приёмника"));
    sImage2->setToolTip(tr("Двойной клик для открытия карты"));
    StaticText15->setToolTip(tr("Двойной клик для открытия карты"));
    sLabel11->setText(tr("Широта:"));
    sLabel12->setText(tr("Долгота:"));
    sLabel1->setText(tr("Спутники:"));
    StaticText4->setToolTip(tr("Всего спутников (из них ГЛОНАСС)"));
    sLabel13->setText(tr("Скорость:"));
    sLabel14->setText(tr("Высота:"));
    sLabel15->setText(tr("Курс:"));
    speedUnit->setText(tr("км/ч"));
    altitudeUnit->setText(tr("м"));
    courseUnit->setText(QStringLiteral("°"));

    Memo->setToolTip(tr("Журнал событий"));
    SaveButton->setText(tr("&Сохранить"));
    SaveButton->setToolTip(tr("Сохранение журнала событий в файл"));
    sButton2->setText(tr("О&чистить"));
    sButton2->setToolTip(tr("Очистка журнала событий"));

    Button2->setText(tr("&Настройки"));
    Button2->setToolTip(tr("Редактировать настройки устройства"));
    sButton1->setText(tr("Обновить &ПО"));
    sButton1->setToolTip(tr("Запись нового программного обеспечения"));
    Button6->setText(tr("&Архив"));
    Button6->setToolTip(tr("Запрос данных о последних сеансах связи"));
    reportAction->setText(tr("Отчёт…"));

    // The flag shows the language a click switches to: the British flag in Russian texts.
    //: The language of this set of texts: "ru" or "en".
    sImage1->setPictureIndex(tr("ru") == QLatin1String("en") ? 0 : 1);
    retranslateAccessibility();
    arrangeColumns();
}

// The pictures that turn grey or coloured together with the link. The connection picture sImage3
// is left out because it also changes its image, and the flag sImage1 and the save picture
// sImage19 are not tied to the link here. Valid only after buildWindow has created the images.
QList<ImageView*> TMainForm::refreshedImages() const {
    return {sImage5,  sImage6,  sImage7,  sImage8,  sImage9,  sImage11, sImage12,
            sImage10, sImage4,  sImage2,  SIM1,     SIM2,     Level1,   Level2,
            sImage13, sImage14, sImage15, sImage16, sImage17, sImage18, sImage20};
}

// What the window's design stores apart from its texts; a language switch restores it.
void TMainForm::applyDesignState() {
    // Leaves the commands disabled whatever the link says, so a caller has to run RefreshState
    // afterwards to enable them for a connected tracker.
    for (QPushButton* b : {Button2, sButton1, Button6})
        b->setEnabled(false);
    reportAction->setEnabled(false);
    sImage3->setGreyed(true);
    sImage3->setPictureIndex(0);
    for (ImageView* v : refreshedImages()) {
        v->setGreyed(true);
        v->setPictureIndex(0);
    }
    sImage19->setGreyed(true);
    sImage1->setBlend(20);
    // An invalid colour stands for no colour: the group goes back to the plain window background.
    setNavigationColour(QColor());
    describeStates();
}

// The log's dark grey text on a light field; on a dark palette its own light text, which stays
// readable there.
void TMainForm::applyMemoColours() {
    const QPalette application = QApplication::palette(Memo);
    QPalette memoPalette = application;
    if (application.color(QPalette::Base).lightness() >= 128)
        memoPalette.setColor(QPalette::Text, QColor(65, 65, 65));
    Memo->setPalette(memoPalette);
}

void TMainForm::setNavigationColour(const QColor& colour) {
    // Set on a change only: a new palette repaints the whole group, every status report.
    if (GroupBox1->autoFillBackground() == colour.isValid() &&
        (!colour.isValid() || GroupBox1->palette().color(QPalette::Window) == colour))
        return;
    GroupBox1->setAutoFillBackground(colour.isValid());
    QPalette p = palette();
    if (colour.isValid()) {
        // Bright green or red behind the values: black text reads on both, whatever the palette.
        p.setColor(QPalette::Window, colour);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
            p.setColor(QPalette::Active, role, Qt::black), p.setColor(QPalette::Inactive, role, Qt::black);
        // The units beside the values, dimmer than the values but still dark on either colour.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            p.setColor(group, QPalette::PlaceholderText, QColor(70, 70, 70));
    }
    GroupBox1->setPalette(p);
}

void TMainForm::RefreshState() {
    const bool c = link_.connected();
    for (QPushButton* b : {Button2, sButton1, Button6})
        b->setEnabled(c && !RunHold::active());
    reportAction->setEnabled(c && !RunHold::active());
    sImage3->setGreyed(!c);
    sImage3->setPictureIndex(c ? 1 : 0);
    for (ImageView* v : refreshedImages())
        v->setGreyed(!c);
    // A tracker that is there but cannot be used says why, and the hint says how to fix it.
    const LinkProblemText problem = c ? LinkProblemText{} : describeLinkProblem(link_.problem(), UiLanguage);
    // A word joiner after each slash keeps the node's path on one line when the caption wraps.
    QString caption = problem.caption;
    caption.replace(QLatin1Char('/'), QStringLiteral("/\u2060"));
    sLabel10->setText(caption.isEmpty() ? connectionWords() : caption);
    sLabel10->setToolTip(problem.caption.isEmpty() ? QString() : problem.richText());
    showNavigationAge();
    describeStates();
}

// After an unplug the position and fix are the last ones seen, not the tracker's now: greyed,
// without the fix colour, and the precision line says when they came.
void TMainForm::showNavigationAge() {
    const bool stale = !link_.connected() && lastStatus_ && lastStatusAt_.isValid();
    GroupBox1->setEnabled(!stale);
    if (!stale) return;
    setNavigationColour(QColor());
    StaticText15->setText(tr("Последние данные: %1").arg(lastStatusAt_.toString(QStringLiteral("HH:mm:ss"))));
}

QString TMainForm::connectionWords() {
    const bool c = link_.connected();
    const ReplayTransport* replay = replayBehind(link_.transport());
    return c && replay ? replayCaption(*replay, UiLanguage) : words::Connection[c ? 1 : 0].text(UiLanguage);
}

// A replay that has played its last report says so once, in the caption and the log, where a
// tracker would simply fall silent.
void TMainForm::noteReplayEnd() {
    const ReplayTransport* replay = replayBehind(link_.transport());
    if (replayEndTold_ || !replay || !replay->ended()) return;
    replayEndTold_ = true;
    appendLogNote(replayEndedLine(UiLanguage));
    RefreshState();
}

// Null takes the tap away and hides the action again. The pointer is kept and used at the next
// click, so the tap must live at least until it is replaced.
void TMainForm::useSupportTap(TapTransport* tap) {
    supportTap_ = tap;
    saveBundleAction->setVisible(tap != nullptr);
}

void TMainForm::SaveBundleClick() {
    if (!supportTap_ || RunHold::active()) return;
    const QString saved = saveSupportBundle(this, link_, *supportTap_, UiLanguage, bundleSeconds_);
    if (!saved.isEmpty()) appendLogNote(worksteps::bundleSaved(link_.connection(), saved, UiLanguage));
}

void TMainForm::Timer1Timer() {
    link_.tick(); // its news comes to linkNews
    noteReplayEnd();
    if (link_.hasWatcher()) paceTickTimer(*Timer1, link_);
}

void TMainForm::linkNews(const DeviceLink::News& news) {
    switch (news.event) {
    case DeviceLink::TickEvent::Connected:
    case DeviceLink::TickEvent::Lost:
        connectionKept_ = false;
        lastDownload_.clear();
        if (connectionTold_) appendLogNote(worksteps::disconnected(link_.connection(), UiLanguage));
        connectionTold_ = false;
        RefreshState();
        updateTitle();
        updateTrackerChoice();
        break;
    case DeviceLink::TickEvent::ProblemChanged:
        RefreshState();
        break;
    case DeviceLink::TickEvent::TextReport:
        AppendTextReport(news.report.data(), news.report.length);
        break;
    case DeviceLink::TickEvent::StatusReport:
        ShowStatusReport(news.status);
        keepConnection();
        // The first status report names the tracker.
        if (!connectionTold_) {
            appendLogNote(worksteps::connected(link_.connection(), UiLanguage));
            connectionTold_ = true; // the identity is this connection's from now on
            updateTitle();
            updateTrackerChoice();
        }
        break;
    case DeviceLink::TickEvent::None:
    case DeviceLink::TickEvent::Dropped:
        break;
    }
}

// The first status report names the tracker: the connection goes into the history once.
void TMainForm::keepConnection() {
    if (connectionKept_ || !link_.connection().identity.known) return;
    connectionKept_ = true;
    history_.keep(link_.connection(), [](HistoryStore& store, const HistoryTracker& t) {
        return recordConnection(store, t, HistorySource::Window);
    });
}

void TMainForm::setHistory(HistoryKeeper* history) {
    history_.keeper = history;
    history_.notKept = [this](const QString& reason) {
        const QString line = tr("История: запись не сохранена: %1").arg(reason);
        qWarning("%s", qPrintable(line));
        appendLogNote(line);
    };
}

void TMainForm::historyUnavailable(const QString& reason) {
    appendLogNote(tr("История не ведётся: %1").arg(reason));
}

void TMainForm::appendLogNote(const QString& line) {
    memoSink_->beginReport();
    eventLog_->appendNote(line);
    memoSink_->endReport();
}

void TMainForm::useHotplugWatcher(HotplugWatcher* watcher) {
    link_.setWatcher(watcher);
    link_.setWakeHandler([this] { paceTickTimer(*Timer1, link_); });
    paceTickTimer(*Timer1, link_);
    followAttachedTrackers(watcher);
}

void TMainForm::ShowStatusReport(const StatusFields& fields) {
    lastStatus_ = fields;
    lastStatusAt_ = QTime::currentTime();
    const StatusView v = decodeStatus(fields, UiLanguage);

    StaticText1->setText(v.firmware);
    StaticText2->setText(v.battery);
    StaticText3->setText(v.temperature);
    StaticText5->setText(v.deviceTime);
    StaticText6->setText(v.sessionTime);
    StaticText16->setText(v.serverId);
    IMEI->setText(v.imei);
    StaticText8->setText(v.latitude);
    StaticText9->setText(v.longitude);
    StaticText10->setText(v.altitude);
    StaticText11->setText(v.speed);
    StaticText12->setText(v.course);
    StaticText4->setText(v.satellites);
    showOperator(OpName1, v.operator1);
    showOperator(OpName2, v.operator2);
    StaticText13->setText(v.gsmWord);
    StaticText14->setText(v.sendingWord);
    StaticText15->setText(v.precisionWord);

    sImage3->setToolTip(v.usbHint);
    Level1->setToolTip(v.level1Hint);
    Level2->setToolTip(v.level2Hint);
    sImage2->setToolTip(v.mapHint);
    sImage5->setToolTip(v.motionHint);
    sImage6->setToolTip(v.buttonHint);
    sImage7->setToolTip(v.alarmHint);
    sLabel1->setToolTip(v.psmHint);

    Level1->setPictureIndex(v.level1);
    Level1->setVisible(v.level1Visible);
    Level2->setPictureIndex(v.level2);
    Level2->setVisible(v.level2Visible);
    OpName1->setVisible(v.operator1Visible);
    OpName2->setVisible(v.operator2Visible);
    SIM1->setPictureIndex(v.sim1);
    SIM2->setPictureIndex(v.sim2);
    for (ImageView* img : {SIM1, SIM2, sImage4})
        img->setGreyed(!v.gsmImagesInColour);
    sImage4->setPictureIndex(v.gsm);
    setNavigationColour(v.positionValid ? QColor(0, 255, 0) : QColor(255, 0, 0));
    sImage2->setPictureIndex(v.map);
    sImage5->setPictureIndex(v.motion);
    sImage6->setPictureIndex(v.button);
    sImage7->setPictureIndex(v.alarm);
    sImage10->setPictureIndex(v.sending);
    describeStates();
}

void TMainForm::AppendTextReport(const uint8_t* report, int length) {
    QString hint;
    memoSink_->beginReport();
    const bool event = eventLog_->appendTextReport(report, length, &hint);
    // Must follow beginReport on every path, or the document would stay in an open edit block.
    memoSink_->endReport();
    // The GSM picture takes the new hint only when the report was an event; other text leaves the
    // previous hint in place.
    if (event) sImage4->setToolTip(hint);
}

QString TMainForm::logText() const {
    // The lines are read back from the memo, the one place the sink keeps them, and the event log
    // turns them into the file's text.
    return eventLog_->fileText(memoSink_->lines());
}

void TMainForm::sButton2Click() {
    // Goes through the event log, not straight to Memo. Emptying the widget alone would leave the
    // sink's line count above zero, and the next line would begin below a blank one.
    eventLog_->clear();
}

void TMainForm::SaveButtonClick() {
    const QString path =
        askSaveFile(this, tr("Журнал Trovik (*.log)"), QStringLiteral("log"),
                    trackerFileName(QStringLiteral("Log"),
                                    link_.connection().identity.known ? link_.connection().identity.imei : 0,
                                    QStringLiteral("log"), {}));
    if (path.isEmpty()) return;
    writeFileOrReport(this, path, toCp1251(logText()));
}

void TMainForm::IMEIDblClick() {
    copyField(IMEI, tr("IMEI скопирован"), tr("IMEI не скопирован: буфер обмена занят"));
}

void TMainForm::deviceIdDblClick() {
    copyField(StaticText16, tr("ID устройства скопирован"),
              tr("ID устройства не скопирован: буфер обмена занят"));
}

void TMainForm::copyField(ClickLabel* field, const QString& copied, const QString& notCopied) {
    if (field->text().isEmpty()) return;
    // A short outcome where the eyes are; screen readers hear it as the field's description.
    const QString done = copyToClipboard(field->text()) ? copied : notCopied;
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), done, field, {}, 2000);
    field->setAccessibleDescription(done);
    QTimer::singleShot(2000, field, [field] { field->setAccessibleDescription(QString()); });
}

void TMainForm::StaticText15DblClick() {
    // Passes the coordinates as the fields show them, so the map matches what the user sees, even
    // after the tracker has gone.
    openWebMap(this, StaticText8->text(), StaticText9->text());
}

void TMainForm::Button2Click() {
    runSettingsCommand(
        this, link_, UiLanguage, [this] { RefreshState(); }, history_);
}

void TMainForm::sButton3Click() {
    runFirmwareUpload(this, link_, UiLanguage, history_);
}

void TMainForm::reportClick() {
    if (!link_.connected() || RunHold::active()) return;
    const QString saved = runReportCommand(this, link_, lastStatus_, UiLanguage, &lastDownload_);
    if (!saved.isEmpty()) appendLogNote(worksteps::reportSaved(link_.connection(), saved, UiLanguage));
    RefreshState();
    // Closing the window stopped the report's download; now that it has ended, the window may go.
    if (closeAfterRun_) close();
}

void TMainForm::Button6Click() {
    runArchiveDownload(
        this, link_, UiLanguage, [this] { return lastStatus_; }, history_, &lastDownload_);
    // Closing the window stopped the download; now that it has ended, the window may go.
    if (closeAfterRun_) close();
}

void TMainForm::sImage8Click() {
    UiLanguage = isEnglish(UiLanguage) ? Language::Russian : Language::English;
    // The other language's columns have other widths: a window left as it started is laid out
    // as a start in the new language would be; one the person has sized keeps that size.
    const QRect started = startPlace();
    const bool startSize = size() == started.size();
    const bool startPos = pos() == started.topLeft() - QPoint(AssumedFrame.left(), AssumedFrame.top());
    // Every open window re-reads its stored texts as the translation changes (changeEvent).
    if (!languageLoader_ || !languageLoader_(UiLanguage)) return;
    if (startSize && startPos)
        placeOnScreen();
    else if (startSize)
        resize(startPlace().size());
    hide();
    // The main window also returns to its stored pictures, greying, colour and hints before
    // RefreshState aligns it again.
    applyDesignState();
    RefreshState();
    rewriteStatusWords();
    show();
    FormActivate();
}

// A tracker that is gone sends no further report, so its words would stay in the old language;
// the hints and pictures keep their stored forms until the next report, as the design has them.
void TMainForm::rewriteStatusWords() {
    if (!lastStatus_) return;
    const StatusView v = decodeStatus(*lastStatus_, UiLanguage);
    StaticText5->setText(v.deviceTime);
    StaticText6->setText(v.sessionTime);
    StaticText13->setText(v.gsmWord);
    StaticText14->setText(v.sendingWord);
    StaticText15->setText(v.precisionWord);
    showNavigationAge();
}

// The code's texts follow the window texts installed: after a switch whose translation could not
// be loaded, they return to the language the windows still show.
void TMainForm::FormActivate() {
    UiLanguage = windowLanguage();
}

bool TMainForm::event(QEvent* e) {
    if (e->type() != RunHold::stateChanged()) return QWidget::event(e);
    // The upload has ended: its refusal to close has nothing more to say.
    if (!RunHold::active() && closeRefusal_) closeRefusal_->close();
    RefreshState();
    return true;
}

void TMainForm::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
    if (e->type() == QEvent::LanguageChange) retranslateUi();
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ApplicationPaletteChange)
        applyMemoColours();
    QWidget::changeEvent(e);
}

void TMainForm::closeEvent(QCloseEvent* e) {
    // A long run is on the stack beneath this event: the window must outlive it, or the program
    // would go on without a window and the stop command would cut into the run's exchanges.
    if (RunHold::active()) {
        e->ignore();
        if (RunHold::stoppable()) {
            RunHold::requestStop(); // the download ends at its next block and the window closes then
            closeAfterRun_ = true;
        } else {
            refuseCloseDuringRun();
        }
        return;
    }
    link_.sendStop();
    saveWindowPlace(this, MainPlace);
    if (closeRefusal_) closeRefusal_->close();
    link_.setWakeHandler({}); // no hotplug event starts the cycle again
    Timer1->stop();
    e->accept();
}

// The one run that cannot be stopped is the firmware upload: cut short, it leaves the tracker
// with part of an image. The box is not modal, so the upload goes on beneath it.
void TMainForm::refuseCloseDuringRun() {
    if (closeRefusal_) return;
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Trovik"),
                                tr("Идёт запись нового ПО в устройство. Прервать её безопасно нельзя: "
                                   "закрыть программу можно, когда запись закончится."),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("closeRefusal"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    keepClearOfProgress(box);
    closeRefusal_ = box;
}

void TMainForm::resizeEvent(QResizeEvent* e) {
    // The base class handles the event first; the log area is then arranged for the new size.
    QWidget::resizeEvent(e);
    arrangeLog();
}
