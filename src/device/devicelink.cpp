// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/devicelink.h"

#include "device/bytes.h"

#include <QDateTime>
#include <QTimer>
#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace {
// After an event of ours whose search found no tracker, the node may not be there yet (the event
// can come before the kernel or udev has it ready): look again after each of these pauses, then
// wait for the next event. About four seconds in all.
constexpr int SearchRetryMs[] = {10, 20, 50, 100, 200, 500, 1000, 2000};
constexpr int SearchRetries = int(std::size(SearchRetryMs));
} // namespace

uint32_t currentUtcSeconds() {
    return static_cast<uint32_t>(QDateTime::currentSecsSinceEpoch());
}

DeviceLink::DeviceLink(HidTransport& transport) : transport_(transport) {}

DeviceLink::~DeviceLink() {
    if (watcher_) watcher_->setListener({});
    if (inputWatched_) transport_.watchInput({});
    for (Listening* l : listeners_)
        if (l) l->link_ = nullptr;
}

DeviceLink::Listening::Listening(DeviceLink& link, Listener listener)
    : link_(&link), listener_(std::move(listener)) {
    link.listeners_.push_back(this);
}

DeviceLink::Listening::Listening(Listening&& other) noexcept {
    takeFrom(other);
}

DeviceLink::Listening& DeviceLink::Listening::operator=(Listening&& other) noexcept {
    if (this != &other) {
        stop();
        takeFrom(other);
    }
    return *this;
}

void DeviceLink::Listening::takeFrom(Listening& other) noexcept {
    link_ = std::exchange(other.link_, nullptr);
    listener_ = std::move(other.listener_);
    if (link_) std::replace(link_->listeners_.begin(), link_->listeners_.end(), &other, this);
}

void DeviceLink::Listening::stop() {
    if (DeviceLink* link = std::exchange(link_, nullptr)) link->forget(this);
    listener_ = {};
}

// A listener may stop (its dialog closes) while the news is being told: its place is emptied
// then and the list closed up afterwards, so that the others are still told.
void DeviceLink::forget(const Listening* listening) {
    const auto at = std::find(listeners_.begin(), listeners_.end(), listening);
    if (at == listeners_.end()) return;
    if (telling_ > 0) {
        *at = nullptr;
        listenerStopped_ = true;
    } else {
        listeners_.erase(at);
    }
}

// Those who start listening while news is told hear the next news, not this one.
void DeviceLink::tell(const News& news) {
    ++telling_;
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i)
        if (Listening* l = listeners_[i]) l->listener_(news);
    if (--telling_ == 0 && listenerStopped_) {
        std::erase(listeners_, nullptr);
        listenerStopped_ = false;
    }
}

void DeviceLink::setWatcher(HotplugWatcher* watcher) {
    if (watcher_) watcher_->setListener({});
    watcher_ = watcher;
    if (watcher_) watcher_->setListener([this](const HotplugEvent& e) { onHotplug(e); });
    searchPending_ = true;
    searchPauseMs_ = TickMs;
}

void DeviceLink::onHotplug(const HotplugEvent& event) {
    if (hotplugNote_) hotplugNote_();
    if (event.action == HotplugEvent::Action::Remove) {
        // A lost connection shows in the next read (soon, even while input is only read when it
        // comes); a node we could not use going away is news.
        if (connected_) return onInput();
        if (event.path != problem_.path) return;
    } else if (event.idsKnown &&
               (event.vendorId != reports::VendorId || event.productId != reports::ProductId)) {
        return; // somebody else's device
    }
    searchPending_ = true;
    searchPauseMs_ = TickMs;
    searchRetriesLeft_ = SearchRetries;
    if (wake_) wake_();
}

// The door calls back when input comes (a tracker's reports, or its going away).
void DeviceLink::watchInput() {
    inputMayWait_ = true;
    inputWatched_ = wake_ && transport_.watchInput([this](bool watching) { onInput(watching); });
}

void DeviceLink::onInput(bool watching) {
    inputMayWait_ = true;
    inputWatched_ = inputWatched_ && watching;
    if (wake_) wake_();
}

void DeviceLink::setWakeHandler(std::function<void()> wake) {
    wake_ = std::move(wake);
    if (!wake_ && inputWatched_) { // nobody could be woken: read on every tick
        transport_.watchInput({});
        inputWatched_ = false;
        inputMayWait_ = true;
    }
}

int DeviceLink::wantedTickInterval() const {
    if (connected_ && inputWatched_ && !inputMayWait_ && holds_ == 0) return WatchedInputTickMs;
    if (connected_ || transport_.isOpen() || !watching()) return TickMs;
    if (searchPending_) return searchPauseMs_;
    switch (problem_.kind) {
    case LinkProblem::Kind::StartRefused:
    case LinkProblem::Kind::NoAnswer:
        return TickMs; // the handshake is repeated on every tick
    case LinkProblem::Kind::NoAccess:
    case LinkProblem::Kind::Busy:
    case LinkProblem::Kind::OpenFailed:
        return openRetryMs_;
    case LinkProblem::Kind::None:
    case LinkProblem::Kind::NotPresent:
        break;
    }
    return NoTicks;
}

// Opening a node that refused us costs an enumeration and a look at the node: do it again only
// after a while, or at once when udev says something changed (a rule installed and triggered).
bool DeviceLink::openRetryWaits() const {
    const bool openFailed = problem_.kind == LinkProblem::Kind::NoAccess ||
                            problem_.kind == LinkProblem::Kind::Busy ||
                            problem_.kind == LinkProblem::Kind::OpenFailed;
    return openFailed && !searchPending_ && lastFailedOpen_.isValid() &&
           lastFailedOpen_.elapsed() < openRetryMs_;
}

void DeviceLink::initHid() {
    transport_.init();
}

// hidapi treats vendor 0 as a wildcard when enumerating, so the IDs are matched here exactly.
// When an open fails, the transport says why, and the next tracker listed is tried; a tracker
// that did not take the handshake is tried after the others. The first one's problem becomes
// the link's.
bool DeviceLink::openTracker() {
    std::vector<HidDeviceInfo> ours;
    for (const HidDeviceInfo& info : transport_.enumerate(reports::VendorId, reports::ProductId)) {
        if (info.vendorId != reports::VendorId || info.productId != reports::ProductId) continue;
        if (!wantedPath_.empty() && info.path != wantedPath_) continue;
        ours.push_back(info);
    }
    std::stable_partition(ours.begin(), ours.end(), [this](const HidDeviceInfo& info) {
        return std::find(refusedPaths_.begin(), refusedPaths_.end(), info.path) == refusedPaths_.end();
    });
    std::optional<LinkProblem> first;
    for (const HidDeviceInfo& info : ours) {
        if (transport_.open(info.path)) {
            openPath_ = info.path;
            return true;
        }
        LinkProblem problem = transport_.openProblem();
        if (problem.path.empty()) problem.path = info.path;
        keepProblem(problem);
        if (!first) first = problem;
    }
    pendingProblem_ = first ? *first : LinkProblem::of(LinkProblem::Kind::NotPresent);
    return false;
}

void DeviceLink::keepProblem(const LinkProblem& problem) {
    auto same = std::find_if(trackerProblems_.begin(), trackerProblems_.end(),
                             [&](const LinkProblem& p) { return p.path == problem.path; });
    if (same != trackerProblems_.end())
        *same = problem;
    else
        trackerProblems_.push_back(problem);
}

void DeviceLink::switchTo(std::string path) {
    if (holds_ > 0) return;
    const bool leaving = (connected_ || transport_.isOpen()) && openPath_ != path;
    setWantedPath(std::move(path));
    if (!leaving) return;
    const bool wasConnected = connected_;
    sendStop();
    lose();
    switchedAway_ = wasConnected;
    if (wake_) wake_();
}

void DeviceLink::setWantedPath(std::string path) {
    wantedPath_ = std::move(path);
    refusedPaths_.clear();
    trackerProblems_.clear();
    searchPending_ = true;
    searchPauseMs_ = TickMs;
    if (wake_) wake_();
}

DeviceLink::Handshake DeviceLink::handshake() {
    transport_.setNonblocking(true);

    reportBuffer_.fill(0);
    reportBuffer_[0] = reports::Clock;
    le::put32(reportBuffer_.data(), 1, currentUtcSeconds());
    const bool clockTaken = transport_.sendFeatureReport(reportBuffer_.data(), reports::ClockLength) != -1;

    reportBuffer_[0] = reports::Control;
    reportBuffer_[1] = reports::ControlStart;
    if (transport_.sendFeatureReport(reportBuffer_.data(), reports::ControlLength) != -1)
        return Handshake::Accepted;
    // The clock command's result changes nothing; it only tells a refusal from silence.
    return clockTaken ? Handshake::StartRefused : Handshake::NoAnswer;
}

void DeviceLink::lose() {
    connected_ = false;
    passwordAccepted_ = false;
    transport_.close(); // and with it the watch of its input
    inputWatched_ = false;
    inputMayWait_ = true;
    problem_ = pendingProblem_ = LinkProblem::of(LinkProblem::Kind::NotPresent);
    searchPending_ = true; // another tracker may be there already
    searchPauseMs_ = TickMs;
    searchRetriesLeft_ = 0;
}

// Reports a change of the problem once, so the window redraws only when there is news.
DeviceLink::TickEvent DeviceLink::noteProblem(LinkProblem problem) {
    if (problem == problem_) return TickEvent::None;
    problem_ = std::move(problem);
    return TickEvent::ProblemChanged;
}

DeviceLink::TickEvent DeviceLink::tick() {
    const TickEvent event = step();
    if (event == TickEvent::None) return event; // the idle cycle: nothing copied, nobody told
    News news;
    news.event = event;
    if (event == TickEvent::TextReport || event == TickEvent::StatusReport || event == TickEvent::Dropped)
        news.report = {reportBuffer_, lastReadCount_};
    if (event == TickEvent::StatusReport) {
        news.status = parseStatusReport(reportBuffer_.data());
        connection_.identity = {news.status.serverId, news.status.imei, true};
        connection_.DeviceVersion = news.status.deviceVersion();
    }
    tell(news);
    return event;
}

DeviceLink::TickEvent DeviceLink::step() {
    if (holds_ > 0) return TickEvent::None;
    if (switchedAway_) {
        switchedAway_ = false;
        return TickEvent::Lost;
    }

    if (connected_) {
        const int n = transport_.read(reportBuffer_.data(), reportBuffer_.size());
        lastReadCount_ = n;
        if (n == -1) {
            lose();
            return TickEvent::Lost;
        }
        // After a report another may wait; after none, a watched door says when one comes.
        inputMayWait_ = n > 0 || !inputWatched_;
        if (n == 0) return TickEvent::None;
        switch (reportBuffer_[0]) {
        case reports::Text:
            return TickEvent::TextReport;
        case reports::Status:
            return TickEvent::StatusReport;
        default:
            return TickEvent::Dropped;
        }
    }

    if (!transport_.isOpen()) {
        // With a working watcher nothing can have appeared unless it said so.
        if (watching() && !searchPending_ && !problem_.trackerPresent()) return TickEvent::None;
        if (openRetryWaits()) return TickEvent::None;
        searchPending_ = false;
        if (!openTracker()) {
            if (pendingProblem_.trackerPresent()) {
                lastFailedOpen_.start();
            } else if (searchRetriesLeft_ > 0) {
                searchPending_ = true;
                searchPauseMs_ = SearchRetryMs[SearchRetries - searchRetriesLeft_--];
            }
            return noteProblem(pendingProblem_);
        }
        searchRetriesLeft_ = 0;
    }
    if (const Handshake h = handshake(); h != Handshake::Accepted) {
        // A refused start is retried with a fresh open on the next tick, so a device that
        // died during the handshake is dropped instead of being retried forever.
        transport_.close();
        const auto kind =
            h == Handshake::StartRefused ? LinkProblem::Kind::StartRefused : LinkProblem::Kind::NoAnswer;
        const LinkProblem problem = LinkProblem::of(kind, openPath_);
        keepProblem(problem);
        if (std::find(refusedPaths_.begin(), refusedPaths_.end(), openPath_) == refusedPaths_.end())
            refusedPaths_.push_back(openPath_);
        return noteProblem(problem);
    }
    connected_ = true;
    refusedPaths_.clear();
    trackerProblems_.clear();
    ++connections_;
    problem_ = pendingProblem_ = {};
    watchInput();
    return TickEvent::Connected;
}

void DeviceLink::sendStop() {
    if (!connected_) return;
    reportBuffer_.fill(0);
    reportBuffer_[0] = reports::Control;
    reportBuffer_[1] = reports::ControlStop;
    transport_.sendFeatureReport(reportBuffer_.data(), reports::ControlLength);
}

void paceTickTimer(QTimer& timer, const DeviceLink& link) {
    const int interval = link.wantedTickInterval();
    if (interval == DeviceLink::NoTicks) {
        timer.stop();
        return;
    }
    if (timer.interval() != interval) timer.setInterval(interval);
    if (!timer.isActive()) timer.start();
}
