// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: live state of the tracker, its event log and the three commands.
#include "device/devicelink.h"
#include "device/eventlog.h"
#include "device/statusreport.h"

#include <QWidget>
#include <functional>
#include <memory>

class ClickLabel;
class ImageView;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class MemoLogSink;

class TMainForm : public QWidget {
    Q_OBJECT
  public:
    explicit TMainForm(HidTransport& transport, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Aligns the command buttons, greyed pictures and connection caption with the link.
    void RefreshState();
    void ShowStatusReport(const uint8_t* report);
    void AppendTextReport(const uint8_t* report, int length);
    // Writes the window's stored texts (captions, labels, hints) in the current language.
    Q_INVOKABLE void retranslateUi();
    // The log's text exactly as a saved file holds it (before encoding).
    QString logText() const;
    // Where the language is switched: loads or removes the English translation.
    // Returns false when the translation cannot be found.
    using LanguageLoader = std::function<bool(bool english)>;
    void setLanguageLoader(LanguageLoader loader) { languageLoader_ = std::move(loader); }

    // The size the window is designed for with the fonts in use; the smallest size at which
    // nothing overlaps has the same width and a shorter event log.
    QSize designSize() const;
    QSize minimumSizeHint() const override;

    DeviceLink& link() { return link_; }
    EventLog& eventLog() { return *eventLog_; }

  public slots:
    void Timer1Timer();
    void Button2Click();
    void sButton3Click();
    void Button6Click();
    void SaveButtonClick();
    void sButton2Click();
    void IMEIDblClick();
    void StaticText15DblClick();
    void sImage8Click();
    void FormActivate();

  protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  public:
    // Controls, named as the window's design names them.
    QGroupBox *sGroupBox9, *sGroupBox4, *sGroupBox1, *sGroupBox6, *sGroupBox2, *GroupBox1, *sGroupBox3;
    QGroupBox *sGroupBox5, *sGroupBox7, *sGroupBox8;
    ImageView *sImage3, *sImage6, *sImage7, *sImage5, *sImage1;
    QLabel *sLabel10, *sLabel2;
    QLabel *sLabel3, *sLabel4, *sLabel9, *sLabel5, *sLabel6, *sLabel7, *sLabel8;
    QLabel *StaticText1, *StaticText16, *StaticText2, *StaticText5, *StaticText6, *StaticText3;
    ClickLabel* IMEI;
    ImageView *sImage13, *sImage14, *sImage15, *sImage16, *sImage18, *sImage17, *sImage20;
    ImageView *sImage4, *SIM1, *SIM2, *Level1, *Level2, *sImage10;
    QLabel *StaticText13, *OpName1, *OpName2, *StaticText14;
    ImageView* sImage2;
    ClickLabel* StaticText15;
    QLabel *sLabel11, *sLabel12, *sLabel1, *sLabel13, *sLabel14, *sLabel15;
    QLabel *StaticText8, *StaticText9, *StaticText4, *StaticText11, *StaticText10, *StaticText12;
    QPlainTextEdit* Memo;
    QPushButton *SaveButton, *sButton2;
    ImageView *sImage19, *sImage12;
    ImageView *sImage8, *sImage9, *sImage11;
    QPushButton *Button2, *sButton1, *Button6;
    QTimer* Timer1;

  private:
    void buildWindow();
    void arrangeColumns(); // column widths from the fonts and texts in use (mainlayout.cpp)
    void arrangeLog();     // the log and the command row from the window's height
    void placeOnScreen();  // centred on the screen's free area, shrunk to fit it
    void applyDesignState();
    QList<ImageView*> refreshedImages() const;
    void setNavigationColour(const QColor& colour);

    DeviceLink link_;
    std::unique_ptr<MemoLogSink> memoSink_;
    std::unique_ptr<EventLog> eventLog_;
    LanguageLoader languageLoader_;
    int columnWidth_[3] = {300, 300, 300};
};

extern TMainForm* MainForm;
