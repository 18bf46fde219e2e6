// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clidevice.h"

#include "cli/standardstreams.h"
#include "cli/terminal.h"

#include <QElapsedTimer>
#include <QThread>

// Polls a device link from blocking loops: waitConnected() ticks until the link is up, and run()
// ticks while a listener hands reports to the caller. Both sleep 10 ms after an idle tick and
// leave once `interrupted` is set.
CliDevice::CliDevice(std::unique_ptr<HidTransport> transport)
    : transport_(std::move(transport)), link_(*transport_) {
    link_.initHid();
}

bool CliDevice::waitConnected(double seconds) {
    StopBySignal stoppable;
    QElapsedTimer clock;
    clock.start();
    while (!interrupted) {
        if (link_.tick() == DeviceLink::TickEvent::Connected) return true;
        if (link_.connected()) return true;
        // Tested after the tick, so even 0 seconds gives the link one try.
        if (clock.elapsed() >= seconds * 1000) return false;
        QThread::msleep(10);
    }
    return false;
}

namespace {
bool isReport(DeviceLink::TickEvent e) {
    return e == DeviceLink::TickEvent::TextReport || e == DeviceLink::TickEvent::StatusReport;
}
} // namespace

// A negative `seconds` means no time limit; 0 returns true without a tick.
bool CliDevice::run(double seconds, const std::function<bool(const DeviceLink::News&)>& onReport) {
    StopBySignal stoppable;
    QElapsedTimer clock;
    clock.start();
    bool enough = false;
    const DeviceLink::Listening listening = link_.listen([&](const DeviceLink::News& news) {
        if (isReport(news.event)) enough = !onReport(news);
    });
    // A reader of standard output that has gone ends a command that follows the tracker for it.
    while (!interrupted && !outputReaderGone() && (seconds < 0 || clock.elapsed() < seconds * 1000)) {
        const DeviceLink::TickEvent e = link_.tick();
        if (e == DeviceLink::TickEvent::Lost) return false;
        // Comes after the test for Lost, so a lost device is reported even when the callback had
        // enough.
        if (enough) return true;
        if (isReport(e)) continue; // more may be waiting
        if (replayEnded()) return true;
        QThread::msleep(10);
    }
    return true;
}

void CliDevice::learnVersion(double seconds) {
    // True means go on, so the first status report ends the run.
    run(seconds,
        [](const DeviceLink::News& news) { return news.event != DeviceLink::TickEvent::StatusReport; });
}
