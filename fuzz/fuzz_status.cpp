// SPDX-License-Identifier: GPL-3.0-or-later
// Status reports as they come from a device: any 64 bytes (shorter input is zero-padded).
#include "device/statusreport.h"

#include <QCoreApplication>
#include <array>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::array<uint8_t, 64> report{};
    std::memcpy(report.data(), data, std::min(size, report.size()));
    const StatusView view = decodeStatus(parseStatusReport(report.data()), size % 2);
    if (view.level1 < 0 || view.level1 > 11 || view.level2 < 0 || view.level2 > 11 || view.sending > 4 ||
        view.motion > 3 || view.button > 2 || view.sim1 > 2 || view.sim2 > 2)
        __builtin_trap(); // a picture outside its list
    return 0;
}
