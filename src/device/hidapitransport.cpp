// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/hidapitransport.h"

#include <hidapi.h>

namespace {
// Carries out the HidTransport calls on a single hidapi handle. Opening drops the earlier handle
// and its input watch, then keeps the path, from which a later watch opens its own reader, and the
// reason if the open failed. While no handle is held, reads, feature reports and the mode switch
// return -1 without reaching hidapi.
std::string busText(hid_bus_type bus) {
    switch (bus) {
    case HID_API_BUS_USB:
        return "USB";
    case HID_API_BUS_BLUETOOTH:
        return "Bluetooth";
    case HID_API_BUS_I2C:
        return "I2C";
    case HID_API_BUS_SPI:
        return "SPI";
    default:
        return "";
    }
}
} // namespace

HidapiTransport::~HidapiTransport() {
    close();
}

int HidapiTransport::init() {
    return hid_init();
}

std::vector<HidDeviceInfo> HidapiTransport::enumerate(uint16_t vendorId, uint16_t productId) {
    std::vector<HidDeviceInfo> found;
    // hidapi takes 0 for either ID as "any", so a caller can list more than one product.
    hid_device_info* list = hid_enumerate(vendorId, productId);
    for (hid_device_info* d = list; d; d = d->next) {
        found.push_back({d->vendor_id, d->product_id, d->path ? d->path : "", busText(d->bus_type)});
        if (d->serial_number) // wide characters; a serial is plain ASCII
            for (const wchar_t* c = d->serial_number; *c; ++c)
                found.back().serial.push_back(*c < 128 ? char(*c) : '?');
    }
    // The list belongs to hidapi; the path and serial were copied above, so the result outlives
    // it.
    hid_free_enumeration(list);
    return found;
}

bool HidapiTransport::open(const std::string& path) {
    close();
    device_ = hid_open_path(path.c_str());
    path_ = path;
    // hidapi does not say why an open failed: the node itself tells.
    problem_ = device_ ? LinkProblem{} : problemFromNode(inspectNode(path));
    return device_ != nullptr;
}

int HidapiTransport::setNonblocking(bool on) {
    return device_ ? hid_set_nonblocking(device_, on ? 1 : 0) : -1;
}

int HidapiTransport::read(uint8_t* buffer, size_t length) {
    // In non-blocking mode hidapi returns 0 when no report is waiting, so only a negative result
    // means failure.
    return device_ ? hid_read(device_, buffer, length) : -1;
}

int HidapiTransport::sendFeatureReport(const uint8_t* buffer, size_t length) {
    return device_ ? hid_send_feature_report(device_, buffer, length) : -1;
}

int HidapiTransport::getFeatureReport(uint8_t* buffer, size_t length) {
    return device_ ? hid_get_feature_report(device_, buffer, length) : -1;
}

void HidapiTransport::close() {
    inputWatch_.reset();
    if (device_) hid_close(device_);
    // Clearing the handle lets close() run repeatedly, as it does when open() or the destructor
    // finds nothing open.
    device_ = nullptr;
}

bool HidapiTransport::watchInput(InputListener listener) {
    // The old watch ends before a new one starts, and an empty listener just stops watching.
    inputWatch_.reset();
    if (device_ && listener) inputWatch_ = NodeInputWatch::open(path_, std::move(listener));
    return inputWatch_ != nullptr;
}

std::string HidapiTransport::backendName() const {
#ifdef _WIN32
    return std::string("hidapi ") + hid_version_str() + " (Windows HID)";
#else
    return std::string("hidapi ") + hid_version_str() + " (hidraw)";
#endif
}
