// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The connection to the tracker and one step of the 10 ms polling cycle.
#include "device/hidtransport.h"
#include "device/hotplugwatcher.h"
#include "device/linkproblem.h"
#include "device/reports.h"
#include "device/statusreport.h"
#include "device/trackerconnection.h"

#include <QElapsedTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The link's one 64-byte buffer: input reads, the clock, start and stop commands, and the
// recent-record requests of a run that holds the cycle.
using ReportBuffer = std::array<uint8_t, reports::InputLength>;

// An input report as the cycle read it, byte 0 its ID; a short read keeps the earlier bytes
// past its length, as the buffer held them.
struct InputReport {
    ReportBuffer bytes{};
    int length = 0; // bytes read
    const uint8_t* data() const { return bytes.data(); }
};

class DeviceLink {
  public:
    // What a tick did, for the caller to act on.
    // ProblemChanged: the reason why no tracker is usable changed (see problem()).
    enum class TickEvent { None, Connected, Lost, TextReport, StatusReport, Dropped, ProblemChanged };

    static constexpr int TickMs = 10;
    static constexpr int NoTicks = -1;
    // While the door tells when input comes and none is waiting, a read this often all the same,
    // in case a report's notice went astray.
    static constexpr int WatchedInputTickMs = 500;

    explicit DeviceLink(HidTransport& transport);
    ~DeviceLink();
    // Its listeners know it by address.
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // With a working watcher the link enumerates once at the start and then only when a node of
    // ours (or of unknown owner) is added or changed; without one, on every tick.
    void setWatcher(HotplugWatcher* watcher);
    bool hasWatcher() const { return watcher_ != nullptr; }
    // Told of every hotplug event the watcher brings, ours or not, connected or not (the window's
    // list of attached trackers follows them). Only schedules work, as the wake handler does.
    void setHotplugNote(std::function<void()> note) { hotplugNote_ = std::move(note); }
    // Called when a hotplug event, or input from a connected tracker, makes ticks needed again.
    // With a wake handler, a connected door that tells when input comes is read when it does
    // (and then on every tick until nothing more waits), not on every tick. The handler only
    // schedules ticks: it is called from within the door's notice, which a tick could end.
    void setWakeHandler(std::function<void()> wake);
    // How often the cycle needs a tick now, in ms, or NoTicks while only an event can bring news.
    int wantedTickInterval() const;
    // A node that cannot be opened is tried again no sooner than this, unless udev reports a change.
    void setOpenRetryInterval(int ms) { openRetryMs_ = ms; }

    // Initialises HID access once, by whoever drives the link (the main window, the CLI).
    void initHid();
    // One step of the cycle. Its news (not None) goes to every listener before it returns.
    TickEvent tick();

    // A tick's news as its listeners get it: a copy of the report read, so that nothing read
    // later or sent since changes it, and a status report's fields, decoded once here.
    struct News {
        TickEvent event = TickEvent::None;
        InputReport report;  // TextReport, StatusReport, Dropped: the report read
        StatusFields status; // StatusReport: its fields (identity and version are in connection())
    };
    using Listener = std::function<void(const News&)>;
    // Hears the link's news for as long as it lives (or until stop()); as many as need it, each
    // ending on its own, in any order. One outliving the link hears nothing more.
    class Listening {
      public:
        Listening() = default;
        Listening(DeviceLink& link, Listener listener);
        Listening(Listening&& other) noexcept;
        Listening& operator=(Listening&& other) noexcept;
        Listening(const Listening&) = delete;
        Listening& operator=(const Listening&) = delete;
        ~Listening() { stop(); }
        void stop();
        bool listening() const { return link_ != nullptr; }

      private:
        friend class DeviceLink;
        void takeFrom(Listening& other) noexcept;
        DeviceLink* link_ = nullptr;
        Listener listener_;
    };
    [[nodiscard]] Listening listen(Listener listener) { return Listening(*this, std::move(listener)); }

    // The tracker's identity (of the last status report), firmware version and settings record,
    // kept across losses so that a window can tell whether the same tracker came back.
    TrackerConnection& connection() { return connection_; }
    const TrackerConnection& connection() const { return connection_; }
    // Sent when the main window closes; only a connected device hears it.
    void sendStop();

    // Long runs (archive download, firmware upload) hold the cycle while they exchange reports.
    void hold() { ++holds_; }
    void release() {
        if (holds_ > 0) --holds_;
    }
    bool isHeld() const { return holds_ > 0; }

    bool connected() const { return connected_; }
    // Counts the connections made, so that what was learnt during one (a settings record read, a
    // download) can tell whether the tracker is still the one it came from, not unplugged since.
    int connectionNumber() const { return connections_; }
    // The settings record held was read from the tracker during this connection.
    bool holdsSettingsOfThisConnection() const {
        return connected_ && connection_.settingsReadIn == connections_;
    }
    // The control password was given during this connection; a lost link forgets it.
    bool passwordAccepted() const { return passwordAccepted_; }
    void setPasswordAccepted() { passwordAccepted_ = true; }
    HidTransport& transport() { return transport_; }
    // Why no tracker is usable while not connected; Kind::None while connected. With several
    // trackers attached, the first listed one's.
    const LinkProblem& problem() const { return problem_; }
    // Each tracker's problem from the searches since the last connection, in the order listed.
    const std::vector<LinkProblem>& trackerProblems() const { return trackerProblems_; }
    // Only the tracker on this node is opened (empty: the first of ours that can be). Takes effect
    // at the next search; a connected tracker stays until it goes.
    void setWantedPath(std::string path);
    const std::string& wantedPath() const { return wantedPath_; }
    // The person chose another tracker: the one connected now is stopped and let go (the next tick
    // tells Lost), and only the one on `path` is opened from then on. Not during a long run.
    void switchTo(std::string path);
    // The node of the tracker opened or connected now (or last).
    const std::string& openPath() const { return openPath_; }

  private:
    enum class Handshake { Accepted, StartRefused, NoAnswer };
    TickEvent step();
    bool openTracker();
    Handshake handshake();
    void lose();
    TickEvent noteProblem(LinkProblem problem);
    void onHotplug(const HotplugEvent& event);
    void watchInput();
    void onInput(bool watching = true);
    bool watching() const { return watcher_ && watcher_->works(); }
    bool openRetryWaits() const;
    void tell(const News& news);
    void forget(const Listening* listening);

    friend class CycleHold;
    HidTransport& transport_;
    ReportBuffer reportBuffer_{};
    bool connected_ = false;
    bool passwordAccepted_ = false;
    int connections_ = 0;
    int holds_ = 0;
    int lastReadCount_ = 0;
    std::vector<Listening*> listeners_; // null: stopped while being told
    int telling_ = 0;
    bool listenerStopped_ = false;
    std::string openPath_;
    std::string wantedPath_;
    std::vector<LinkProblem> trackerProblems_;
    std::vector<std::string> refusedPaths_;
    bool switchedAway_ = false; // let go of by switchTo: the next tick tells Lost // took no handshake since
                                // the last connection: tried last
    void keepProblem(const LinkProblem& problem);
    HotplugWatcher* watcher_ = nullptr;
    std::function<void()> wake_;
    std::function<void()> hotplugNote_;
    TrackerConnection connection_;
    bool inputWatched_ = false;  // the connected door tells when input comes
    bool inputMayWait_ = true;   // a read may find a report (always, unless inputWatched_)
    bool searchPending_ = true;  // enumerate at the next tick
    int searchPauseMs_ = TickMs; // the tick interval while a search is pending
    int searchRetriesLeft_ = 0;  // searches still owed to the last event while none found a tracker
    int openRetryMs_ = 1000;
    QElapsedTimer lastFailedOpen_;
    LinkProblem problem_ = LinkProblem::of(LinkProblem::Kind::NotPresent);
    LinkProblem pendingProblem_ = LinkProblem::of(LinkProblem::Kind::NotPresent);
};

// Holds the polling cycle for the whole of a long run, whichever way the run ends (an
// exception included), so that no polling report interleaves with its exchanges.
class CycleHold {
  public:
    explicit CycleHold(DeviceLink& link) : link_(link) { link_.hold(); }
    ~CycleHold() { link_.release(); }
    CycleHold(const CycleHold&) = delete;
    CycleHold& operator=(const CycleHold&) = delete;
    // The link's report buffer, for the run's own exchanges: nobody else uses it while held.
    ReportBuffer& buffer() { return link_.reportBuffer_; }

  private:
    DeviceLink& link_;
};

class QTimer;
// Runs, slows or stops the polling timer as the link wants ticks.
void paceTickTimer(QTimer& timer, const DeviceLink& link);

// Seconds since 1970-01-01 UTC of the PC's clock, as the clock command carries it.
uint32_t currentUtcSeconds();
