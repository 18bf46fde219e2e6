// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hotplug events of HID devices on Windows: a hidden message-only window registered for the HID
// device interface class (RegisterDeviceNotification) is sent WM_DEVICECHANGE when a HID device
// comes or goes. The message is sent to the window, not posted, so it reaches the window's own
// procedure and never the event loop's native event filters.
#include "device/hotplugwatcher.h"

#include <string>

class DeviceNotifyWatcher : public HotplugWatcher {
  public:
    DeviceNotifyWatcher();
    ~DeviceNotifyWatcher() override;
    DeviceNotifyWatcher(const DeviceNotifyWatcher&) = delete;
    DeviceNotifyWatcher& operator=(const DeviceNotifyWatcher&) = delete;
    bool works() const override { return notification_ != nullptr; }
    // The hidden window (an HWND), for a test to send it what the system sends.
    void* window() const { return window_; }
    // What WM_DEVICECHANGE says: its wParam and lParam.
    void deviceChange(uintptr_t event, const void* broadcast);

  private:
    void* window_ = nullptr;
    void* notification_ = nullptr;
};

// "\\?\HID#VID_0000&PID_0333#..." -> the IDs; false when the path names none.
bool hidIdsOfInterfacePath(const std::string& path, uint16_t* vendorId, uint16_t* productId);
