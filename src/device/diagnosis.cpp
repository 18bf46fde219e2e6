// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/diagnosis.h"

#include "device/devicelink.h"
#include "device/hidrawnode.h"
#include "device/reports.h"
#include "device/udevrule.h"

#include "io/fileread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <sys/stat.h>

#ifdef _WIN32
#define lstat stat // no symbolic links to tell apart; no udev rule is looked for there
#endif

namespace {

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

UdevRuleCheck checkUdevRule(const std::vector<std::string>& folders) {
    UdevRuleCheck check;
    const QByteArray shipped(udevRuleText());
    for (const std::string& folder : folders) {
        const std::string path = folder + "/" + UdevRuleFileName;
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) != 0) continue; // not installed here
        if (!check.installedAt.empty()) {
            check.shadowed.push_back(path);
            continue;
        }
        check.installedAt = path;
        // Through the one reader, so a pipe or an endless device in its place neither hangs
        // nor fills memory; a larger file than the shipped rule is not the shipped rule.
        struct stat target {};
        if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
            check.problem = UdevRuleCheck::Problem::NotRegular;
            continue;
        }
        // Not a regular file was told above: only the system's reason, in its own words, comes back.
        const FileReadResult read =
            readRegularFile(QString::fromStdString(path), shipped.size() + 1, Language::English);
        if (!read.ok()) {
            check.problem = UdevRuleCheck::Problem::Unreadable;
            check.reason = read.reason().toStdString();
            continue;
        }
        check.matches = read->size == shipped.size() && read->bytes == shipped;
    }
    return check;
}

std::optional<unsigned> aclUserPermission(const std::vector<AclEntry>& acl, uint32_t uid) {
    std::optional<unsigned> own;
    unsigned mask = 7;
    for (const AclEntry& e : acl) {
        if (e.tag == AclEntry::User && e.id == uid) own = e.perm;
        if (e.tag == AclEntry::Mask) mask = e.perm;
    }
    if (own) *own &= mask;
    return own;
}

Diagnosis diagnose(HidTransport& transport, const DiagnosisFolders& folders, double waitSeconds) {
    Diagnosis d;
    d.backend = transport.backendName();
    transport.init();
    QElapsedTimer clock;
    clock.start();
    // A tracker plugged in a moment ago may still be coming up: look again until the time is up.
    std::vector<HidDeviceInfo> found = transport.enumerate(reports::VendorId, reports::ProductId);
    while (found.empty() && clock.elapsed() < waitSeconds * 1000) {
        QCoreApplication::processEvents();
        QThread::msleep(DeviceLink::TickMs * 10);
        found = transport.enumerate(reports::VendorId, reports::ProductId);
    }
    const std::vector<HidrawDevice> sysfs = listHidrawDevices(folders.sys, "/dev");
    for (const HidDeviceInfo& info : found) {
        if (info.vendorId != reports::VendorId || info.productId != reports::ProductId) continue;
        DiagnosedDevice device{info, transport.inspectNode(info.path)};
        for (const HidrawDevice& s : sysfs)
            if (device.info.bus.empty() && s.name == baseName(info.path)) device.info.bus = busName(s.bus);
        d.devices.push_back(device);
    }
    d.rule = checkUdevRule(folders.udevRules);

    bool anyOpens = false;
    for (const DiagnosedDevice& device : d.devices)
        anyOpens = anyOpens || device.node.openError == 0;
    if (!anyOpens) return d;

    // The same handshake as the window's, until it succeeds or the time is up.
    DeviceLink link(transport);
    link.setOpenRetryInterval(0);
    d.handshakeTried = true;
    clock.restart();
    for (;;) {
        link.tick();
        if (link.connected() || clock.elapsed() >= waitSeconds * 1000) break;
        QThread::msleep(DeviceLink::TickMs);
    }
    d.handshake = link.problem();
    if (link.connected()) link.sendStop();
    transport.close();
    return d;
}
