// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/windowhistory.h"

#include "history/historyrecord.h"
#include "history/historystore.h"
#include "history/historytext.h"

#include <QDeadlineTimer>

namespace {

// How long a closing window lets the entries given finish before it cuts the connection.
constexpr int ClosingGraceMs = 3000;

} // namespace

// worker_ has no code of its own: it gives post() a receiver that lives on thread_, so that
// thread's event loop runs the jobs one by one. The opening is posted before the constructor
// returns and so comes ahead of every entry.
HistoryKeeper::HistoryKeeper(HistoryPlace place, Language language, std::function<void(HistoryStore&)> setUp,
                             Told unavailable)
    : place_(std::move(place)), language_(language) {
    thread_.setObjectName(QStringLiteral("history"));
    worker_ = new QObject;
    worker_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
    post([this, setUp = std::move(setUp), unavailable = std::move(unavailable)] {
        auto opened = HistoryStore::open(place_, language_);
        // After a failed opening store_ stays null, and keep() answers every later entry with the
        // reason stored here.
        if (!opened) {
            unavailable_ = place_.withoutPassword(opened.reason());
            if (unavailable)
                QMetaObject::invokeMethod(
                    &home_, [unavailable, reason = unavailable_] { unavailable(reason); },
                    Qt::QueuedConnection);
            return;
        }
        store_ = std::move(*opened);
        if (setUp) setUp(*store_);
        // Published only after setUp has run; until then the destructor finds null and has no
        // connection to cut.
        open_ = store_.get();
    });
}

HistoryKeeper::~HistoryKeeper() {
    // The queue runs out on its own when every statement answers; one that waits on a server
    // that does not is cut off (SQLite's waits end with their busy timeout).
    const std::shared_future<void> done = kept();
    // kept() puts a marker behind the entries given so far, so a ready future means the queue has
    // reached it.
    if (done.wait_for(std::chrono::milliseconds(ClosingGraceMs)) != std::future_status::ready) {
        // Set before the cut: entries still queued behind the waiting one then return at once in
        // keep(), neither tried nor told.
        closing_ = true;
        if (HistoryStore* store = open_.load()) store->cutOff();
    }
    post([this] {
        store_.reset();
        open_ = nullptr;
    });
    thread_.quit();
    thread_.wait();
}

void HistoryKeeper::post(std::function<void()> job) {
    QMetaObject::invokeMethod(worker_, std::move(job), Qt::QueuedConnection);
}

void HistoryKeeper::keep(const HistoryTracker& tracker, Entry entry, Told notKept) {
    post([this, tracker, entry = std::move(entry), notKept = std::move(notKept)] {
        QString reason;
        if (closing_)
            return;
        else if (!store_)
            reason = unavailable_;
        else if (const Result<> kept = entry(*store_, tracker); !kept)
            reason = place_.withoutPassword(kept.reason());
        else
            return;
        // home_ lives on the thread that made the keeper, so notKept runs there, from its event
        // loop, and may touch widgets.
        QMetaObject::invokeMethod(
            &home_,
            [this, notKept, reason] {
                if (notKept)
                    notKept(reason);
                else
                    qWarning("%s", qPrintable(notKeptText(reason, language_)));
            },
            Qt::QueuedConnection);
    });
}

std::shared_future<void> HistoryKeeper::kept() {
    // Shared because std::function must be copyable and std::promise can only be moved.
    auto promise = std::make_shared<std::promise<void>>();
    std::shared_future<void> future = promise->get_future().share();
    post([promise] { promise->set_value(); });
    return future;
}

bool HistoryKeeper::waitKept(int ms) {
    return kept().wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
}

void WindowHistory::keep(const TrackerConnection& connection, HistoryKeeper::Entry entry) const {
    // Dropped without calling notKept: a missing history or an unidentified tracker is no failure.
    if (!keeper || !connection.identity.known) return;
    keeper->keep(historyTracker(connection), std::move(entry), notKept);
}
