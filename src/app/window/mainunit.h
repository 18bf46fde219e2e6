// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: live state of the tracker, its event log and the three commands.
#include "archive/archivedownload.h"
#include "device/devicelink.h"
#include "device/eventlog.h"
#include "device/statusreport.h"
#include "language/uilanguage.h"
#include "window/windowhistory.h"

#include <QPointer>
#include <QTime>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class ClickLabel;
class QAction;
class QComboBox;
class TapTransport;
class ImageView;
class QGroupBox;
class QLabel;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class MemoLogSink;

class TMainForm : public QWidget {
    Q_OBJECT
  public:
    explicit TMainForm(HidTransport& transport, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Aligns the command buttons, greyed pictures and connection caption with the link; the
    // command buttons show disabled while a long run is active.
    void RefreshState();
    // A status report (input report 2, as the link decoded it) into the value fields, pictures
    // and hints.
    void ShowStatusReport(const StatusFields& fields);
    // A text report (input report 1) into the event log; a GSM event also sets sImage4's hint.
    void AppendTextReport(const uint8_t* report, int length);
    // Writes the window's stored texts (captions, labels, hints) in the current language; run
    // whenever the translation changes.
    void retranslateUi();
    // The log's text exactly as a saved file holds it (before encoding).
    QString logText() const;
    // Where the language is switched: loads or removes the English translation.
    // Returns false when the translation cannot be found.
    using LanguageLoader = std::function<bool(Language)>;
    void setLanguageLoader(LanguageLoader loader) { languageLoader_ = std::move(loader); }
    // The language of the texts the code makes, handed to every window and command it opens.
    Language language() const { return UiLanguage; }

    // The size the window is designed for with the fonts in use; the smallest size at which
    // nothing overlaps has the same width and a shorter event log.
    QSize designSize() const;
    QSize minimumSizeHint() const override;

    // The connection and the event log the window shows.
    DeviceLink& link() { return link_; }
    // With a working watcher, Timer1 runs only while the link needs ticks.
    void useHotplugWatcher(HotplugWatcher* watcher);
    EventLog& eventLog() { return *eventLog_; }
    // The workshop history the window's work is kept in (none: not kept); it outlives the window.
    // An entry that is not kept is told in the event log.
    void setHistory(HistoryKeeper* history);
    // The history could not be opened: said once in the event log.
    void historyUnavailable(const QString& reason);
    // A line of the program's own in the event log, between the tracker's lines.
    void appendLogNote(const QString& line);
    // The door the link talks through, seen by "Save support bundle…" (not offered without it),
    // and how long that gathers reports.
    void useSupportTap(TapTransport* tap);
    void setBundleSeconds(double seconds) { bundleSeconds_ = seconds; }
    // The tracker to connect to among several (`trovik --device`): a node path, an IMEI or a
    // device ID. Until it is found the others are met in turn, each only for its identity.
    void setTrackerSelector(const QString& selector);

  public slots:
    // Handlers, named after the control whose event they were first written for.
    void Timer1Timer();          // Timer1's tick: one step of the device link's polling cycle
    void Button2Click();         // "Настройки": password, settings dialog, write to the tracker
    void sButton3Click();        // "Обновить ПО": pick a .rom file and upload it; serves sButton1
    void Button6Click();         // "Архив": download the archive and show it in its window
    void SaveButtonClick();      // "Сохранить": save the event log (Windows-1251) to a .log file
    void sButton2Click();        // "Очистить": clear the event log
    void IMEIDblClick();         // double-click on IMEI: copy the identifier to the clipboard
    void deviceIdDblClick();     // the same for the device ID
    void StaticText15DblClick(); // double-click on the position words: open the position on a web map
    void sImage8Click();         // click on the flag sImage1: switch the language; serves sImage1
    void FormActivate();         // window activated: UiLanguage follows the window texts installed
    void reportClick();          // reportAction: the service report (settings, archive) to a PDF or HTML file
    void SaveBundleClick();      // context menu: save a support bundle

  protected:
    // Sends the stop command while connected. During a long run the window stays: a download
    // is stopped and the window closes after it; a firmware upload refuses, saying why.
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;       // a long run began or ended -> RefreshState
    void changeEvent(QEvent* e) override; // activation -> FormActivate; a new translation -> retranslateUi
    void resizeEvent(QResizeEvent* e) override; // the log grows with the window, commands follow the bottom

  public:
    // Controls, named as the window's design names them, area by area.
    // Top band.
    QGroupBox* sGroupBox9; // connection
    ImageView* sImage3;    //   USB plug: picture 0 "OFF", 1 "ON"; greyed while not connected
    QLabel* sLabel10;      //   connection caption, or why a present tracker cannot be used
    QComboBox* trackerChoice =
        nullptr;           // which of several attached trackers is connected; shown with two or more
    QGroupBox* sGroupBox4; // indicators
    ImageView* sImage6;    //   the tracker's button
    ImageView* sImage7;    //   interval event (alarm)
    ImageView* sImage5;    //   motion sensor
    QGroupBox* sGroupBox1; // language
    ImageView* sImage1;    //   the language flag: shows the language a click switches to
    QLabel* sLabel2;       //   "Change language"

    // Device data: a caption, a value field and an icon per row.
    QGroupBox* sGroupBox6;
    QLabel *sLabel3, *StaticText1; // firmware version ("Версия ПО")
    QLabel* sLabel4;
    ClickLabel* StaticText16;      //   the device ID on the server; double-click copies it
    QLabel* sLabel9;               // "IMEI (BLE)"
    ClickLabel* IMEI;              //   the IMEI value; double-click copies it
    QLabel *sLabel5, *StaticText2; // battery voltage
    QLabel *sLabel6, *StaticText5; // device time and date
    QLabel *sLabel7, *StaticText6; // wake-up (session) time
    QLabel *sLabel8, *StaticText3; // temperature
    // The rows' icons, in row order (sImage18 is the time row, above sImage17).
    ImageView *sImage13, *sImage14, *sImage15, *sImage16, *sImage18, *sImage17, *sImage20;

    // GSM.
    QGroupBox* sGroupBox2;
    ImageView* sImage4;            // modem; its hint is the last GSM event of the log
    QLabel* StaticText13;          //   modem on/off words
    ImageView *SIM1, *SIM2;        // SIM card states
    QLabel *OpName1, *OpName2;     // operator names per SIM
    QLabel *sim1InUse, *sim2InUse; // "в работе" above the operator of the SIM in use, not by colour alone
    ImageView *Level1, *Level2;    // signal levels per SIM
    ImageView* sImage10;           // sending to the server
    QLabel* StaticText14;          //   sending state words

    // Navigation; the group's colour says whether the position is valid.
    QGroupBox* GroupBox1;
    ImageView* sImage2;             // position quality picture
    ClickLabel* StaticText15;       //   position quality words; double-click opens the map
    QLabel *sLabel11, *StaticText8; // latitude
    QLabel *sLabel12, *StaticText9; // longitude
    QLabel *sLabel1, *StaticText4;  // satellites (GLONASS among them); sLabel1's hint is the power-save state
    QLabel *sLabel13, *StaticText11; // speed
    QLabel *sLabel14, *StaticText10; // altitude
    QLabel *sLabel15, *StaticText12; // course
    // The units of speed, altitude and course, at the right end of their fields.
    QLabel *speedUnit, *altitudeUnit, *courseUnit;

    // Event log.
    QGroupBox* sGroupBox3;
    QPlainTextEdit* Memo;    // the log lines
    ImageView* sImage19;     // floppy above SaveButton: always greyed
    QPushButton* SaveButton; // "Сохранить"
    ImageView* sImage12;     // icon above sButton2: follows the connection
    QPushButton* sButton2;   // "Очистить"

    // Commands, enabled only while connected.
    QGroupBox *sGroupBox5, *sGroupBox7, *sGroupBox8;
    ImageView* sImage8;    // settings icon (not the flag, despite sImage8Click)
    QPushButton* Button2;  // "Настройки" (the settings dialog's Button2 loads a file)
    ImageView* sImage9;    // firmware icon
    QPushButton* sButton1; // "Обновить ПО" (its handler is sButton3Click)
    ImageView* sImage11;   // archive icon
    QPushButton* Button6;  // "Архив"

    QTimer* Timer1; // 10 ms, drives the device link from creation to close
    // The window's context menu: "Отчёт…", the service report; enabled as the commands are.
    QAction* reportAction;
    QAction* saveBundleAction; // the window's context menu

  private:
    void buildWindow();
    // The top of row i of the device data and of the navigation column, where the window is
    // built and where the columns are fitted to the fonts.
    static constexpr int dataRowTop(int i) { return 16 + i * 48; }
    static constexpr int navRowTop(int i) { return 80 + i * 44; }
    void arrangeColumns();    // column widths from the fonts and texts in use (mainlayout.cpp)
    void arrangeLog();        // the log and the command row from the window's height
    void placeOnScreen();     // centred on the screen's free area, shrunk to fit it
    QRect startPlace() const; // the client rectangle placeOnScreen gives
    // For screen readers and the keyboard (mainaccess.cpp): captions lead to their fields, the
    // tab order, the SIM in use in words, hint values in a menu.
    void buildAccessibility();
    void retranslateAccessibility();
    // Names the status pictures by the state they show; shows which SIM is in use.
    void describeStates();
    // The state the window is designed in: commands off, pictures greyed; a language switch restores it.
    void applyDesignState();
    // The pictures RefreshState greys and colours with the connection.
    QList<ImageView*> refreshedImages() const;
    // GroupBox1's background: green for a valid position, red otherwise, none before the first status.
    void setNavigationColour(const QColor& colour);
    void refuseCloseDuringRun();
    // The last status report's words and times in the language now in use.
    void rewriteStatusWords();
    void keepConnection();
    // "Device connected", or what a replayed tracker plays, in the language in use.
    QString connectionWords();
    void noteReplayEnd();
    // What a tick of the link brought: the connection's comings and goings and its reports.
    void linkNews(const DeviceLink::News& news);

    // Several trackers attached (mainchooser.cpp): the list to switch among, and the title.
    void buildTrackerChoice();
    void makeTrackerChoice();
    void updateTrackerChoice();
    void placeTrackerChoice();
    void chooseTracker(int index);
    void seekSelectedTracker(const std::vector<std::string>& nodes);
    QString selector_;
    void updateTitle();
    void followAttachedTrackers(HotplugWatcher* watcher);
    DeviceLink link_;
    DeviceLink::Listening linkListening_;
    QTimer* attachedTimer_ = nullptr; // looks at the attached trackers now and then
    std::vector<std::pair<std::string, TrackerIdentity>> seenTrackers_; // node -> identity, as met
    WindowHistory history_;
    bool connectionKept_ = false; // this connection is in the history
    bool connectionTold_ = false; // the event log has said this tracker is connected
    bool replayEndTold_ = false;  // the replayed tracker's last report has been played and said so
    std::unique_ptr<MemoLogSink> memoSink_;
    std::unique_ptr<EventLog> eventLog_;
    LanguageLoader languageLoader_;
    // The language of the texts the code makes; follows the window texts at every activation.
    Language UiLanguage = Language::Russian;
    void copyField(ClickLabel* field, const QString& copied, const QString& notCopied);
    std::optional<StatusFields> lastStatus_; // the last status report shown
    QTime lastStatusAt_;                     // when it came, on this computer's clock
    void showNavigationAge();                // greys the last position of a tracker that has gone
    void applyMemoColours();                 // the log's text colour on the palette in use
    LastDownload lastDownload_;              // of this connection, for a report asked for after it
    int columnWidth_[3] = {300, 300, 300};
    bool closeAfterRun_ = false;         // closed during the archive download
    QPointer<QMessageBox> closeRefusal_; // closed during the firmware upload
    TapTransport* supportTap_ = nullptr;
    double bundleSeconds_ = 10;
};
