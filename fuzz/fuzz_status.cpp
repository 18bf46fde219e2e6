// SPDX-License-Identifier: GPL-3.0-or-later
// Status reports as they come from a device: any bytes, read through the polling cycle in
// reports of any length up to 64, so that a short read leaves the previous report's bytes in
// the buffer, as hidapi does. Each chunk of the input is one length byte and that many bytes.
#include "device/devicelink.h"
#include "device/statusreport.h"
#include "sim/simtracker.h"

#include <array>

namespace {
void check(const uint8_t* report, bool english) {
    const StatusView view = decodeStatus(parseStatusReport(report), languageOf(english));
    if (view.level1 < 0 || view.level1 > 11 || view.level2 < 0 || view.level2 > 11 || view.sending > 4 ||
        view.motion > 3 || view.button > 2 || view.sim1 > 2 || view.sim2 > 2)
        __builtin_trap(); // a picture outside its list
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The whole input as one report, as before.
    std::array<uint8_t, 64> whole{};
    std::copy_n(data, std::min(size, whole.size()), whole.begin());
    check(whole.data(), size % 2);

    SimOptions options;
    options.autoReports = false;
    SimTracker sim(options);
    bool english = false;
    DeviceLink link(sim);
    const DeviceLink::Listening listening = link.listen([&](const DeviceLink::News& news) {
        if (news.event == DeviceLink::TickEvent::StatusReport) check(news.report.data(), english);
    });
    link.tick();
    for (size_t at = 0; at < size;) {
        const size_t length = std::min<size_t>(1 + data[at] % 64, size - at - 1);
        ++at;
        if (length == 0) break;
        std::vector<uint8_t> report(data + at, data + at + length);
        report[0] = reports::Status;
        sim.queueInput(report);
        at += length;
        english = at % 2;
        link.tick();
    }
    return 0;
}
