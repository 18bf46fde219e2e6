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
bool DeviceLink::openTracker() {
    for (const HidDeviceInfo& info : transport_.enumerate(reports::VendorId, reports::ProductId)) {
        if (info.vendorId == reports::VendorId && info.productId == reports::ProductId)
            return transport_.open(info.path);
    }
    return false;
}

bool DeviceLink::handshake() {
    transport_.setNonblocking(true);

    reportBuffer_.fill(0);
    reportBuffer_[0] = reports::Clock;
    le::put32(reportBuffer_.data(), 1, currentUtcSeconds());
    transport_.sendFeatureReport(reportBuffer_.data(), reports::ClockLength);

    reportBuffer_[0] = reports::Control;
    reportBuffer_[1] = reports::ControlStart;
    return transport_.sendFeatureReport(reportBuffer_.data(), reports::ControlLength) != -1;
}

void DeviceLink::lose() {
    connected_ = false;
    passwordAccepted_ = false;
    transport_.close();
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

    if (!transport_.isOpen() && !openTracker()) return TickEvent::None;
    if (!handshake()) {
        // A refused start is retried with a fresh open on the next tick, so a device that
        // died during the handshake is dropped instead of being retried forever.
        transport_.close();
        return TickEvent::None;
    }
    connected_ = true;
    return TickEvent::Connected;
}

void DeviceLink::sendStop() {
    if (!connected_) return;
    reportBuffer_.fill(0);
    reportBuffer_[0] = reports::Control;
    reportBuffer_[1] = reports::ControlStop;
    transport_.sendFeatureReport(reportBuffer_.data(), reports::ControlLength);
}
