// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window tells those who do not see its colours or pictures: the names screen
// readers read, the captions that lead to their fields, the keyboard order, the SIM in use in
// words, and a menu that shows and copies the values that otherwise live in hints.
#include "app/window/mainunit.h"

#include "language/uilanguage.h"
#include "window/actions.h"
#include "window/clicklabel.h"
#include "window/imageview.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace {

QString withoutMnemonic(QString text) {
    return text.remove(QLatin1Char('&')).trimmed();
}

// Status reports come every second; a screen reader hears of a name only when it changes.
void rename(QWidget* w, const QString& name) {
    if (w->accessibleName() != name) w->setAccessibleName(name);
}

} // namespace

void TMainForm::buildAccessibility() {
    const QFont note = [this] {
        QFont f = OpName1->font();
        f.setPixelSize(13);
        return f;
    }();
    for (QLabel** l : {&sim1InUse, &sim2InUse}) {
        *l = new QLabel(sGroupBox2);
        (*l)->setFont(note);
        (*l)->hide();
    }
    sim1InUse->setObjectName(QStringLiteral("sim1InUse"));
    sim2InUse->setObjectName(QStringLiteral("sim2InUse"));
    sim1InUse->setGeometry(94, 78, 116, 24);
    sim2InUse->setGeometry(94, 174, 116, 24);
    // Read before the operator it belongs to.
    sim1InUse->stackUnder(OpName1);
    sim2InUse->stackUnder(OpName2);

    // Captions lead to their fields, for screen readers and for the mnemonics.
    const std::pair<QLabel*, QWidget*> buddies[] = {
        {sLabel3, StaticText1},   {sLabel4, StaticText16}, {sLabel9, IMEI},          {sLabel5, StaticText2},
        {sLabel6, StaticText5},   {sLabel7, StaticText6},  {sLabel8, StaticText3},   {sLabel11, StaticText8},
        {sLabel12, StaticText9},  {sLabel1, StaticText4},  {sLabel13, StaticText11}, {sLabel14, StaticText10},
        {sLabel15, StaticText12}, {sLabel2, sImage1}};
    for (const auto& [caption, field] : buddies)
        caption->setBuddy(field);
    sImage1->setActivatable(true);
    // Value fields take no focus; these two act, so the keyboard reaches them.
    StaticText16->setFocusPolicy(Qt::StrongFocus);
    IMEI->setFocusPolicy(Qt::StrongFocus);
    StaticText15->setFocusPolicy(Qt::StrongFocus);

    // Down each column, then the log and the commands.
    const QList<QWidget*> order{StaticText16, IMEI,     sImage1, StaticText15, Memo,
                                SaveButton,   sButton2, Button2, sButton1,     Button6};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    for (QWidget* w :
         std::initializer_list<QWidget*>{sImage3, sLabel10, sImage4, Level1, Level2, sImage2, sLabel1})
        offerHintCopy(w);
}

void TMainForm::retranslateAccessibility() {
    sim1InUse->setText(tr("● в работе"));
    sim2InUse->setText(tr("● в работе"));
    IMEI->setAccessibleName(withoutMnemonic(sLabel9->text()));
    StaticText16->setAccessibleName(withoutMnemonic(sLabel4->text()));
    StaticText15->setAccessibleName(tr("Позиция на карте"));
    Memo->setAccessibleName(tr("Журнал событий"));
    // The groups have no captions on screen; a reader names them, so one can move group by group.
    const std::pair<QGroupBox*, QString> groups[] = {
        {sGroupBox9, tr("Подключение")},   {sGroupBox4, tr("Индикаторы")},      {sGroupBox1, tr("Язык")},
        {sGroupBox6, tr("Устройство")},    {sGroupBox2, QStringLiteral("GSM")}, {GroupBox1, tr("Навигация")},
        {sGroupBox3, tr("Журнал событий")}};
    for (const auto& [group, name] : groups)
        group->setAccessibleName(name);
    // The fixed icons are named after what they stand beside.
    const std::pair<ImageView*, QLabel*> icons[] = {
        {sImage13, sLabel3}, {sImage14, sLabel4}, {sImage15, sLabel9}, {sImage16, sLabel5},
        {sImage18, sLabel6}, {sImage17, sLabel7}, {sImage20, sLabel8}};
    for (const auto& [icon, caption] : icons)
        icon->setAccessibleName(withoutMnemonic(caption->text()));
    const std::pair<ImageView*, QPushButton*> commandIcons[] = {{sImage19, SaveButton},
                                                                {sImage12, sButton2},
                                                                {sImage8, Button2},
                                                                {sImage9, sButton1},
                                                                {sImage11, Button6}};
    for (const auto& [icon, button] : commandIcons)
        icon->setAccessibleName(withoutMnemonic(button->text()));
    describeStates();
}

void TMainForm::describeStates() {
    const bool c = link_.connected();
    sim1InUse->setVisible(c && SIM1->pictureIndex() == 1);
    sim2InUse->setVisible(c && SIM2->pictureIndex() == 2);

    rename(sImage1, sImage1->toolTip());
    rename(sImage3, tr("USB: %1").arg(connectionWords()));
    // Until the tracker is connected the pictures show no state of it.
    const auto state = [c](ImageView* picture, const QString& subject, const QString& word) {
        rename(picture, subject + QStringLiteral(": ") + (c ? word : tr("нет данных")));
    };
    const auto pick = [this](const BiText* table, int count, int index) {
        return index >= 0 && index < count ? table[index].text(UiLanguage) : QString();
    };
    state(sImage6, tr("Кнопка"), pick(words::Button, 3, sImage6->pictureIndex()));
    state(sImage7, tr("Будильник"), pick(words::Alarm, 2, sImage7->pictureIndex()));
    state(sImage5, tr("Датчик движения"), pick(words::Motion, 4, sImage5->pictureIndex()));
    state(sImage4, tr("GSM модем"), pick(words::Gsm, 2, sImage4->pictureIndex()));
    state(sImage10, tr("Отправка на сервер"), pick(words::Sending, 5, sImage10->pictureIndex()));
    const QString noCard = tr("нет карты"), inUse = tr("в работе"), spare = tr("не используется");
    const QString sim1Words[3] = {noCard, inUse, spare}, sim2Words[3] = {noCard, spare, inUse};
    state(SIM1, QStringLiteral("SIM1"), sim1Words[std::clamp(SIM1->pictureIndex(), 0, 2)]);
    state(SIM2, QStringLiteral("SIM2"), sim2Words[std::clamp(SIM2->pictureIndex(), 0, 2)]);
    const auto level = [](ImageView* picture) {
        const int index = picture->pictureIndex();
        QString word = tr("%1 из 5").arg(index % 6);
        if (index >= 6) word += tr(", роуминг");
        if (!picture->toolTip().isEmpty()) word += QStringLiteral(", ") + picture->toolTip();
        return word;
    };
    state(Level1, tr("Сигнал SIM1"), level(Level1));
    state(Level2, tr("Сигнал SIM2"), level(Level2));
    QString position = StaticText15->text();
    if (sImage2->toolTip().startsWith(QLatin1String("HDOP")))
        position += (position.isEmpty() ? QString() : QStringLiteral(", ")) + sImage2->toolTip();
    state(sImage2, tr("Навигация"), position);
}
