// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "About": the program's version and license, the Qt and hidapi it runs with, and where its
// settings file is.
#include <QDialog>

class QLabel;
class QPushButton;

class TAboutDlg : public QDialog {
    Q_OBJECT
  public:
    explicit TAboutDlg(QWidget* owner);
    void retranslateUi(); // run whenever the translation changes
    // The menu entry's caption in the current language.
    static QString entryText();

    QLabel *titleLabel, *descriptionLabel, *warrantyLabel;
    QLabel *versionCaption, *licenseCaption, *settingsCaption;
    QLabel *versionValue, *licenseValue, *qtValue, *hidapiValue, *settingsValue;
    QPushButton* closeButton;

  protected:
    void changeEvent(QEvent* e) override;
};

// Offers "About" in the window's context menu (a right click anywhere that has no menu of its
// own), after the window's own visible actions, and on F1, without changing the window's layout.
void addAboutEntry(QWidget* window);
// Shows the About window, modal to its owner.
void showAbout(QWidget* owner);
