// SPDX-License-Identifier: GPL-3.0-or-later
// Systems without udev: the link enumerates on every tick.
#include "device/hotplugwatcher.h"

std::unique_ptr<HotplugWatcher> makeSystemHotplugWatcher() {
    return nullptr;
}
