// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The workshop history as the windows keep it. Its entries are kept on a thread of their own, one
// after another in the order given, so that a slow, locked or frozen database never stops the
// window (each statement has its bound there: the SQLite busy timeout, the PostgreSQL statement
// bound). An entry that was not kept is told where the person looks, the main window's event log,
// without a box that would stop the device work.
#include "history/historyplace.h"
#include "io/result.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <future>
#include <memory>

class HistoryStore;
struct HistoryTracker;
struct TrackerConnection;

class HistoryKeeper {
  public:
    using Entry = std::function<Result<>(HistoryStore&, const HistoryTracker&)>;
    using Told = std::function<void(const QString& reason)>;

    // Opens the history at `place` on the keeper's thread; `setUp` then sees the store first (a
    // script's clock and bench name). When it cannot be opened, `unavailable` is told on the
    // thread that made the keeper, and every entry is given up with that reason.
    HistoryKeeper(HistoryPlace place, Language language, std::function<void(HistoryStore&)> setUp = {},
                  Told unavailable = {});
    // The entries given still get a moment; then a connection still waiting is cut off.
    ~HistoryKeeper();
    HistoryKeeper(const HistoryKeeper&) = delete;
    HistoryKeeper& operator=(const HistoryKeeper&) = delete;

    const HistoryPlace& place() const { return place_; }
    Language language() const { return language_; }

    // Keeps the entry after those given before it; `notKept` is told on this thread when it was
    // not kept (the reason never holds the database's password). The entry holds what it writes
    // by value: it runs later.
    void keep(const HistoryTracker& tracker, Entry entry, Told notKept);
    // Ready once every entry given so far has been kept or given up: a reader of the history on
    // another thread waits for it, so that it finds what the window has just kept.
    std::shared_future<void> kept();
    // For tests: waits up to `ms` for the entries given so far.
    bool waitKept(int ms);

  private:
    void post(std::function<void()> job);

    HistoryPlace place_;
    Language language_;
    QThread thread_;
    QObject* worker_ = nullptr;           // lives on thread_
    QObject home_;                        // where answers are told, on the keeper's own thread
    std::unique_ptr<HistoryStore> store_; // used on thread_ only
    QString unavailable_;                 // set on thread_
    std::atomic<HistoryStore*> open_{nullptr};
    std::atomic<bool> closing_{false};
};

struct WindowHistory {
    HistoryKeeper* keeper = nullptr; // none: nothing is kept
    // Told why an entry was not kept (never with the database's password).
    std::function<void(const QString& reason)> notKept;
    // Told each step the technician has done (src/window/worksteps.h), for the event log.
    std::function<void(const QString& line)> step;
    void tell(const QString& line) const {
        if (step) step(line);
    }

    explicit operator bool() const { return keeper != nullptr; }
    // Keeps the entry (one of history/historyrecord.h) when there is a history and the tracker
    // has told who it is. It runs on the keeper's thread: it holds its values, not references.
    void keep(const TrackerConnection& connection, HistoryKeeper::Entry entry) const;
};
