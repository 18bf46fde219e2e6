// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/window/writequestion.h"

#include "window/placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

// Asks for confirmation before settings are written, showing each pending change as one line of
// text. changeLine turns a difference into such a line, and the TWriteQuestion constructor calls
// it for every change to fill the read-only list, with the tracker's commands beneath. The dialog
// writes nothing itself: the answer is its accepted or rejected result. With no changes the list
// is hidden and the heading asks whether to write the same settings again.
QString changeLine(const SettingDifference& d, bool readBack) {
    QString place;
    if (d.shown) {
        place = d.pageTitle + QStringLiteral(" / ");
        // A group titled like its caption is left out: page A, group B, caption B gives "A / B",
        // not "A / B / B".
        if (!d.group.isEmpty() && d.group != d.caption) place += d.group + QStringLiteral(" / ");
        place += d.caption.trimmed();
    } else if (d.field == QLatin1String("reserved")) {
        // Bytes the editor does not show have no page or caption, so their offset is what tells
        // one from another.
        place = TWriteQuestion::tr("резервный байт %1").arg(d.offset);
    } else {
        place = TWriteQuestion::tr("%1, байт %2").arg(d.field).arg(d.offset);
    }
    QString line = d.key.isEmpty() ? place : d.key + QStringLiteral("  ") + place;
    line += QStringLiteral(": ");
    // Returns before the values are appended, so a secret's old and new text never gets into the
    // line.
    if (d.secret)
        return line + (readBack ? TWriteQuestion::tr("отличается") : TWriteQuestion::tr("изменится"));
    line += d.before + QStringLiteral(" → ") + d.after;
    // When only the bytes after the text differ, both values can read alike; the suffix says why
    // the line is there.
    if (d.tailOnly) line += TWriteQuestion::tr(" (различаются байты после текста)");
    return line;
}

TWriteQuestion::TWriteQuestion(QWidget* owner, const std::vector<SettingDifference>& changes,
                               const QStringList& commands)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TWriteQuestion"));
    setWindowTitle(tr("Записать в устройство"));
    auto* layout = new QVBoxLayout(this);
    sLabel1 = new QLabel(this);
    sLabel1->setObjectName(QStringLiteral("sLabel1"));
    sLabel1->setWordWrap(true);
    sLabel1->setText(changes.empty()
                         ? tr("Изменений нет: трекер уже хранит эти настройки. Записать их ещё раз?")
                         : tr("В трекер будут записаны изменения (%1):").arg(changes.size()));
    layout->addWidget(sLabel1);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    // Without wrapping each change stays on one row, which the height computed below counts on.
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QStringList lines;
    for (const SettingDifference& d : changes)
        lines << changeLine(d);
    Memo->setPlainText(lines.join(QLatin1Char('\n')));
    Memo->setVisible(!changes.empty());
    layout->addWidget(Memo, 1);
    sLabel2 = new QLabel(this);
    sLabel2->setObjectName(QStringLiteral("sLabel2"));
    sLabel2->setWordWrap(true);
    sLabel2->setStyleSheet(QStringLiteral("font-weight: bold"));
    sLabel2->setText(tr("Трекер выполнит команду: %1").arg(commands.join(QStringLiteral("; "))));
    sLabel2->setVisible(!commands.isEmpty());
    layout->addWidget(sLabel2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    sButton1 = new QPushButton(tr("Записать"), this);
    sButton1->setObjectName(QStringLiteral("sButton1"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would
    // then take Enter. With this off, Enter goes to the default button, sButton2.
    sButton1->setAutoDefault(false);
    sButton2 = new QPushButton(tr("Отмена"), this);
    sButton2->setObjectName(QStringLiteral("sButton2"));
    sButton2->setDefault(true);
    buttons->addWidget(sButton1);
    buttons->addWidget(sButton2);
    layout->addLayout(buttons);
    connect(sButton1, &QPushButton::clicked, this, &QDialog::accept);
    connect(sButton2, &QPushButton::clicked, this, &QDialog::reject);
    // As tall as the list, up to a screenful at 768 pixels; a longer list scrolls.
    const int shownLines = std::min(int(changes.size()), 20);
    // Three changes with a line spacing of 16 and a frame of 1 give 3 * 16 + 2 + 12 = 62 pixels;
    // thirty changes get the height of twenty.
    Memo->setFixedHeight(shownLines * Memo->fontMetrics().lineSpacing() + 2 * Memo->frameWidth() + 12);
    // The size hint is read after the list's height is fixed, so the dialog's height follows the
    // number of changes.
    resize(changes.empty() ? 480 : 720, sizeHint().height());
    sButton2->setFocus();
    centreOnOwner(this, owner);
}
