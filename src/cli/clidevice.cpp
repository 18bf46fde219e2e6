// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clidevice.h"

#include "cli/standardstreams.h"
#include "cli/terminal.h"
#include "device/statusreport.h"

#include <QElapsedTimer>
#include <QThread>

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
        if (clock.elapsed() >= seconds * 1000) return false;
        QThread::msleep(10);
    }
    return false;
}

bool CliDevice::run(double seconds,
                    const std::function<bool(DeviceLink::TickEvent, const DeviceLink&)>& onReport) {
    StopBySignal stoppable;
    QElapsedTimer clock;
    clock.start();
    // A reader of standard output that has gone ends a command that follows the tracker for it.
    while (!interrupted && !outputReaderGone() && (seconds < 0 || clock.elapsed() < seconds * 1000)) {
        const DeviceLink::TickEvent e = link_.tick();
        if (e == DeviceLink::TickEvent::Lost) return false;
        if (e == DeviceLink::TickEvent::TextReport || e == DeviceLink::TickEvent::StatusReport) {
            if (!onReport(e, link_)) return true;
            continue; // more may be waiting
        }
        if (replayEnded()) return true;
        QThread::msleep(10);
    }
    return true;
}

void CliDevice::learnVersion(double seconds) {
    run(seconds,
        [](DeviceLink::TickEvent e, const DeviceLink&) { return e != DeviceLink::TickEvent::StatusReport; });
}
