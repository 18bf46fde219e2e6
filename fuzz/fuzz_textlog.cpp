// SPDX-License-Identifier: GPL-3.0-or-later
// The text stream: the input is cut into reports of up to 64 bytes (report ID first).
#include "device/eventlog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StringListLogSink sink;
    EventLog log(sink);
    QString hint;
    for (size_t at = 0; at < size; at += 64) {
        const int length = int(std::min<size_t>(64, size - at));
        log.appendTextReport(data + at, length, &hint);
        if (data[at] == 0x7F) log.clear();
    }
    // The text the log grows by is the text a saved file holds.
    if (sink.text != log.fileText(sink.lines) && !sink.lines.isEmpty()) __builtin_trap();
    return 0;
}
