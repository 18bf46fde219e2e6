// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/window/settings.h"

#include "device/statusreport.h"
#include "history/historytext.h"
#include "history/secrettag.h"
#include "language/uilanguage.h"
#include "replay/replaytransport.h"
#include "settings/settingsdiff.h"
#include "settings/settingsfile.h"
#include "settings/settingsview.h"
#include "settings/valuerules.h"
#include "settings/window/writequestion.h"
#include "window/filedialogs.h"

#include "window/placement.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QThreadPool>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace {

// The page control, whose titles may run over two lines (see fitPageTitles).
class PageTabBar : public QTabBar {
  protected:
    // Takes the style's own size and adds one line spacing for each line break in the title: a
    // title broken once is one line taller, and an unbroken one keeps its size. Without it the
    // second line of a broken title would have no room.
    QSize tabSizeHint(int index) const override {
        const QSize size = QTabBar::tabSizeHint(index);
        const int breaks = int(tabText(index).count(QLatin1Char('\n')));
        return {size.width(), size.height() + breaks * fontMetrics().lineSpacing()};
    }
};

// QTabWidget::setTabBar is protected, so the tab bar can only be replaced from a subclass. It must
// be replaced before the first page is added, hence in the constructor.
class PageControl : public QTabWidget {
  public:
    explicit PageControl(QWidget* parent) : QTabWidget(parent) { setTabBar(new PageTabBar); }
};

// The object name of a control's caption: the rule's label, or the control's name + "Label".
QString captionName(const Setting& c) {
    return c.captionLabel ? QLatin1String(c.captionLabel) : QLatin1String(c.control) + QLatin1String("Label");
}

// Number and Time settings are both edited in a QSpinBox. build(), setValues() and values() all
// choose the control type with this test, and the last two cast without checking, so the three
// must keep using the same test.
bool isSpin(const Setting& c) {
    return c.kind == SettingKind::Number || c.kind == SettingKind::Time;
}

// A window manager shortens a title wider than its bar, and a message box breaks lines wider
// than it: a small window is made as wide as its title in a bold face (with room for the bar's
// icon and buttons) and as its widest line, as far as the screen has room.
void fitWidth(QDialog& window, const QStringList& lines = {}) {
    // The title is measured in bold because the real title font belongs to the window manager and
    // cannot be asked for here.
    QFont titleFont = window.font();
    titleFont.setBold(true);
    int wanted = QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + 160;
    for (const QString& line : lines)
        wanted = std::max(wanted, window.fontMetrics().horizontalAdvance(line) + 120); // and the icon
    // The cap is nine tenths of the usable screen width: on a screen with 1000 pixels free, a
    // wanted 1200 becomes 900 and longer lines wrap after all.
    if (const QScreen* screen = window.screen())
        wanted = std::min(wanted, screen->availableGeometry().width() * 9 / 10);
    // Both kinds used here size themselves from their layout.
    if (auto* box = qobject_cast<QMessageBox*>(&window)) {
        // An empty item, zero high, goes into a new last row across all columns. Its width is the
        // wanted width less both side margins, so the layout cannot become narrower than that. The
        // grid margin is taken as equal on the left and right.
        if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
            grid->addItem(new QSpacerItem(wanted - 2 * grid->contentsMargins().left(), 0), grid->rowCount(),
                          0, 1, grid->columnCount());
        return;
    }
    // An input dialog fits itself to its layout: its label sets the width.
    if (auto* label = window.findChild<QLabel*>()) label->setMinimumWidth(wanted - 24);
}

} // namespace

// Used for both opening and saving, so the two dialogs list the same kind of file.
QString configurationFilter() {
    return TSettingsForm::tr("Конфигурация Trovik (*.tcfg)");
}

// The order matters. build() creates the controls, retranslateUi() finds them by name to give them
// texts, and centring comes last because fitting the page titles may widen the window. No values
// are loaded here: FillEditor() does that. onTracker_ starts from the given record, so changes can
// be worked out even when no tracker is ever attached.
TSettingsForm::TSettingsForm(QWidget* owner, SettingsRecord& record, uint16_t deviceVersion,
                             Language language)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      record_(record), deviceVersion_(deviceVersion), english_(isEnglish(language)), onTracker_(record) {
    setObjectName(QStringLiteral("TSettingsForm"));
    setFixedSize(954, 541);
    build();
    // Every page title stays in view: no scrolling tab row, no shortened titles.
    sPageControl1->setUsesScrollButtons(false);
    sPageControl1->setElideMode(Qt::ElideNone);
    retranslateUi();
    centreOnOwner(this, owner);
}

TSettingsForm::~TSettingsForm() = default;

// Creates all the controls from the tables in the editor namespace: pages first, then groups, then
// settings, since each is placed into the one before. Texts are left blank for retranslateUi(), so
// a language change needs no rebuilding.
void TSettingsForm::build() {
    auto* outer = new QHBoxLayout(this);
    sPageControl1 = new PageControl(this);
    sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
    outer->addWidget(sPageControl1, 1);

    // One flat list with two columns per page: page p owns entries 2p and 2p + 1, so the right
    // column of page 3 is entry 7.
    QList<QVBoxLayout*> columns;
    for (int page = 0; page < 7; ++page) {
        auto* pageWidget = new QWidget;
        pageWidget->setObjectName(QStringLiteral("sTabSheet%1").arg(page + 1));
        auto* row = new QHBoxLayout(pageWidget);
        for (int c = 0; c < 2; ++c) {
            auto* column = new QVBoxLayout;
            row->addLayout(column, 1);
            columns << column;
        }
        sPageControl1->addTab(pageWidget, QString());
    }

    // Groups fill the two columns of their page in turn.
    QHash<QString, QGridLayout*> grids;
    // Counts the groups already placed on each page. The remainder by 2 alternates the columns: on
    // page 2 the first group goes to entry 4, the second to 5, the third to 4 again. The order of
    // the group table therefore decides the layout.
    QHash<int, int> groupsOnPage;
    for (const GroupSpec& g : editor::Groups) {
        auto* box = new QGroupBox;
        box->setObjectName(QLatin1String(g.name));
        auto* grid = new QGridLayout(box);
        grid->setColumnStretch(1, 1);
        grids.insert(QLatin1String(g.name), grid);
        groups_.insert(QLatin1String(g.name), box);
        columns[g.page * 2 + groupsOnPage[g.page]++ % 2]->addWidget(box);
    }
    // The stretch at the foot of each column takes up spare height, so the groups stay at the top
    // instead of spreading out.
    for (QVBoxLayout* column : columns)
        column->addStretch(1);

    // Shared by the port and PIN fields. It only keeps out characters that are not digits; an
    // empty field or a number that is too large can still be typed, and is left for
    // valuesCanBeStored() to refuse.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    // The next free grid row of each group, starting at 0. Settings of a group appear in table
    // order, so moving a table entry moves its control.
    QHash<QString, int> rows;
    for (const Setting& c : editor::Settings) {
        QWidget* w = nullptr;
        if (isTextKind(c.kind)) {
            auto* e = new QLineEdit;
            if (c.kind == SettingKind::Password) {
                // The same mask character as the password dialog.
                e->setEchoMode(QLineEdit::Password);
                e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
            }
            if (c.kind == SettingKind::Port || c.kind == SettingKind::Pin) e->setValidator(digits);
            w = e;
        } else if (isSpin(c)) {
            auto* s = new QSpinBox;
            // These are the table's bounds. setSpinRanges() replaces them with the ones that suit
            // the device class and the current values.
            s->setRange(c.minimum, c.maximum);
            s->setMinimumWidth(90);
            w = s;
        } else if (c.kind == SettingKind::List) {
            // The entries are added blank so that each index exists from the start;
            // retranslateUi() fills in the texts by index.
            auto* l = new QComboBox;
            for (int i = 0; i < c.entryCount; ++i)
                l->addItem(QString());
            w = l;
        } else {
            w = new QCheckBox;
        }
        w->setObjectName(QLatin1String(c.control));
        controls_.insert(QLatin1String(c.control), w);
        QGridLayout* grid = grids.value(QLatin1String(c.group));
        // A reference, so that each row++ below moves the group's own counter on for its next
        // setting.
        int& row = rows[QLatin1String(c.group)];

        const QString labelName = captionName(c);
        QLabel* caption = nullptr;
        if (c.caption || c.captionLabel) {
            caption = new QLabel;
            caption->setObjectName(labelName);
            caption->setWordWrap(true);
            labels_.insert(labelName, caption);
        }

        // The counter already points past the previous setting, so row - 1 is that setting's row:
        // hours placed in row 4 leave the counter at 5, and the minutes join them in row 4. The
        // counter does not move. Such an entry must directly follow its partner in the table,
        // within the same group.
        if (c.sameRow) {
            // Minutes after hours: ":" and the second editor on the same row.
            grid->addWidget(caption, row - 1, 2);
            grid->addWidget(w, row - 1, 3);
        } else if (c.belowLabel) {
            // Uses three rows: the caption across both columns, the control, and a note across
            // both columns. Starting at row 2 they take rows 2, 3 and 4, and the next setting gets
            // row 5.
            grid->addWidget(caption, row++, 0, 1, 2);
            grid->addWidget(w, row++, 1);
            auto* below = new QLabel;
            below->setObjectName(QLatin1String(c.belowLabel));
            below->setWordWrap(true);
            labels_.insert(QLatin1String(c.belowLabel), below);
            grid->addWidget(below, row++, 0, 1, 2);
        } else if (c.captionLabel && !c.caption) {
            grid->addWidget(caption, row, 0);
            grid->addWidget(w, row++, 1);
        } else {
            if (caption) grid->addWidget(caption, row, 0);
            grid->addWidget(w, row++, caption ? 1 : 0, 1, caption ? 1 : 2);
        }
        // Screen readers name a field by its caption.
        if (caption && !c.sameRow && c.kind != SettingKind::Check) caption->setBuddy(w);
        if (c.sameRow) w->setAccessibleName(tr("минуты")); // its caption is the ":" after the hours
        // A hidden setting still gets its control, because setValues() and values() go through the
        // whole table and expect one for each entry. It is only kept out of sight and, further
        // down, left without change signals.
        if (c.hidden) {
            w->hide();
            if (caption) caption->hide();
        }
    }

    auto* buttons = new QVBoxLayout;
    outer->addLayout(buttons);
    // The buttons stand in the order of the calls below, and their texts come from
    // retranslateUi().
    const auto makeButton = [&](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(190);
        // No default button: Enter in a field must not write to the tracker.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    Button1 = makeButton("Button1");
    Button4 = makeButton("Button4");
    Button2 = makeButton("Button2");
    Button3 = makeButton("Button3");
    compareButton = makeButton("compareButton");
    // Shown only once offerEarlierRecords() has supplied something to compare with.
    compareButton->hide();
    buttons->addStretch(1);
    LinkNote = new QLabel(this);
    LinkNote->setObjectName(QStringLiteral("LinkNote"));
    LinkNote->setWordWrap(true);
    LinkNote->setMaximumWidth(190);
    LinkNote->setStyleSheet(QStringLiteral("color: #b00000"));
    LinkNote->hide();
    buttons->addWidget(LinkNote);
    StatusNote = new QLabel(this);
    StatusNote->setObjectName(QStringLiteral("StatusNote"));
    StatusNote->setWordWrap(true);
    StatusNote->setMaximumWidth(190);
    buttons->addWidget(StatusNote);
    KeptNote = new QLabel(this);
    KeptNote->setObjectName(QStringLiteral("KeptNote"));
    KeptNote->setWordWrap(true);
    KeptNote->setMaximumWidth(190);
    KeptNote->hide();
    buttons->addWidget(KeptNote);
    connect(Button1, &QPushButton::clicked, this, &TSettingsForm::Button1Click);
    // reject() is virtual, so this reaches the override in this class, and Cancel asks before it
    // drops edits.
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button2, &QPushButton::clicked, this, &TSettingsForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TSettingsForm::Button3Click);
    connect(compareButton, &QPushButton::clicked, this, &TSettingsForm::compareClick);

    // What the person changes is written back; what nobody changed stays as the record holds it.
    for (const Setting& c : editor::Settings) {
        if (c.hidden) continue;
        const QString key = QLatin1String(c.key);
        // The key has to be recorded first: describeControls() reads touched_ to decide which
        // notes still apply and what the edited record would be. Values set by the program do not
        // come through here when the signals are blocked, as setValues() does.
        const auto touched = [this, key] {
            controlTouched(key);
            describeControls();
        };
        QWidget* w = widget(c.control);
        if (auto* s = qobject_cast<QSpinBox*>(w)) connect(s, &QSpinBox::valueChanged, this, touched);
        if (auto* l = qobject_cast<QComboBox*>(w)) connect(l, &QComboBox::currentIndexChanged, this, touched);
        if (auto* e = qobject_cast<QLineEdit*>(w)) connect(e, &QLineEdit::textChanged, this, touched);
        if (auto* b = qobject_cast<QCheckBox*>(w)) connect(b, &QCheckBox::toggled, this, touched);
    }

    // The dependent rules.
    connect(list("sComboBox3"), &QComboBox::currentIndexChanged, this, &TSettingsForm::sComboBox3Change);
    connect(list("sComboBox24"), &QComboBox::currentIndexChanged, this, &TSettingsForm::sComboBox24Change);
    for (const char* name : {"sComboBox1", "sComboBox13", "sComboBox15"})
        connect(list(name), &QComboBox::currentIndexChanged, this, &TSettingsForm::sComboBox1Change);
    for (const char* name : {"sComboBox2", "sComboBox11"})
        connect(list(name), &QComboBox::currentIndexChanged, this, &TSettingsForm::sComboBox2Change);
    for (const char* name : {"sComboBox8", "sComboBox18"})
        connect(list(name), &QComboBox::currentIndexChanged, this, &TSettingsForm::sComboBox8Change);
    for (const char* name : {"sSpinEdit19", "sSpinEdit23", "sSpinEdit24"})
        connect(spin(name), &QSpinBox::valueChanged, this, &TSettingsForm::sSpinEdit19Change);
    connect(spin("sSpinEdit20"), &QSpinBox::valueChanged, this, &TSettingsForm::sSpinEdit20Change);
    for (const char* name : {"sSpinEdit1", "sSpinEdit11", "sSpinEdit12", "sSpinEdit13", "sSpinEdit14",
                             "sSpinEdit16", "sSpinEdit21", "sSpinEdit22"}) {
        QSpinBox* s = spin(name);
        // A negative value is put back to 0. The setValue() call emits valueChanged again, but the
        // second call gets 0 and does nothing, so it ends there.
        connect(s, &QSpinBox::valueChanged, this, [s](int v) {
            if (v < 0) s->setValue(0);
        });
    }
}

// Where the titles in one row are wider than the pages, the widest titles break onto two lines
// at their middle blank, one at a time, until the row fits; a row that still does not fit
// makes the dialog wider.
void TSettingsForm::fitPageTitles() {
    QTabBar* bar = sPageControl1->tabBar();
    // Brings the geometry up to date first, since this also runs from the constructor, before the
    // window is shown, when the page control may not have its final width yet.
    layout()->activate();
    const int room = sPageControl1->width() - 4;
    while (bar->sizeHint().width() > room) {
        // Looks for the widest title that can still be broken: one that has a blank and no break
        // yet. Each pass uses up one such title, so the loop ends even when the row never fits.
        int widest = -1;
        for (int page = 0; page < bar->count(); ++page) {
            const QString title = bar->tabText(page);
            if (title.contains(QLatin1Char('\n')) || !title.contains(QLatin1Char(' '))) continue;
            if (widest < 0 || bar->tabRect(page).width() > bar->tabRect(widest).width()) widest = page;
        }
        if (widest < 0) break;
        // Picks the blank nearest the middle; on a tie the earlier one wins. "AB CDEFGH IJ" has 12
        // characters and middle 6: the blanks at 2 and 9 are 4 and 3 away, so it breaks at 9. A
        // title with no blank before the middle uses the one after it, which exists because only
        // titles with a blank are candidates.
        QString title = bar->tabText(widest);
        const int middle = title.size() / 2;
        int blank = title.lastIndexOf(QLatin1Char(' '), middle);
        const int after = title.indexOf(QLatin1Char(' '), middle);
        if (blank < 0 || (after >= 0 && after - middle < middle - blank)) blank = after;
        title[blank] = QLatin1Char('\n');
        bar->setTabText(widest, title);
    }
    // What is still missing after all possible breaks is added to the window: a row of 990 in a
    // room of 950 makes the dialog 40 pixels wider.
    const int overflow = bar->sizeHint().width() - room;
    if (overflow > 0) setFixedWidth(width() + overflow);
}

// This and the three lookups below return null when the name belongs to a control of another type.
// Their callers use the result without a check, so the name passed must match the type the table
// gives that control.
QSpinBox* TSettingsForm::spin(const char* name) const {
    return qobject_cast<QSpinBox*>(widget(name));
}
QComboBox* TSettingsForm::list(const char* name) const {
    return qobject_cast<QComboBox*>(widget(name));
}
QLineEdit* TSettingsForm::edit(const char* name) const {
    return qobject_cast<QLineEdit*>(widget(name));
}
QCheckBox* TSettingsForm::check(const char* name) const {
    return qobject_cast<QCheckBox*>(widget(name));
}

// Runs once from the constructor and again at each language change. The page titles are set afresh
// before they are fitted, so line breaks made for the previous language are gone when the new
// titles are measured.
void TSettingsForm::retranslateUi() {
    setWindowTitle(tr("Настройки"));
    for (int page = 0; page < 7; ++page)
        sPageControl1->setTabText(page, tr(editor::PageTitles[page]));
    fitPageTitles();
    for (const GroupSpec& g : editor::Groups)
        if (g.title) group(g.name)->setTitle(tr(g.title));
    for (const Setting& c : editor::Settings) {
        if (c.caption && c.kind == SettingKind::Check)
            check(c.control)->setText(tr(c.caption));
        else if (c.caption)
            labels_.value(captionName(c))->setText(tr(c.caption));
        // Entries are renamed in place, which keeps the selected index; clearing and refilling the
        // list would lose it. The second bound is needed because setMotionEntries() refills one
        // list by device class, so its length need not match the table's.
        if (c.kind == SettingKind::List) {
            QComboBox* l = list(c.control);
            for (int i = 0; i < c.entryCount && i < l->count(); ++i)
                l->setItemText(i, tr(c.entries[i]));
        }
        // A list alone in its group has no caption: it is named by the group's title, which some
        // screen readers (Windows') would not otherwise say.
        if (!c.caption && !c.captionLabel && !c.sameRow && c.kind == SettingKind::List)
            for (const GroupSpec& g : editor::Groups)
                if (g.title && QLatin1String(g.name) == QLatin1String(c.group))
                    widget(c.control)->setAccessibleName(tr("%1: выбор").arg(tr(g.title)));
    }
    Button1->setText(tr("Записать в устройство"));
    Button4->setText(tr("Отмена"));
    Button2->setText(tr("Считать из файла"));
    Button3->setText(tr("Сохранить в файл"));
    compareButton->setText(tr("Сравнить с прежней..."));
}

// Looks at the device version alone and sets every setting's control, so it overwrites what the
// motion mode and the enabling lists have decided. FormActivate() works those out again.
void TSettingsForm::applyVersionRules() {
    for (const Setting& c : editor::Settings)
        widget(c.control)->setEnabled(versionEnables(c, deviceVersion_));
}

// Refills the motion list: the fixed entries first, then those of the device class. The order is
// binding, because the record's motion mode is used as an index into this list. Refilling loses
// the selection, so the caller has to set it again, as FillEditor() does through setValues().
void TSettingsForm::setMotionEntries(FeatureClass featureClass) {
    QComboBox* motion = list("sComboBox3");
    // Clearing the list changes its current index, which would otherwise be taken for an edit by
    // the user.
    const QSignalBlocker block(motion);
    motion->clear();
    for (const char* entry : editor::MotionFixedEntries)
        motion->addItem(tr(entry));
    motion->addItems(motionClassEntries(featureClass, english_));
}

// Puts a set of values on screen without counting them as edits, since each control's signals are
// blocked while it is set. The handlers of dependent controls do not run either, so FormActivate()
// has to follow. The casts rely on build() having chosen the control type by the same tests.
void TSettingsForm::setValues(const EditorValues& v) {
    for (const Setting& c : editor::Settings) {
        QWidget* w = widget(c.control);
        const QSignalBlocker block(w);
        if (isTextKind(c.kind))
            static_cast<QLineEdit*>(w)->setText(v.text(c));
        else if (isSpin(c))
            static_cast<QSpinBox*>(w)->setValue(v.number(c));
        else if (c.kind == SettingKind::List)
            static_cast<QComboBox*>(w)->setCurrentIndex(v.number(c));
        else
            static_cast<QCheckBox*>(w)->setChecked(v.number(c) == 1);
    }
}

// The reverse of setValues(): reads every control, hidden ones included. A list with nothing
// selected gives -1, and a check box gives 1 or 0.
EditorValues TSettingsForm::values() const {
    EditorValues v;
    for (const Setting& c : editor::Settings) {
        const QString key = QLatin1String(c.key);
        QWidget* w = widget(c.control);
        if (isTextKind(c.kind))
            v.texts.insert(key, static_cast<QLineEdit*>(w)->text());
        else if (isSpin(c))
            v.numbers.insert(key, static_cast<QSpinBox*>(w)->value());
        else if (c.kind == SettingKind::List)
            v.numbers.insert(key, static_cast<QComboBox*>(w)->currentIndex());
        else
            v.numbers.insert(key, static_cast<QCheckBox*>(w)->isChecked() ? 1 : 0);
    }
    // Taken from the list itself, since its length depends on the device class it was last filled
    // for.
    v.motionEntries = list("sComboBox3")->count();
    return v;
}

// The order is needed. A list index can be selected only once its entry exists, and a spin box
// cuts a value to its range, so 40 set while the maximum is 30 would show 30. touched_ is emptied
// after that, as nothing has been edited yet, and describeControls() reads it last.
void TSettingsForm::FillEditor() {
    const FeatureClass featureClass = featureClassOf(record_, deviceVersion_);
    setMotionEntries(featureClass);
    const EditorValues values = editorValuesFromRecord(record_, featureClass);
    setSpinRanges(values, featureClass);
    setValues(values);
    touched_.clear();
    describeControls();
}

// Worked out from record_ at each call rather than kept, so it follows when a file is loaded,
// saved or written to the tracker.
EditorValues TSettingsForm::loadedValues() const {
    return editorValuesFromRecord(record_, featureClassOf(record_, deviceVersion_));
}

// Some settings are written together with others. Those keys are marked too, so that they count as
// changed along with the one the user edited.
void TSettingsForm::controlTouched(const QString& key) {
    for (const QString& changed : QStringList{key} + writtenAlong(key))
        touched_.insert(changed);
}

// Applies the edits to a copy; record_ keeps its values until a save or a write has succeeded.
SettingsRecord TSettingsForm::editedRecord() const {
    SettingsRecord edited = record_;
    writeEditorValues(values(), loadedValues(), edited, touched_);
    return edited;
}

// Passes a record through the same writing step with its own values and no edits. If that step
// alters bytes by itself, they are altered on both sides of a comparison and do not show up as
// changes by the user.
SettingsRecord TSettingsForm::writtenBack(const SettingsRecord& record) const {
    SettingsRecord back = record;
    const EditorValues shown = editorValuesFromRecord(record, featureClassOf(record, deviceVersion_));
    writeEditorValues(shown, shown, back);
    return back;
}

// Edits are compared with what the tracker holds, not with record_, so a file loaded into the
// window counts as unsaved changes too. Once saved to a file nothing is reported, until a further
// edit makes the record differ from the saved one.
std::vector<SettingDifference> TSettingsForm::unsavedChanges() const {
    const SettingsRecord edited = editedRecord();
    if (savedToFile_ && edited == *savedToFile_) return {};
    return settingsDifferences(writtenBack(onTracker_), edited, deviceVersion_, english_);
}

bool TSettingsForm::holdsUnsavedEdits() const {
    // A value typed that the record cannot take as it is (a port of 70000) changes no byte yet.
    return !unsavedChanges().empty() || !editedSettings(values(), loadedValues()).isEmpty();
}

// The keys as the last describeControls() left them, in table order.
QStringList TSettingsForm::markedChanges() const {
    return marked_;
}

// A changed control has its caption in bold and says so to a screen reader, with the value the
// tracker holds; a control that cannot show what the record holds says so in its tip and in the
// note beside the buttons, until the person changes it.
void TSettingsForm::describeControls() {
    const FeatureClass featureClass = featureClassOf(record_, deviceVersion_);
    const EditorValues loaded = loadedValues();
    const EditorValues current = values();
    QHash<QString, QString> changed; // control name: what the tracker holds
    // Only the first difference of a control is kept. A secret gets an empty text, and so does a
    // value that cannot be stored as typed; below, an empty text gives a plain "изменено" without
    // the old value.
    for (const SettingDifference& d :
         settingsDifferences(writtenBack(onTracker_), editedRecord(), deviceVersion_, english_))
        if (!d.control.isEmpty() && !changed.contains(d.control))
            changed.insert(d.control, d.secret ? QString() : d.before);
    for (const QString& key : editedSettings(current, loaded)) // typed, not storable as it is
        if (const Setting* s = editor::setting(key); s && !changed.contains(QLatin1String(s->control)))
            changed.insert(QLatin1String(s->control), QString());
    QStringList lines;
    marked_.clear();
    for (const Setting& c : editor::Settings) {
        if (c.hidden) continue;
        // The note that a stored value cannot be shown applies only while the user has left the
        // setting alone.
        const QString note = touched_.contains(QLatin1String(c.key))
                                 ? QString()
                                 : keptValueNote(c, loaded, featureClass, english_);
        QWidget* w = widget(c.control);
        const auto was = changed.constFind(QLatin1String(c.control));
        const bool isChanged = was != changed.cend();
        if (isChanged) marked_ << QLatin1String(c.key);
        QString description = note;
        if (isChanged)
            description = was->isEmpty() ? tr("изменено") : tr("изменено, в трекере: %1").arg(*was);
        // The tip carries only the note on the stored value, while the description for screen
        // readers prefers the change when there is one.
        w->setToolTip(note);
        w->setAccessibleDescription(description);
        // A check box, a control on a shared row and one without a caption have no caption of
        // their own to embolden, so the control itself turns bold.
        QWidget* caption = labels_.value(captionName(c));
        if (!caption || c.sameRow || c.kind == SettingKind::Check) caption = w;
        // This method runs at every edit and goes through all visible settings, so the font is set
        // only where the state has really changed.
        if (caption->font().bold() != isChanged) {
            QFont font = caption->font();
            font.setBold(isChanged);
            caption->setFont(font);
        }
        if (!note.isEmpty() && classShows(c, featureClass))
            lines << controlCaption(c, featureClass, english_) + QStringLiteral(": ") + note;
    }
    KeptNote->setText(lines.isEmpty() ? QString()
                                      : BiText{"Значения трекера, которые окно не может показать, "
                                               "записываются как были, пока их не изменить:",
                                               "Values of the tracker this window cannot show are written "
                                               "back as they were unless changed:"}
                                                .text(english_) +
                                            QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    KeptNote->setVisible(!lines.isEmpty());
}

// Narrowing a range may cut the value shown, which would send a change signal and mark the setting
// as edited; the blocker prevents that.
void TSettingsForm::setSpinRanges(const EditorValues& values, FeatureClass featureClass) {
    for (const Setting& c : editor::Settings) {
        if (!isSpin(c)) continue;
        const NumberRange range = spinRange(c, values, featureClass);
        QSpinBox* s = spin(c.control);
        const QSignalBlocker block(s);
        s->setRange(range.minimum, range.maximum);
    }
}

// Uses the values on screen, not those of the record, so the new choice affects the limits at
// once.
void TSettingsForm::sComboBox24Change() {
    setSpinRanges(values(), featureClassOf(record_, deviceVersion_));
}

// Writes the edits straight into record_, unlike the save and write buttons, which work on a copy.
// The loaded values are taken first, because they are derived from the same record that is about
// to change.
void TSettingsForm::ReadEditor() {
    const EditorValues loaded = loadedValues();
    writeEditorValues(values(), loaded, record_, touched_);
}

// Brings all dependent controls in line with the current values. It is needed after setValues(),
// which keeps the handlers silent, and it runs at each activation of the window, also when a
// message box closes, so it must bear being repeated.
void TSettingsForm::FormActivate() {
    sComboBox3Change();
    sComboBox1Change();
    sComboBox2Change();
    sComboBox8Change();
}

void TSettingsForm::sComboBox3Change() {
    QComboBox* motion = list("sComboBox3");
    const FeatureClass featureClass = featureClassOf(record_, deviceVersion_);
    const int rows = motionListRows(featureClass);
    motion->setMaxVisibleItems(rows);
    int m = motion->currentIndex();
    // An entry past the rows of this class is not accepted, and the list returns to the record's
    // mode. With 5 rows and 8 entries, index 6 falls back to a stored 2, while a stored 9 selects
    // nothing. This comes before values() is read, so the rules below see the corrected index; the
    // blocker keeps this handler from calling itself.
    if (m >= rows) {
        const QSignalBlocker block(motion);
        const int stored = record_.u8(field::MotionMode);
        motion->setCurrentIndex(stored < motion->count() ? stored : -1);
        m = motion->currentIndex();
    }
    // The controls the motion mode decides, by the same rule as settings set.
    const EditorValues current = values();
    for (const Setting& c : editor::Settings)
        if (decidedByMotionMode(c))
            widget(c.control)->setEnabled(controlEnabled(c, current, featureClass, deviceVersion_));

    for (const GroupSpec& g : editor::Groups)
        group(g.name)->setVisible(classShowsGroup(g, featureClass));
    // A control the class hides takes its caption along; controls of a hidden group stay as
    // they are, so that they come back with their group.
    for (const Setting& c : editor::Settings) {
        // Hidden settings are left out, since setVisible(true) would bring them into view.
        if (c.hidden) continue;
        const bool shown = classShowsControl(c, featureClass);
        widget(c.control)->setVisible(shown);
        if (QLabel* caption = labels_.value(captionName(c))) caption->setVisible(shown);
    }
    for (const char* name : {"sLabel20", "sLabel19", "sLabel18", "sLabel24", "sLabel25"})
        label(name)->setText(classCaption(name, featureClass, english_));
}

// A balance USSD is used only when its frequency selects an entry other than "не использовать";
// a frequency the list has no entry for selects nothing, and so leaves it disabled too. The rule is
// the table's, as settings set applies it.
void TSettingsForm::enableBy(const char* listName) {
    // Turns the list's control name into its setting key, then re-evaluates each setting that
    // names this key as the one enabling it. The lookup result is used unchecked, so the name must
    // be in the table.
    const QLatin1String key(editor::settingOfControl(QLatin1String(listName))->key);
    const EditorValues current = values();
    const FeatureClass featureClass = featureClassOf(record_, deviceVersion_);
    for (const Setting& c : editor::Settings)
        if (c.enabledBy.key && key == QLatin1String(c.enabledBy.key))
            widget(c.control)->setEnabled(controlEnabled(c, current, featureClass, deviceVersion_));
}

void TSettingsForm::sComboBox1Change() {
    enableBy("sComboBox1");
}

void TSettingsForm::sComboBox2Change() {
    enableBy("sComboBox2");
}

// The field shows the address held in the record, whichever entry has been chosen.
void TSettingsForm::sComboBox8Change() {
    edit("Edit11")->setText(record_.addressColonText(field::BleOwnAddress));
}

// A temperature limit stays within the range the table gives it, whatever was typed.
void TSettingsForm::keepInRange(const char* spinName) {
    // With table bounds of -40 and 60, for example, 75 becomes 60. Setting the corrected value
    // calls the handler once more, but by then the value is in range and setValue() emits nothing
    // further.
    const Setting& limit = *editor::settingOfControl(QLatin1String(spinName));
    QSpinBox* s = spin(spinName);
    s->setValue(std::clamp(s->value(), limit.minimum, limit.maximum));
}

void TSettingsForm::sSpinEdit19Change() {
    keepInRange("sSpinEdit19");
}

void TSettingsForm::sSpinEdit20Change() {
    keepInRange("sSpinEdit20");
}

bool TSettingsForm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) FormActivate();
    return QDialog::event(e);
}

// Qt sends LanguageChange when a translator is installed or removed, so an open dialog changes its
// texts at once.
void TSettingsForm::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslateUi();
    QDialog::changeEvent(e);
}

// Checks the values before asking for a name, so nobody picks a file for settings that cannot be
// stored. A cancelled file dialog changes nothing.
void TSettingsForm::Button3Click() {
    if (!valuesCanBeStored(tr("Сохранить в файл"))) return;
    const QString path =
        askSaveFile(this, configurationFilter(), QStringLiteral("tcfg"),
                    trackerFileName(QStringLiteral("Settings"), identity_.known ? identity_.imei : 0,
                                    QStringLiteral("tcfg"), {}));
    if (path.isEmpty()) return;
    // The record takes the dialog's values only once the file is written whole.
    SettingsRecord edited = record_;
    writeEditorValues(values(), loadedValues(), edited, touched_);
    // The record includes passwords and PINs, so the file is made accessible to its owner only.
    // After a successful write, savedToFile_ lets the dialog close without a question; onTracker_
    // stays as it was, so the changes against the tracker remain marked.
    if (writeFileOrReport(this, path, configurationFileBytes(edited), FileAccess::OwnerOnly)) {
        record_ = edited;
        savedToFile_ = edited;
    }
}

// Replaces what the window holds with a file's settings. The file is checked before record_ is
// touched, so a refused file leaves the window as it was.
void TSettingsForm::Button2Click() {
    const QString path =
        askOpenFile(this, configurationFilter(), QStringLiteral("tcfg"), QStringLiteral("*.tcfg"));
    if (path.isEmpty()) return;
    const auto read = readFileOrReport(this, path, SettingsRecord::Size);
    if (!read) return;
    const QString fileName = QFileInfo(path).fileName();
    // Blanks from a file of another kind would reach the tracker at the next write.
    const Result<> accepted = acceptConfigurationFile(read->bytes, read->size, languageOf(english_));
    if (!accepted) {
        QMessageBox::warning(this, tr("Считать из файла"),
                             tr("%1 не является файлом настроек: %2. Настройки в окне не изменены.")
                                 .arg(fileName, accepted.reason()));
        return;
    }
    // record_ is filled inside this call, so it has to come before FillEditor(). That clears the
    // edit marks, and any edits made before are replaced. onTracker_ keeps the tracker's settings,
    // so whatever the file does differently is shown as changed.
    StatusNote->setText(
        configurationFileNote(loadConfigurationBytes(read->bytes, read->size, record_), fileName));
    FillEditor();
    FormActivate();
}

// Takes the present record as what the tracker holds, so it has to be called before record_ is
// changed by a file or by edits. Only the link's address is kept: the link must last as long as
// the dialog uses it.
void TSettingsForm::attachTracker(DeviceLink& link, std::function<void()> afterWrite) {
    link_ = &link;
    afterWrite_ = std::move(afterWrite);
    onTracker_ = record_;
    identity_ = link.connection().identity;
    tracker_ = link.connected() ? Tracker::Here : Tracker::Gone;
    // Heard while the dialog lives; its end stops it, whichever dialog closes first.
    listening_ = link.listen([this](const DeviceLink::News& news) { trackerEvent(news.event); });
    showTrackerState();
}

// Follows the connection, so that settings read from one tracker are not written to another. A
// lost link gives Gone, a new one Checking, and only a status report can lead back to Here, when
// the identity matches.
void TSettingsForm::trackerEvent(DeviceLink::TickEvent event) {
    switch (event) {
    case DeviceLink::TickEvent::Lost:
        tracker_ = Tracker::Gone;
        break;
    case DeviceLink::TickEvent::Connected:
        // Which tracker it is shows in its first status report.
        tracker_ = Tracker::Checking;
        break;
    case DeviceLink::TickEvent::StatusReport:
        // If the identity was unknown at the start, the first report on the original connection
        // supplies it. If the link drops before that, there is nothing to compare with and the
        // state becomes Unknown. In any state but Here, each report repeats the comparison.
        if (tracker_ == Tracker::Here && !identity_.known) identity_ = link_->connection().identity;
        if (tracker_ != Tracker::Here)
            tracker_ = !identity_.known                            ? Tracker::Unknown
                       : link_->connection().identity == identity_ ? Tracker::Here
                                                                   : Tracker::Other;
        break;
    default:
        return;
    }
    showTrackerState();
}

void TSettingsForm::showTrackerState() {
    // Without a link the button stays enabled, because it then only closes the dialog as accepted.
    Button1->setEnabled(!link_ || tracker_ == Tracker::Here);
    QString note;
    switch (tracker_) {
    case Tracker::Here:
        break;
    case Tracker::Gone:
        note = tr("Трекер отключён: записать в него нельзя. Правки остались в окне, их можно сохранить в "
                  "файл. Запись станет доступна, когда этот трекер подключится снова.");
        break;
    case Tracker::Checking:
        note = tr("Трекер подключён; проверяется, тот ли это трекер.");
        break;
    case Tracker::Other: {
        const TrackerIdentity other = link_->connection().identity;
        note = tr("Подключён другой трекер (ID %1, IMEI %2): записать в него эти настройки нельзя. "
                  "Подключите трекер ID %3, IMEI %4.")
                   .arg(other.deviceId)
                   .arg(other.imei)
                   .arg(identity_.deviceId)
                   .arg(identity_.imei);
        break;
    }
    case Tracker::Unknown:
        note = tr("Трекер подключён снова, но проверить, тот ли это трекер, нельзя. Сохраните правки в "
                  "файл и откройте настройки заново.");
        break;
    }
    LinkNote->setText(note);
    LinkNote->setVisible(!note.isEmpty());
}

// The entries of the command list that the record about to be sent makes the tracker carry out.
QStringList TSettingsForm::trackerCommands(const SettingsRecord& toSend) const {
    // The table entries supply the wording, so the question uses the same words as the list: index
    // 1 for clearing the memory, 2 for warehouse mode.
    const Setting* commands = editor::settingOfControl(QStringLiteral("sComboBox18"));
    QStringList named;
    if (toSend.bits(field::ClearMemory) == 1) named << tr(commands->entries[1]);
    if (toSend.bits(field::WarehouseMode) == 1 && onTracker_.bits(field::WarehouseMode) != 1)
        named << tr(commands->entries[2]);
    return named;
}

// Values the record cannot hold as typed (a PIN of 0000, a port of 70000, crossed temperature
// bounds ...) are refused with their reasons before anything is written, to the tracker or a file.
bool TSettingsForm::valuesCanBeStored(const QString& title) {
    const FeatureClass featureClass = featureClassOf(record_, deviceVersion_);
    const QStringList problems = valueProblems(values(), loadedValues(), featureClass, english_, touched_);
    if (problems.isEmpty()) return true;
    QMessageBox::warning(this, title,
                         tr("Эти значения нельзя сохранить так, как они введены; исправьте их:") +
                             QStringLiteral("\n\n") + problems.join(QLatin1Char('\n')));
    // Each line begins with its setting's key: the person is taken to the first one.
    showSetting(problems.first().section(QStringLiteral(": "), 0, 0));
    return false;
}

// An unknown key is ignored. The page is switched first, as a control on a page out of view cannot
// take the focus. The text is selected so that typing replaces it.
void TSettingsForm::showSetting(const QString& key) {
    const Setting* s = editor::setting(key);
    if (!s) return;
    sPageControl1->setCurrentIndex(editor::pageOf(*s));
    QWidget* w = widget(s->control);
    w->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    if (auto* n = qobject_cast<QSpinBox*>(w)) n->selectAll();
}

// Escape and the window's close button end up here as well as Cancel. The list of changes can be
// empty although there are edits, when a typed value cannot be stored; the question then leaves
// out the count.
void TSettingsForm::reject() {
    if (!holdsUnsavedEdits()) return QDialog::reject();
    const std::vector<SettingDifference> changes = unsavedChanges();
    QMessageBox ask(QMessageBox::Question, tr("Отмена"),
                    changes.empty()
                        ? tr("Отменить правки? Они не записаны в трекер.")
                        : tr("Отменить правки? Они не записаны в трекер (%1):").arg(changes.size()),
                    QMessageBox::NoButton, this);
    ask.setObjectName(QStringLiteral("discardQuestion"));
    constexpr int Shown = 12;
    QStringList lines;
    for (int i = 0; i < int(changes.size()) && i < Shown; ++i)
        lines << changeLine(changes[size_t(i)]);
    // With 15 changes, 12 are listed and this line says that 3 more follow.
    if (int(changes.size()) > Shown) lines << tr("и ещё %1").arg(int(changes.size()) - Shown);
    ask.setInformativeText(lines.join(QLatin1Char('\n')));
    fitWidth(ask, lines);
    QPushButton* discard = ask.addButton(tr("Отменить правки"), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("discardButton"));
    QPushButton* keep = ask.addButton(tr("Продолжить правку"), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("keepButton"));
    // A stray Enter or Escape keeps the edits.
    ask.setDefaultButton(keep);
    ask.setEscapeButton(keep);
    ask.exec();
    // Only the discard button closes the dialog; every other way out of the question returns to
    // the edits.
    if (ask.clickedButton() == discard) QDialog::reject();
}

void TSettingsForm::Button1Click() {
    if (!valuesCanBeStored(tr("Записать в устройство"))) return;
    // With no tracker attached there is nothing to send. The dialog closes as accepted without
    // changing record_; ReadEditor() is what puts the edits into it.
    if (!link_) return accept();
    SettingsRecord edited = record_;
    writeEditorValues(values(), loadedValues(), edited, touched_);
    // Compares with the tracker's record as it stands, not with its written-back form, so the
    // question lists everything the write would change.
    TWriteQuestion question(this, settingsDifferences(onTracker_, edited, deviceVersion_, english_),
                            trackerCommands(edited));
    if (question.exec() != QDialog::Accepted) return;
    // The tracker may have gone, or another come, while the question was open.
    const SettingsWriteCheck check =
        tracker_ == Tracker::Here ? writeAndReadBack(*link_, edited, deviceVersion_) : SettingsWriteCheck{};
    outcome_ = check.outcome;
    // record_ takes what was sent, but onTracker_ takes what was read back where that is
    // available. If the tracker kept something else, describeControls() goes on marking the
    // difference.
    if (check.outcome == SettingsOutcome::Written) {
        record_ = edited;
        onTracker_ = check.readBack ? check.back : edited;
    }
    // Called whatever the outcome. Like the marks, it comes before the report, which waits for the
    // user and may close the dialog.
    if (afterWrite_) afterWrite_();
    describeControls();
    reportWrite(check, edited);
}

void TSettingsForm::reportWrite(const SettingsWriteCheck& check, const SettingsRecord& sent) {
    const QString title = tr("Записать в устройство");
    // A replay keeps what it is sent and reads back its file, whatever was written: nothing
    // reached a tracker, and no tracker holds anything else.
    const ReplayTransport* replay = link_ ? replayBehind(link_->transport()) : nullptr;
    // Tested before the confirmed case, so that a write to a replay is not announced as verified
    // and does not close the dialog.
    if (replay && check.outcome == SettingsOutcome::Written) {
        QMessageBox::warning(this, title,
                             replaySettingsWriteLine(*replay, languageOf(english_)) + QStringLiteral("\n\n") +
                                 tr("Правки остались в окне: запишите их снова или сохраните в файл."));
        return;
    }
    if (check.confirmed()) {
        QMessageBox::information(
            this, title,
            tr("Настройки записаны в трекер и проверены: прочитанные обратно, они совпадают с записанными."));
        accept();
        return;
    }
    // The remaining cases run from the earliest failure to the latest: not written, written but
    // not read back, read back but different. check.back is used only in the last, where a reading
    // exists. The dialog stays open in all three.
    QString text;
    if (check.outcome != SettingsOutcome::Written) {
        text = settingsOutcomeReason(check.outcome, languageOf(english_));
    } else if (!check.readBack) {
        text = tr("Настройки отправлены, но прочитать их из трекера снова не удалось: запись не проверена.");
    } else {
        // Rare, and a tracker that changes what it is given says why only in these values.
        text = tr("Настройки отправлены, но трекер хранит другое:");
        const auto differences = settingsDifferences(sent, check.back, deviceVersion_, english_);
        constexpr int Shown = 12;
        for (int i = 0; i < int(differences.size()) && i < Shown; ++i)
            text += QLatin1Char('\n') + changeLine(differences[size_t(i)], true);
        if (int(differences.size()) > Shown)
            text += QLatin1Char('\n') + tr("и ещё %1").arg(int(differences.size()) - Shown);
    }
    text += QStringLiteral("\n\n") + tr("Правки остались в окне: запишите их снова или сохраните в файл.");
    QMessageBox::warning(this, title, text);
}

// An empty function hides the button again. compareClick() runs the function on a pool thread, so
// it must not touch widgets.
void TSettingsForm::offerEarlierRecords(std::function<EarlierRecords()> earlier) {
    earlier_ = std::move(earlier);
    compareButton->setVisible(bool(earlier_));
}

// Secrets are removed from both sides, so a changed password neither appears in the list nor
// counts as a difference.
QStringList TSettingsForm::differencesFrom(const SettingsRecord& earlier) const {
    QStringList lines;
    for (const SettingDifference& d : settingsDifferences(
             withoutSecrets(earlier), withoutSecrets(editedRecord()), deviceVersion_, english_))
        lines << changeLine(d);
    return lines;
}

int TSettingsForm::defaultEarlierRecord(const std::vector<EarlierRecord>& records) const {
    // The history's newest entry is, as a rule, the reading this dialog opened with.
    const bool firstIsThisReading =
        !records.empty() && withoutSecrets(records.front().record) == withoutSecrets(onTracker_);
    // With two or more records, the second is suggested when the first equals what the tracker
    // holds, since that comparison would show only the user's own edits. A single record is
    // suggested in any case.
    return firstIsThisReading && records.size() > 1 ? 1 : 0;
}

void TSettingsForm::compareClick() {
    // The history is read on another thread (a server that does not answer stops the reader,
    // not this window); the window goes on meanwhile, the button held until the answer.
    EarlierRecords read = EarlierRecords(std::vector<EarlierRecord>());
    if (earlier_) {
        // Shared between this function and the worker, and empty until the worker has stored its
        // result.
        auto answer = std::make_shared<std::optional<EarlierRecords>>();
        QEventLoop wait;
        // The worker refers to the local event loop, so this function must not leave before quit
        // has been posted. The call is queued on purpose: if the reading ends before exec()
        // starts, a direct quit would have no effect, whereas a queued one waits until the loop
        // runs.
        QThreadPool::globalInstance()->start([earlier = earlier_, answer, &wait] {
            *answer = earlier();
            QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
        });
        // The window still handles input while the loop runs, so an enabled button could start a
        // second reading inside the first.
        compareButton->setEnabled(false);
        wait.exec();
        compareButton->setEnabled(true);
        // The result is stored before quit is posted, so it is there once exec() returns. The
        // first star opens the shared pointer, the second the optional.
        read = std::move(**answer);
    }
    const QString title = tr("Сравнить с прежней записью");
    if (!read) {
        QMessageBox::warning(this, title, tr("История не прочитана: %1").arg(read.reason()));
        return;
    }
    const std::vector<EarlierRecord>& records = *read;
    if (records.empty()) {
        QMessageBox::information(this, title, tr("В истории нет прежних записей настроек этого трекера."));
        return;
    }
    QStringList labels;
    for (const EarlierRecord& r : records)
        labels << r.label;
    QInputDialog choice(this);
    choice.setObjectName(QStringLiteral("earlierRecordChoice"));
    choice.setWindowTitle(title);
    choice.setLabelText(tr("Запись:"));
    choice.setComboBoxItems(labels);
    choice.setComboBoxEditable(false);
    choice.setTextValue(labels[defaultEarlierRecord(records)]);
    fitWidth(choice);
    if (choice.exec() != QDialog::Accepted) return;
    // The choice comes back as text, and its position among the labels gives the record. This
    // needs each record to have a label of its own, as the first match is taken.
    const QStringList lines = differencesFrom(records[size_t(labels.indexOf(choice.textValue()))].record);
    QMessageBox told(QMessageBox::Information, title,
                     lines.isEmpty() ? tr("Настройки в окне не отличаются от этой записи.")
                                     : tr("От этой записи к настройкам в окне (%1):").arg(lines.size()),
                     QMessageBox::Ok, this);
    told.setObjectName(QStringLiteral("earlierRecordDifferences"));
    // A screenful at 768 pixels; the whole list under "Show Details..." when longer.
    constexpr int Shown = 20;
    // With 27 lines, 20 are shown, followed by a line saying 7 more, and the details hold all 27.
    // With 20 or fewer there are no details.
    QStringList shown = lines.mid(0, Shown);
    if (lines.size() > Shown) {
        shown << tr("и ещё %1").arg(lines.size() - Shown);
        told.setDetailedText(lines.join(QLatin1Char('\n')));
    }
    told.setInformativeText(shown.join(QLatin1Char('\n')));
    fitWidth(told, shown);
    told.exec();
}
