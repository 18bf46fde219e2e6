// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/window/archivefilterbar.h"

#include "device/devicetime.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

// A time filter: its own name and the time it shows. Qt's spin box would give the reader its
// value as a number, which for a date and time is 0.
class TimeEditAccessible : public QAccessibleWidget {
  public:
    explicit TimeEditAccessible(QDateTimeEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}
    QDateTimeEdit* edit() const { return static_cast<QDateTimeEdit*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return edit()->text();
        // Read as a name: a reader reads no value of a field it cannot type into word by word.
        if (t == QAccessible::Name) {
            const QString name = edit()->accessibleName();
            return name.isEmpty() ? edit()->text() : name + QStringLiteral(": ") + edit()->text();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* timeEditInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("QDateTimeEdit") && object->parent() &&
        object->parent()->objectName() == QLatin1String("archiveFilterBar"))
        return new TimeEditAccessible(static_cast<QDateTimeEdit*>(object));
    return nullptr;
}

QDateTimeEdit* timeEdit(QWidget* parent, const char* name, Language language) {
    auto* edit = new QDateTimeEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setTimeSpec(Qt::UTC); // the shown time, which has no daylight saving
    // Written as the table writes times, to the minute; a typed year needs its century.
    const TimeTextFormats& texts = timeTextFormats(language);
    QString date = texts.date;
    if (!date.contains(QLatin1String("yyyy"))) date.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    edit->setLocale(texts.locale);
    edit->setDisplayFormat(date + QLatin1Char(' ') + texts.minutes);
    edit->setCalendarPopup(true);
    edit->setEnabled(false);
    return edit;
}

} // namespace

ArchiveFilterBar::ArchiveFilterBar(Language language, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("archiveFilterBar"));
    static const bool readable = [] {
        QAccessible::installFactory(timeEditInterface);
        return true;
    }();
    (void)readable;
    timeCheck = new QCheckBox(this);
    timeCheck->setObjectName(QStringLiteral("timeCheck"));
    fromEdit = timeEdit(this, "fromEdit", language);
    toLabel = new QLabel(this);
    toLabel->setObjectName(QStringLiteral("toLabel"));
    toEdit = timeEdit(this, "toEdit", language);
    sessionLabel = new QLabel(this);
    sessionLabel->setObjectName(QStringLiteral("sessionLabel"));
    sessionEdit = new QLineEdit(this);
    sessionEdit->setObjectName(QStringLiteral("sessionEdit"));
    sessionEdit->setMaximumWidth(sessionEdit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16);
    sessionLabel->setBuddy(sessionEdit);
    deliveryCombo = new QComboBox(this);
    deliveryCombo->setObjectName(QStringLiteral("deliveryCombo"));
    deliveryCombo->addItems({QString(), QString(), QString()});
    wordLabel = new QLabel(this);
    wordLabel->setObjectName(QStringLiteral("wordLabel"));
    wordEdit = new QLineEdit(this);
    wordEdit->setObjectName(QStringLiteral("wordEdit"));
    wordEdit->setClearButtonEnabled(true);
    wordLabel->setBuddy(wordEdit);
    resetButton = new QPushButton(this);
    resetButton->setObjectName(QStringLiteral("resetButton"));
    // Enter in a field applies the filter; it must not fall through to this button.
    resetButton->setAutoDefault(false);
    toLabel->setBuddy(toEdit);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    for (QWidget* w : std::initializer_list<QWidget*>{timeCheck, fromEdit, toLabel, toEdit, sessionLabel,
                                                      sessionEdit, deliveryCombo, wordLabel})
        row->addWidget(w);
    // The word field takes the room that is left, so its hint shows whole where there is room.
    row->addWidget(wordEdit, 1);
    row->addWidget(resetButton);

    connect(timeCheck, &QCheckBox::toggled, this, [this](bool on) {
        fromEdit->setEnabled(on);
        toEdit->setEnabled(on);
        emit changed();
    });
    // The fields change by themselves only under a signal blocker: a change that comes through
    // is the person's.
    for (QDateTimeEdit* edit : {fromEdit, toEdit})
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this] {
            timeSetByHand_ = true;
            emit changed();
        });
    connect(sessionEdit, &QLineEdit::textChanged, this, [this] {
        ArchiveFilter probe;
        QPalette p = sessionEdit->palette();
        p.setColor(QPalette::Text, parseSessionRange(sessionEdit->text(), probe)
                                       ? palette().color(QPalette::Text)
                                       : QColor(Qt::red));
        sessionEdit->setPalette(p);
        emit changed();
    });
    connect(deliveryCombo, &QComboBox::currentIndexChanged, this, &ArchiveFilterBar::changed);
    connect(wordEdit, &QLineEdit::textChanged, this, &ArchiveFilterBar::changed);
    connect(resetButton, &QPushButton::clicked, this, &ArchiveFilterBar::reset);
    retranslateUi();
}

void ArchiveFilterBar::retranslateUi() {
    timeCheck->setText(tr("&Время с"));
    fromEdit->setAccessibleName(tr("Время с"));
    toEdit->setAccessibleName(tr("Время по"));
    deliveryCombo->setAccessibleName(tr("Передача"));
    deliveryCombo->setToolTip(tr("Передача: все записи, только переданные или только не переданные"));
    toLabel->setText(tr("по"));
    sessionLabel->setText(tr("&Сеансы"));
    sessionEdit->setPlaceholderText(tr("напр. 100-250"));
    sessionEdit->setToolTip(tr("Номера записей: N, N-M, N- или -M"));
    deliveryCombo->setItemText(0, tr("Переданные и нет"));
    deliveryCombo->setItemText(1, tr("Переданные"));
    deliveryCombo->setItemText(2, tr("Не переданные"));
    wordLabel->setText(tr("С&лово"));
    wordEdit->setPlaceholderText(tr("причина или ошибка"));
    wordEdit->setToolTip(tr("Часть слова в столбцах «Причина записи» и «Ошибки», например Move или GSM"));
    resetButton->setText(tr("Сб&росить"));
}

void ArchiveFilterBar::keyPressEvent(QKeyEvent* e) {
    // The fields leave Enter to their parent.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Returning without the base call leaves the event accepted, so Enter does not go on to
        // the dialog and press its default button.
        emit applyRequested();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ArchiveFilterBar::setTimeSpan(uint32_t first, uint32_t last) {
    spanFirst_ = first;
    spanLast_ = last;
    spanKnown_ = true;
    // A span the program offered would hide the records of another set without a word; one the
    // person chose is theirs to keep (the row count says how many it hides).
    if (!timeSetByHand_) showTimeSpan();
}

void ArchiveFilterBar::setTimeSpan(const ArchiveTable& table) {
    const std::vector<ArchiveRecord>& records = table.records;
    if (records.empty()) return;
    const auto [first, last] = std::minmax_element(records.begin(), records.end(),
                                                   [](const ArchiveRecord& a, const ArchiveRecord& b) {
                                                       return recordTime(a.data()) < recordTime(b.data());
                                                   });
    setTimeSpan(recordTime(first->data()), recordTime(last->data()));
}

void ArchiveFilterBar::showTimeSpan() {
    if (!spanKnown_) return;
    const uint32_t first = spanFirst_, last = spanLast_;
    const QSignalBlocker a(fromEdit), b(toEdit);
    // Whole minutes; the "to" minute counts whole, so the last record stays inside.
    QDateTime from = shownOfDeviceTime(first), to = shownOfDeviceTime(last);
    from.setTime(QTime(from.time().hour(), from.time().minute()));
    to.setTime(QTime(to.time().hour(), to.time().minute()));
    fromEdit->setDateTime(from);
    toEdit->setDateTime(to);
}

ArchiveFilter ArchiveFilterBar::filter() const {
    // Parts that are switched off or can't be parsed keep the defaults of ArchiveFilter.
    ArchiveFilter f;
    if (timeCheck->isChecked()) {
        // Whole minutes, as the fields show them; the "to" minute is included whole.
        const auto minute = [](QDateTime t) {
            t.setTime(QTime(t.time().hour(), t.time().minute()));
            return deviceTimeOfShown(t);
        };
        f.from = minute(fromEdit->dateTime());
        // Adds the rest of the minute: a last record at 10:15:42 is shown as 10:15, and the filter
        // reaches to 10:15:59.
        f.to = minute(toEdit->dateTime()) + 59;
    }
    // Parsed into a separate filter, so a failed parse cannot leave half a range in the result.
    ArchiveFilter range;
    if (parseSessionRange(sessionEdit->text(), range)) {
        f.firstSession = range.firstSession;
        f.lastSession = range.lastSession;
    }
    f.delivery = ArchiveFilter::Delivery(deliveryCombo->currentIndex());
    f.word = wordEdit->text().trimmed();
    return f;
}

void ArchiveFilterBar::reset() {
    {
        const QSignalBlocker a(timeCheck), b(sessionEdit), c(deliveryCombo), d(wordEdit);
        timeCheck->setChecked(false);
        fromEdit->setEnabled(false);
        toEdit->setEnabled(false);
        sessionEdit->clear();
        sessionEdit->setPalette(palette());
        deliveryCombo->setCurrentIndex(0);
        wordEdit->clear();
        timeSetByHand_ = false;
        showTimeSpan();
    }
    emit changed();
}
