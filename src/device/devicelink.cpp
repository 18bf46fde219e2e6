// SPDX-License-Identifier: GPL-3.0-or-later
#include "devicelink.h"

#include "bytes.h"

#include <QDateTime>

uint32_t currentUtcSeconds() {
    return static_cast<uint32_t>(QDateTime::currentSecsSinceEpoch());
}

DeviceLink::DeviceLink(HidTransport& transport) : transport_(transport) {}

void DeviceLink::initHid() {
    transport_.init();
}

DeviceLink::State DeviceLink::state() const {
    if (connected_) return State::Connected;
    return transport_.isOpen() ? State::Opened : State::Searching;
}

// hidapi treats vendor 0 as a wildcard when enumerating, so the IDs are matched here exactly.
// When the open fails, the transport says why; that becomes the link's problem.
bool DeviceLink::openTracker() {
    for (const HidDeviceInfo& info : transport_.enumerate(reports::VendorId, reports::ProductId)) {
        if (info.vendorId != reports::VendorId || info.productId != reports::ProductId) continue;
        if (transport_.open(info.path)) {
            openPath_ = info.path;
            return true;
        }
        pendingProblem_ = transport_.openProblem();
        if (pendingProblem_.path.empty()) pendingProblem_.path = info.path;
        return false;
    }
    pendingProblem_ = LinkProblem::of(LinkProblem::Kind::NotPresent);
    return false;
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
    transport_.close();
    problem_ = pendingProblem_ = LinkProblem::of(LinkProblem::Kind::NotPresent);
}

// Reports a change of the problem once, so the window redraws only when there is news.
DeviceLink::TickEvent DeviceLink::noteProblem(LinkProblem problem) {
    if (problem == problem_) return TickEvent::None;
    problem_ = std::move(problem);
    return TickEvent::ProblemChanged;
}

DeviceLink::TickEvent DeviceLink::tick() {
    if (holds_ > 0) return TickEvent::None;

    if (connected_) {
        const int n = transport_.read(reportBuffer_.data(), reportBuffer_.size());
        lastReadCount_ = n;
        if (n == -1) {
            lose();
            return TickEvent::Lost;
        }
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

    if (!transport_.isOpen() && !openTracker()) return noteProblem(pendingProblem_);
    if (const Handshake h = handshake(); h != Handshake::Accepted) {
        // A refused start is retried with a fresh open on the next tick, so a device that
        // died during the handshake is dropped instead of being retried forever.
        transport_.close();
        const auto kind =
            h == Handshake::StartRefused ? LinkProblem::Kind::StartRefused : LinkProblem::Kind::NoAnswer;
        return noteProblem(LinkProblem::of(kind, openPath_));
    }
    connected_ = true;
    problem_ = pendingProblem_ = {};
    return TickEvent::Connected;
}

void DeviceLink::sendStop() {
    if (!connected_) return;
    reportBuffer_.fill(0);
    reportBuffer_[0] = reports::Control;
    reportBuffer_[1] = reports::ControlStop;
    transport_.sendFeatureReport(reportBuffer_.data(), reports::ControlLength);
}
