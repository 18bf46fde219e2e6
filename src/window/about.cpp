// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/about.h"

#include "window/placement.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QVBoxLayout>
#include <hidapi.h>

namespace {
// Builds a modal box of facts in two passes. The constructor creates the widgets and fills in the
// values that do not depend on the language, then calls retranslateUi() for the translated texts,
// which runs again on each language change. showAbout() shows the box, and addAboutEntry() ties it
// to two triggers on a window: the context menu and the help key.
QLabel* textLabel(QWidget* parent, const char* name, bool selectable = false) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    if (selectable) l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}
} // namespace

TAboutDlg::TAboutDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TAboutDlg"));
    titleLabel = textLabel(this, "titleLabel");
    QFont big = titleLabel->font();
    big.setBold(true);
    // A font holds its size in pixels or in points, and pixelSize() is -1 when points are in use,
    // so the unit that is set gets scaled. Multiplying first matters for the integer form: 13 px
    // gives 52 / 3 = 17, while 4 / 3 alone would be 1.
    if (big.pixelSize() > 0)
        big.setPixelSize(big.pixelSize() * 4 / 3);
    else
        big.setPointSizeF(big.pointSizeF() * 4 / 3);
    titleLabel->setFont(big);
    descriptionLabel = textLabel(this, "descriptionLabel");
    versionCaption = textLabel(this, "versionCaption");
    licenseCaption = textLabel(this, "licenseCaption");
    settingsCaption = textLabel(this, "settingsCaption");
    versionValue = textLabel(this, "versionValue", true);
    licenseValue = textLabel(this, "licenseValue");
    qtValue = textLabel(this, "qtValue", true);
    hidapiValue = textLabel(this, "hidapiValue", true);
    settingsValue = textLabel(this, "settingsValue", true);
    warrantyLabel = textLabel(this, "warrantyLabel");
    closeButton = new QPushButton(this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    // These values are the same in each language, so they are set once here. The default QSettings
    // takes its file from the application's organization and name, which must be set before the
    // dialog is built.
    versionValue->setText(QCoreApplication::applicationVersion());
    qtValue->setText(QString::fromLatin1(qVersion()));
    hidapiValue->setText(QString::fromLatin1(hid_version_str()));
    settingsValue->setText(QSettings().fileName());

    auto* rows = new QFormLayout;
    rows->addRow(versionCaption, versionValue);
    rows->addRow(licenseCaption, licenseValue);
    rows->addRow(QStringLiteral("Qt:"), qtValue);
    rows->addRow(QStringLiteral("hidapi:"), hidapiValue);
    rows->addRow(settingsCaption, settingsValue);
    auto* column = new QVBoxLayout(this);
    column->addWidget(titleLabel);
    column->addWidget(descriptionLabel);
    column->addSpacing(8);
    column->addLayout(rows);
    column->addSpacing(8);
    column->addWidget(warrantyLabel);
    column->addWidget(closeButton, 0, Qt::AlignRight);
    // The dialog takes the layout's size hint and cannot be dragged larger; it refits itself when
    // a translation changes the length of the texts.
    column->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(480);
    // The order counts: without the texts the labels are empty, so adjustSize() would measure too
    // small a box and the centring would use that wrong size.
    retranslateUi();
    adjustSize();
    centreOnOwner(this, owner);
}

QString TAboutDlg::entryText() {
    return tr("О программе");
}

void TAboutDlg::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslateUi();
    QDialog::changeEvent(e);
}

void TAboutDlg::retranslateUi() {
    setWindowTitle(tr("О программе"));
    titleLabel->setText(QStringLiteral("Trovik"));
    descriptionLabel->setText(tr("Конфигуратор GSM/GNSS-трекера Norvel"));
    versionCaption->setText(tr("Версия:"));
    licenseCaption->setText(tr("Лицензия:"));
    licenseValue->setText(tr("GNU GPL версии 3 или любой более поздней (GPL-3.0-or-later)"));
    settingsCaption->setText(tr("Файл настроек:"));
    warrantyLabel->setText(tr("Это свободная программа; она распространяется без каких-либо гарантий."));
    closeButton->setText(tr("Закрыть"));
}

void showAbout(QWidget* owner) {
    TAboutDlg about(owner);
    about.exec();
}

void addAboutEntry(QWidget* window) {
    window->setContextMenuPolicy(Qt::CustomContextMenu);
    // The window is also the context object, so the connection ends with it and the captured
    // pointer is not used afterwards.
    QObject::connect(window, &QWidget::customContextMenuRequested, window, [window](const QPoint& at) {
        QMenu menu(window);
        menu.setObjectName(QStringLiteral("aboutMenu"));
        // The window's own entries (its visible actions) come first, About last.
        for (QAction* own : window->actions())
            if (own->isVisible()) menu.addAction(own);
        if (!menu.isEmpty()) menu.addSeparator();
        // The caption is asked for at each opening, so it follows the current language.
        const QAction* about = menu.addAction(TAboutDlg::entryText());
        // exec() returns the chosen action, or null when the menu is dismissed. The window's own
        // actions are triggered by the menu itself, so only About is handled here.
        if (menu.exec(window->mapToGlobal(at)) == about) showAbout(window);
    });
    auto* f1 = new QShortcut(QKeySequence::HelpContents, window);
    QObject::connect(f1, &QShortcut::activated, window, [window] { showAbout(window); });
}
