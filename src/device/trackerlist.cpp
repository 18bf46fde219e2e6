// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/trackerlist.h"

#include "device/devicelink.h"
#include "device/reports.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

AttachedTracker lookAt(HidTransport& transport, const HidDeviceInfo& info, double statusSeconds,
                       const std::function<bool()>& stop) {
    AttachedTracker t;
    t.path = info.path;
    t.serial = info.serial;
    DeviceLink link(transport);
    link.setWantedPath(info.path);
    // One step opens the node and takes the handshake, or says why it could not.
    if (link.tick() != DeviceLink::TickEvent::Connected) {
        t.problem = link.problem();
        if (t.problem.kind == LinkProblem::Kind::None)
            t.problem = LinkProblem::of(LinkProblem::Kind::NotPresent);
        if (t.problem.path.empty()) t.problem.path = info.path;
        transport.close();
        return t;
    }
    QElapsedTimer clock;
    clock.start();
    while (!(stop && stop()) && clock.elapsed() < statusSeconds * 1000) {
        const DeviceLink::TickEvent e = link.tick();
        if (e == DeviceLink::TickEvent::StatusReport) break;
        if (e == DeviceLink::TickEvent::Lost) {
            t.problem = LinkProblem::of(LinkProblem::Kind::NotPresent, info.path);
            return t;
        }
        if (e == DeviceLink::TickEvent::None) QThread::msleep(DeviceLink::TickMs);
    }
    t.identity = link.connection().identity;
    t.deviceVersion = link.connection().DeviceVersion;
    link.sendStop(); // left as it was found
    transport.close();
    return t;
}

} // namespace

std::vector<AttachedTracker> listTrackers(HidTransport& transport, double statusSeconds,
                                          const std::function<bool()>& stop) {
    std::vector<AttachedTracker> found;
    for (const HidDeviceInfo& info : transport.enumerate(reports::VendorId, reports::ProductId)) {
        if (info.vendorId != reports::VendorId || info.productId != reports::ProductId) continue;
        if (stop && stop()) break;
        found.push_back(lookAt(transport, info, statusSeconds, stop));
    }
    return found;
}

bool matchesSelector(const AttachedTracker& tracker, const QString& selector) {
    const QString s = selector.trimmed();
    if (s.isEmpty()) return false;
    if (QString::fromStdString(tracker.path) == s) return true;
    if (!tracker.serial.empty() && QString::fromStdString(tracker.serial) == s) return true;
    if (!tracker.identity.known) return false;
    bool ok = false;
    const qlonglong number = s.toLongLong(&ok);
    return ok && (number == tracker.identity.imei || number == tracker.identity.deviceId);
}
