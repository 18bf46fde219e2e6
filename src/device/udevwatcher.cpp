// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/udevwatcher.h"

#include <QFileInfo>
#include <QSocketNotifier>
#include <cstdio>
#include <cstring>
#include <libudev.h>

UdevHotplugWatcher::UdevHotplugWatcher(const QString& udevRunFolder) {
    // Without a running udev daemon the monitor opens but never hears anything
    // (containers, systems without udev): then there is no watcher to count on.
    if (!QFileInfo::exists(udevRunFolder + QStringLiteral("/control"))) return;
    udev_ = udev_new();
    if (!udev_) return;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_ || udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0)
        return;
    notifier_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UdevHotplugWatcher::receive);
}

UdevHotplugWatcher::~UdevHotplugWatcher() {
    delete notifier_;
    if (monitor_) udev_monitor_unref(monitor_);
    if (udev_) udev_unref(udev_);
}

void UdevHotplugWatcher::receive() {
    udev_device* device = udev_monitor_receive_device(monitor_);
    if (!device) return;
    HotplugEvent event;
    const char* action = udev_device_get_action(device);
    const char* node = udev_device_get_devnode(device);
    event.path = node ? node : "";
    if (action && std::strcmp(action, "remove") == 0)
        event.action = HotplugEvent::Action::Remove;
    else if (action && std::strcmp(action, "add") == 0)
        event.action = HotplugEvent::Action::Add;
    else
        event.action = HotplugEvent::Action::Change;
    // The HID parent says whose node it is: "HID_ID=0003:00000000:00000333".
    if (udev_device* hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr)) {
        unsigned bus = 0, vendor = 0, product = 0;
        const char* id = udev_device_get_property_value(hid, "HID_ID");
        if (id && std::sscanf(id, "%x:%x:%x", &bus, &vendor, &product) == 3) {
            event.idsKnown = true;
            event.vendorId = uint16_t(vendor);
            event.productId = uint16_t(product);
        }
    }
    udev_device_unref(device);
    report(event);
}

std::unique_ptr<HotplugWatcher> makeSystemHotplugWatcher() {
    return std::make_unique<UdevHotplugWatcher>();
}
