// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/devicenotifywatcher_win.h"

#include <QString>
#include <windows.h>
// After windows.h:
#include <dbt.h>

namespace {

// The HID device interface class (HidD_GetHidGuid gives the same).
const GUID HidInterface = {0x4d1e55b2, 0xf16f, 0x11cf, {0x88, 0xcb, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
const wchar_t* const WindowClass = L"TrovikDeviceNotify";

// Runs on the thread that created the window, when that thread dispatches its messages. The
// watcher pointer is zero until the constructor has stored it, so messages sent while the window
// is being created pass by without a watcher.
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DEVICECHANGE) {
        if (auto* watcher = reinterpret_cast<DeviceNotifyWatcher*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            watcher->deviceChange(uintptr_t(wParam), reinterpret_cast<const void*>(lParam));
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Four hex digits after `key` ("VID_"), any case.
bool hexAfter(const QString& path, const QString& key, uint16_t* value) {
    const qsizetype at = path.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0) return false;
    bool ok = false;
    const uint id = path.mid(at + key.size(), 4).toUInt(&ok, 16);
    // toUInt also accepts fewer digits, so a path cut off after "VID_12" would give 0x12; the
    // length check refuses it. On failure the value is left untouched.
    if (!ok || path.mid(at + key.size(), 4).size() != 4) return false;
    *value = uint16_t(id);
    return true;
}

} // namespace

// Both IDs must be found for true. The vendor is written first, so it may be set even when the
// result is false.
bool hidIdsOfInterfacePath(const std::string& path, uint16_t* vendorId, uint16_t* productId) {
    const QString text = QString::fromStdString(path);
    return hexAfter(text, QStringLiteral("VID_"), vendorId) &&
           hexAfter(text, QStringLiteral("PID_"), productId);
}

DeviceNotifyWatcher::DeviceNotifyWatcher() {
    const HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = module;
    windowClass.lpszClassName = WindowClass;
    RegisterClassExW(&windowClass); // fails harmlessly when a second watcher registers it again
    HWND window = CreateWindowExW(0, WindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, nullptr);
    if (!window) return;
    window_ = window;
    // Must come before the registration below, so that the first notice already finds its watcher.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = HidInterface;
    // A message-only window gets no broadcasts, so device changes reach it only through this
    // registration.
    notification_ = RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
}

DeviceNotifyWatcher::~DeviceNotifyWatcher() {
    // The registration names the window as its recipient, so it ends before the window does.
    if (notification_) UnregisterDeviceNotification(notification_);
    if (window_) DestroyWindow(static_cast<HWND>(window_));
}

void DeviceNotifyWatcher::deviceChange(uintptr_t event, const void* data) {
    if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) return;
    const auto* header = static_cast<const DEV_BROADCAST_HDR*>(data);
    // The common header tells which structure follows; only this type may be read as a device
    // interface with a name.
    if (!header || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return;
    const auto* device = static_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(data);
    HotplugEvent e;
    e.action = event == DBT_DEVICEARRIVAL ? HotplugEvent::Action::Add : HotplugEvent::Action::Remove;
    e.path = QString::fromWCharArray(device->dbcc_name).toStdString();
    // With unreadable IDs the event still goes out, and DeviceLink searches on an arrival whose
    // owner is unknown.
    e.idsKnown = hidIdsOfInterfacePath(e.path, &e.vendorId, &e.productId);
    report(e);
}

std::unique_ptr<HotplugWatcher> makeSystemHotplugWatcher() {
    auto watcher = std::make_unique<DeviceNotifyWatcher>();
    // Given null instead of a watcher, DeviceLink searches by its ticks.
    if (!watcher->works()) return nullptr;
    return watcher;
}
