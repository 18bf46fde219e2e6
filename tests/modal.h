// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scripts modal windows in tests: each step waits for a modal widget of the given class to be
// active (polling every few ms), then acts on it. Steps run in order.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>

class ModalScript : public QObject {
  public:
    using Step = std::function<void(QWidget*)>;

    ModalScript() {
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, &ModalScript::poll);
        timer_.start();
    }

    ModalScript& then(const char* className, Step step) {
        steps_.push_back({className, std::move(step)});
        return *this;
    }
    // Picks a file in the next file dialog (an empty path cancels it).
    ModalScript& file(const QString& path) {
        return then("QFileDialog", [path](QWidget* w) {
            auto* d = static_cast<QFileDialog*>(w);
            if (path.isEmpty()) return d->reject();
            d->selectFile(path);
            // A shown dialog whose name field has the focus keeps the field's text (such as the
            // "*.rom" it opened with) whatever is selected, so the path is typed in as well.
            if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(path);
            QMetaObject::invokeMethod(d, "accept");
        });
    }
    // Notes the next message box's text and presses its default button.
    ModalScript& message(QString* text = nullptr) {
        return then("QMessageBox", [text](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            if (text) *text = box->text();
            box->accept();
            box->done(QMessageBox::Ok);
        });
    }
    // Answers the question whether to replace an existing file: replace, or go back.
    ModalScript& replace(bool yes = true) {
        return then("QMessageBox", [yes](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == (yes ? QMessageBox::AcceptRole : QMessageBox::RejectRole))
                    return b->click();
        });
    }
    // Clicks the accepting button of the next question (the firmware question's "Записать").
    ModalScript& acceptQuestion() { return replace(true); }
    // In the archive window: export the CSV to `path`, then close the window.
    ModalScript& exportArchive(const QString& path) {
        return then("TArchive",
                    [](QWidget* w) { QMetaObject::invokeMethod(w, "Action1Execute", Qt::QueuedConnection); })
            .file(path)
            .then("TArchive", [](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    }
    bool done() const { return steps_.empty(); }
    // Clicks a button after the current step has returned, so a window it opens can be scripted.
    static void clickLater(QAbstractButton* button) {
        QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
    }
    int remaining() const { return int(steps_.size()); }

  private:
    void poll() {
        if (steps_.empty()) return;
        QWidget* w = QApplication::activeModalWidget();
        if (w != last_) otherSince_ = true;
        if (!w || !w->isVisible() || !w->inherits(steps_.front().className)) return;
        // The same window is handled again only after another one was in front of it.
        if (w == last_ && !otherSince_) return;
        const bool again = w == last_;
        last_ = w;
        otherSince_ = false;
        Step step = std::move(steps_.front().step);
        steps_.pop_front();
        if (!again) return step(w);
        // Back to a window after another closed in front of it: act from the event loop, once
        // the code that opened the other window has finished with its result.
        QPointer<QWidget> target = w;
        QTimer::singleShot(10, this, [target, step] {
            if (target) step(target);
        });
    }

    struct Pending {
        const char* className;
        Step step;
    };
    std::deque<Pending> steps_;
    QTimer timer_;
    QPointer<QWidget> last_;
    bool otherSince_ = true;
};
