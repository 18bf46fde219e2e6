// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings dialog: seven pages over one settings record, for one firmware version.
#include "device/devicelink.h"
#include "language/uilanguage.h"
#include "settings/editormodel.h"
#include "settings/settingscommand.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <functional>
#include <optional>
#include <vector>

struct SettingDifference;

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
    // The version decides the controls and rules; the language the texts the code makes.
    TSettingsForm(QWidget* owner, SettingsRecord& record, uint16_t deviceVersion, Language language);
    ~TSettingsForm() override;

    void retranslateUi(); // run whenever the translation changes
    // Enables or disables the controls bound to the firmware version (once, before FillEditor).
    void applyVersionRules();
    // Sets every control from the record / writes back into it the controls the person changed.
    void FillEditor();
    void ReadEditor();
    // The dependent rules, run at every activation and after a file load.
    void FormActivate();

    // Writes go to this tracker, the one the record was just read from: "Записать в устройство"
    // asks with the changes, writes, reads back and tells the outcome; the dialog closes only
    // once the tracker holds the edits. `afterWrite` runs after every write. While the tracker
    // is away (or another one is there) the write is offered no more; the edits stay. Without
    // a tracker, "Записать в устройство" just confirms the dialog.
    void attachTracker(DeviceLink& link, std::function<void()> afterWrite);
    // How the last write ended; Cancelled while nothing was sent.
    SettingsOutcome writeOutcome() const { return outcome_; }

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

    // The controls of the pages are built from the setting table (editor::Settings in
    // settings/settingtable.h, page by page, each setting's key beside its control's name) and
    // reached by name through widget(), spin(), list() ...
    QTabWidget* sPageControl1; // the seven pages
    QPushButton* Button1; // "Записать в устройство": confirm; the record takes the values
    QPushButton* Button4; // "Отмена"
    QPushButton* Button2; // "Считать из файла": load a .tcfg file; not the main window's Button2
    QPushButton* Button3; // "Сохранить в файл": save a .tcfg file (Button3Click)
    // "Сравнить с прежней": an earlier record of this tracker from the history against the form as
    // edited (compareClick); shown by offerEarlierRecords.
    QPushButton* compareButton;

    // An earlier settings record of this tracker (without its control password) and how it is listed.
    struct EarlierRecord {
        QString label;
        SettingsRecord record;
    };
    // `earlier` reads them when asked, newest first; a history that cannot be read is told in the
    // window.
    using EarlierRecords = Result<std::vector<EarlierRecord>>;
    void offerEarlierRecords(std::function<EarlierRecords()> earlier);
    void compareClick();
    // What differs from `earlier` to the form as edited, one line each as the write question
    // lists it (the secrets aside: an earlier record holds none).
    QStringList differencesFrom(const SettingsRecord& earlier) const;
    // The record offered first: the newest one but the record just read, when there is another.
    int defaultEarlierRecord(const std::vector<EarlierRecord>& records) const;

    // The changes closing now would lose: the form against what the tracker holds (the record
    // the dialog opened with, or the one read back after a write). Empty once a file holds the
    // form as it is.
    std::vector<SettingDifference> unsavedChanges() const;
    // Whether the form holds anything closing would lose, changes the record cannot take as
    // typed included.
    bool holdsUnsavedEdits() const;
    // Cancel, Escape and the close button: with edits that would be lost, asks first.
    void reject() override;
    // The keys whose controls are marked as changed against what the tracker holds.
    QStringList markedChanges() const;
    QLabel* LinkNote;   // why the write is not offered: the tracker is away, or another is there
    QLabel* StatusNote; // a note about an odd configuration file
    QLabel* KeptNote;   // the values the controls cannot show, kept as the record holds them

  public slots:
    // The dependent rules, named after the first control that fires them.
    void sComboBox3Change();  // motion mode: which motion, interval and tracking editors are enabled;
                              // feature-class visibility and captions
    void sComboBox1Change();  // SIM1 balance frequency: Edit5 only when used; serves sComboBox13, sComboBox15
    void sComboBox2Change();  // SIM2 balance frequency: Edit10 only when used; serves sComboBox11
    void sComboBox8Change();  // BLE mode: Edit11 shows the held own address again; serves sComboBox18
    void sComboBox24Change(); // schedule mode: the hour's range (an hour of the day when daily)
    void sSpinEdit19Change(); // lower temperature limit kept in its range; serves sSpinEdit23, sSpinEdit24
    void sSpinEdit20Change(); // upper temperature limit kept in its range
    void Button1Click();      // ask, write to the tracker, read back and tell the outcome
    void Button2Click();      // load a configuration file
    void Button3Click();      // save one

  protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void build();
    void fitPageTitles();
    void setValues(const EditorValues& values);
    // The values the record was shown with, against which the person's changes are told.
    EditorValues loadedValues() const;
    void controlTouched(const QString& key);
    void setMotionEntries(FeatureClass featureClass);
    void setSpinRanges(const EditorValues& values, FeatureClass featureClass);
    // The controls a list enables by the table's rule (EnabledBy), for the values shown.
    void enableBy(const char* listName);
    void keepInRange(const char* spinName);
    bool valuesCanBeStored(const QString& title);
    // Takes the person to a setting's control: its page, the focus, its text selected.
    void showSetting(const QString& key);
    // The record the form as it stands gives.
    SettingsRecord editedRecord() const;
    // A record as an untouched form writes it back (the one-shot command cleared).
    SettingsRecord writtenBack(const SettingsRecord& record) const;
    // Marks the controls whose values differ from what the tracker holds, and says why a
    // control cannot show a value, in its tip and to a screen reader.
    void describeControls();
    // The tracker's news while the dialog is open.
    void trackerEvent(DeviceLink::TickEvent event);
    void showTrackerState();
    QStringList trackerCommands(const SettingsRecord& toSend) const;
    void reportWrite(const SettingsWriteCheck& check, const SettingsRecord& sent);

    // Where the tracker the record came from stands now.
    enum class Tracker { Here, Gone, Checking, Other, Unknown };

    SettingsRecord& record_;
    const uint16_t deviceVersion_;
    const bool english_;
    QHash<QString, QWidget*> controls_;
    QHash<QString, QLabel*> labels_; // captions by name (control name + "Label", or the rule's name)
    QHash<QString, QGroupBox*> groups_;
    // The settings (keys) the person changed since the record was shown: written back even when
    // they show the value they were filled with (which may be the bound of a value kept).
    QSet<QString> touched_;

    DeviceLink* link_ = nullptr;
    DeviceLink::Listening listening_; // the tracker's news while the dialog is open
    std::function<void()> afterWrite_;
    SettingsRecord onTracker_; // what the tracker holds, as read at the start or after a write
    std::optional<SettingsRecord> savedToFile_; // the record last saved to a file
    QStringList marked_;                        // the keys of the controls marked as changed
    std::function<EarlierRecords()> earlier_;
    TrackerIdentity identity_; // the tracker's, from its status reports
    Tracker tracker_ = Tracker::Here;
    SettingsOutcome outcome_ = SettingsOutcome::Cancelled;
};

// File dialog filter and default extension of configuration files.
QString configurationFilter();
