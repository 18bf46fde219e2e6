// SPDX-License-Identifier: GPL-3.0-or-later
#include "archivdlg.h"

#include "ui/filedialogs.h"
#include "ui/uilanguage.h"

#include "ui/placement.h"
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

// Shows a downloaded archive in a read-only grid and saves it as CSV from a pop-up menu. The
// constructor moves the table into a model owned by the dialog and hangs the view and the menu
// action on it. The export takes both titles and records back from that model, so the file follows
// what was loaded, not the current cell selection.
TArchive* Archive = nullptr;

TArchive::TArchive(QWidget* owner, ArchiveTable table)
    : QDialog(owner,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint) {
    setObjectName(QStringLiteral("TArchive"));
    resize(1213, 410);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    setFont(font);

    // The titles are written once, in the language of the moment.
    model_ = new ArchiveTableModel(std::move(table), archiveTitles(UiLanguage), this);
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setModel(model_);
    QFont cells(QStringLiteral("Times New Roman"));
    cells.setPixelSize(13);
    StringGrid1->setFont(cells);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setShowGrid(true);
    StringGrid1->setWordWrap(false);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(24);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(70);
    // Widths come after setModel, which creates the columns, and after the default size, which
    // would reset them. They add up to 1960 pixels against a window width of 1213, so the table
    // opens with a horizontal scroll bar.
    for (int c = 0; c < ArchiveColumns; ++c)
        StringGrid1->setColumnWidth(c, ArchiveColumnWidths[c]);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StringGrid1);

    Action1 = new QAction(this);
    Action1->setObjectName(QStringLiteral("Action1"));
    connect(Action1, &QAction::triggered, this, &TArchive::Action1Execute);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(Action1);
        menu.setDefaultAction(Action1);
        // A scroll area reports the click in viewport coordinates, so the viewport does the
        // mapping.
        menu.exec(StringGrid1->viewport()->mapToGlobal(at));
    });
    // Needs Action1 to exist, since it sets its text.
    retranslateUi();
    centreOnOwner(this, owner);
}

void TArchive::retranslateUi() {
    setWindowTitle(tr("Архив"));
    Action1->setText(tr("Записать в файл"));
}

void TArchive::Action1Execute() {
    const QString path =
        askSaveFile(this, tr("CSV files (*.csv)"), QStringLiteral("csv"), QStringLiteral("Jurnal.csv"));
    // An empty path means no file was chosen, and nothing is written.
    if (path.isEmpty()) return;
    writeFileOrReport(this, path, archiveCsv(model_->titles(), model_->table()));
}
