// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with several trackers attached: which one is connected, the switch to another,
// and the title that names the tracker in front of the person.
#include "app/window/mainunit.h"

#include "device/reports.h"
#include "replay/replaytransport.h"
#include "window/clicklabel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>

namespace {
constexpr int AttachedLookMs = 1000; // a hub's trackers come and go at a person's pace
constexpr int ChoiceHeight = 26;
} // namespace

void TMainForm::buildTrackerChoice() {
    attachedTimer_ = new QTimer(this);
    attachedTimer_->setInterval(AttachedLookMs);
    connect(attachedTimer_, &QTimer::timeout, this, &TMainForm::updateTrackerChoice);
    // A replayed tracker is the only one there is.
    if (!replayBehind(link_.transport())) attachedTimer_->start();
}

// Made when a second tracker is first seen: a window that only ever has one is as designed.
void TMainForm::makeTrackerChoice() {
    trackerChoice = new QComboBox(sGroupBox9);
    trackerChoice->setObjectName(QStringLiteral("trackerChoice"));
    trackerChoice->setFocusPolicy(Qt::StrongFocus);
    trackerChoice->setAccessibleName(tr("Подключённый трекер"));
    setTabOrder(trackerChoice, StaticText16); // first in the window, as the group is
    // Only the person's choice switches; a list rebuilt by the program never does.
    connect(trackerChoice, &QComboBox::activated, this, &TMainForm::chooseTracker);
}

// With a working watcher the list is looked at when a device comes or goes (and once more a
// little later: udev can tell before the node is ready), not every second.
void TMainForm::followAttachedTrackers(HotplugWatcher* watcher) {
    if (!watcher || !watcher->works()) {
        link_.setHotplugNote({});
        if (!replayBehind(link_.transport())) attachedTimer_->start();
        return;
    }
    attachedTimer_->stop();
    link_.setHotplugNote([this] {
        QTimer::singleShot(0, this, &TMainForm::updateTrackerChoice);
        QTimer::singleShot(500, this, &TMainForm::updateTrackerChoice);
    });
}

void TMainForm::placeTrackerChoice() {
    if (!trackerChoice) return;
    const int width = columnWidth_[0] - 90;
    if (trackerChoice->isVisibleTo(this)) {
        sLabel10->setGeometry(86, 4, width, 50);
        trackerChoice->setGeometry(86, 58, width, ChoiceHeight);
    } else {
        sLabel10->setGeometry(86, 6, width, 80);
    }
}

void TMainForm::updateTrackerChoice() {
    // Enumerating leaves the open tracker alone: it lists the nodes, opens none.
    std::vector<std::string> nodes;
    for (const HidDeviceInfo& info : link_.transport().enumerate(reports::VendorId, reports::ProductId))
        if (info.vendorId == reports::VendorId && info.productId == reports::ProductId)
            nodes.push_back(info.path);
    // The identity is kept across losses: it is this tracker's once its first report has come.
    if (link_.connected() && connectionTold_ && link_.connection().identity.known) {
        auto seen = std::find_if(seenTrackers_.begin(), seenTrackers_.end(),
                                 [&](const auto& s) { return s.first == link_.openPath(); });
        if (seen == seenTrackers_.end())
            seenTrackers_.emplace_back(link_.openPath(), link_.connection().identity);
        else
            seen->second = link_.connection().identity;
    }
    // Not from within the link's news: switching lets go of the tracker the news is of.
    if (!selector_.isEmpty()) QTimer::singleShot(0, this, [this, nodes] { seekSelectedTracker(nodes); });
    if (!trackerChoice) {
        if (nodes.size() < 2) return;
        makeTrackerChoice();
    }
    const QSignalBlocker quiet(trackerChoice);
    trackerChoice->clear();
    int current = -1;
    for (const std::string& node : nodes) {
        const QString path = QString::fromStdString(node);
        auto seen = std::find_if(seenTrackers_.begin(), seenTrackers_.end(),
                                 [&](const auto& s) { return s.first == node; });
        const QString text = seen != seenTrackers_.end()
                                 ? tr("ID %1, IMEI %2").arg(seen->second.deviceId).arg(seen->second.imei)
                                 : tr("Трекер на %1").arg(path);
        trackerChoice->addItem(text, path);
        trackerChoice->setItemData(trackerChoice->count() - 1, path, Qt::ToolTipRole);
        if (node == (link_.connected() ? link_.openPath() : link_.wantedPath()))
            current = trackerChoice->count() - 1;
    }
    trackerChoice->setCurrentIndex(current);
    trackerChoice->setEnabled(!link_.isHeld());
    const bool several = nodes.size() > 1;
    if (several != trackerChoice->isVisibleTo(this)) {
        trackerChoice->setVisible(several);
        placeTrackerChoice();
    }
}

void TMainForm::setTrackerSelector(const QString& selector) {
    selector_ = selector.trimmed();
    if (selector_.startsWith(QLatin1Char('/')) || selector_.startsWith(QLatin1Char('\\'))) {
        link_.switchTo(selector_.toStdString()); // a node: the link waits for that one alone
        selector_.clear();
        return;
    }
    updateTrackerChoice();
}

// The tracker named by IMEI or device ID is found by meeting each attached one; the person's own
// choice ends the search.
void TMainForm::seekSelectedTracker(const std::vector<std::string>& nodes) {
    if (selector_.isEmpty() || link_.isHeld()) return;
    bool number = false;
    const qlonglong wanted = selector_.toLongLong(&number);
    const auto matches = [&](const TrackerIdentity& t) {
        return number && t.known && (t.imei == wanted || t.deviceId == wanted);
    };
    if (link_.connected()) {
        if (!connectionTold_) return; // not met yet
        if (matches(link_.connection().identity)) {
            link_.setWantedPath(
                link_.openPath()); // found: that one is kept, and looked for when it comes back
            selector_.clear();
            return;
        }
    }
    for (const std::string& node : nodes) {
        const bool met = std::any_of(seenTrackers_.begin(), seenTrackers_.end(),
                                     [&](const auto& s) { return s.first == node; });
        if (!met && node != link_.openPath()) {
            link_.switchTo(node);
            Timer1->start();
            return;
        }
    }
    // Every one attached met and none is it: none is kept connected until another comes.
    if (link_.connected() || link_.wantedPath().empty()) {
        link_.switchTo("?" + selector_.toStdString());
        Timer1->start();
    }
}

void TMainForm::chooseTracker(int index) {
    const QString path = trackerChoice->itemData(index).toString();
    if (path.isEmpty() || link_.isHeld()) return;
    selector_.clear();
    link_.switchTo(path.toStdString());
    Timer1->start(); // the switch is news even for a timer that slept
    updateTrackerChoice();
}

void TMainForm::updateTitle() {
    // A replayed tracker is no tracker at this bench: the title says so in every window list.
    const ReplayTransport* replay = replayBehind(link_.transport());
    const QString program = tr("Конфигуратор Norvel v160921");
    if (replay)
        setWindowTitle(tr("%1 — воспроизведение %2").arg(program, replay->source()));
    else if (link_.connected() && connectionTold_ && link_.connection().identity.known)
        setWindowTitle(tr("%1 — IMEI %2").arg(program).arg(link_.connection().identity.imei));
    else
        setWindowTitle(program);
    if (!trackerChoice) return;
    trackerChoice->setAccessibleName(tr("Подключённый трекер"));
    updateTrackerChoice(); // its entries in the language now in use
}
