// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings dialog: seven pages over one settings record (the held one unless told).
#include "editormodel.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QCheckBox;
class QTabWidget;

class TSettingsForm : public QDialog {
    Q_OBJECT
  public:
    explicit TSettingsForm(QWidget* owner, SettingsRecord& record = SettingsBlock);

    Q_INVOKABLE void retranslateUi();
    // Enables or disables the controls bound to the firmware version (once, before FillEditor).
    void applyVersionRules(uint16_t deviceVersion);
    // Sets every control from the record / writes every control back into it.
    void FillEditor();
    void ReadEditor();
    // The dependent rules, run at every activation and after a file load.
    void FormActivate();

    // The controls' values as they stand (hidden and disabled ones included).
    EditorValues values() const;

    // Controls by their design names.
    QWidget* widget(const char* name) const { return controls_.value(QLatin1String(name)); }
    QSpinBox* spin(const char* name) const;
    QComboBox* list(const char* name) const;
    QLineEdit* edit(const char* name) const;
    QCheckBox* check(const char* name) const;
    QLabel* label(const char* name) const { return labels_.value(QLatin1String(name)); }
    QGroupBox* group(const char* name) const { return groups_.value(QLatin1String(name)); }

    QTabWidget* sPageControl1;
    QPushButton *Button1, *Button4, *Button2, *Button3; // write, cancel, load, save
    QLabel* StatusNote;

  public slots:
    void sComboBox3Change();
    void sComboBox1Change();
    void sComboBox2Change();
    void sComboBox8Change();
    void sSpinEdit19Change();
    void sSpinEdit20Change();
    void Button2Click(); // load a configuration file
    void Button3Click(); // save one

  protected:
    bool event(QEvent* e) override;

  private:
    void build();
    void setValues(const EditorValues& values);
    void setMotionEntries(int featureClass);

    SettingsRecord& record_;
    QHash<QString, QWidget*> controls_;
    QHash<QString, QLabel*> labels_; // captions by name (control name + "Label", or the rule's name)
    QHash<QString, QGroupBox*> groups_;
};

extern TSettingsForm* SettingsForm;

// File dialog filter and default extension of configuration files.
QString configurationFilter();
