// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: a HID device is a device interface path ("\\?\hid#vid_0000&pid_0333#..."), opened as
// hidapi opens it. No owner, mode or ACL is read: the open's own error says what is wrong (another
// program holds the device, or it went away).
#include "device/hidrawnode.h"

#include <QString>
#include <cerrno>
#include <windows.h>

namespace {

int errnoOfOpen(unsigned long error) {
    switch (error) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
        return EBUSY;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_BAD_DEVICE:
        return ENODEV;
    default:
        return EIO;
    }
}

} // namespace

HidrawNodeAccess inspectHidrawNode(const std::string& path) {
    HidrawNodeAccess n;
    n.path = path;
    n.aclKnown = true; // none to read
    const std::wstring name = QString::fromStdString(path).toStdWString();
    const HANDLE device =
        CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (device != INVALID_HANDLE_VALUE) {
        CloseHandle(device);
        n.exists = true;
        return n;
    }
    n.openError = errnoOfOpen(GetLastError());
    n.exists = n.openError != ENODEV;
    return n;
}
