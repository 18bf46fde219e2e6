#pragma once
// The progress window: a percentage gauge and one status line, shown without being modal
// while the archive is read or firmware is written.
#include <QDialog>

class Gauge;
class QLabel;

class TReprogramm : public QDialog {
    Q_OBJECT
public:
    explicit TReprogramm(QWidget* owner);
    Q_INVOKABLE void retranslateUi();

    void setProgress(int percent);
    void setStatus(const QString& text);
    int progress() const;
    QString status() const;

    Gauge* CGauge1;
    QLabel* sStatusBar1;
};

// Held while a download or an upload shows it.
extern TReprogramm* ReadFlash;
extern TReprogramm* Reprogramm;
