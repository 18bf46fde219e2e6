// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of recordings and support bundles (--replay): any bytes, as either, then a few
// exchanges with the tracker they make, as the link would ask.
#include "device/reports.h"
#include "replay/replayfile.h"

#include <array>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Result<ReplayScript> script = replayScriptOf(bytes, Language::English);
    if (!script) return 0;
    ReplayTransport tracker(std::move(*script), QStringLiteral("fuzz"));
    for (const HidDeviceInfo& d : tracker.enumerate(reports::VendorId, reports::ProductId))
        tracker.open(d.path);
    std::array<uint8_t, reports::FlashBlockLength> buffer{};
    for (int i = 0; i < 4; ++i)
        tracker.read(buffer.data(), reports::InputLength);
    for (uint8_t id :
         {reports::Settings, reports::RecentRecord, reports::FlashBlock, reports::FlashBlock, uint8_t(0)}) {
        buffer[0] = id;
        tracker.getFeatureReport(buffer.data(), buffer.size());
    }
    return 0;
}
