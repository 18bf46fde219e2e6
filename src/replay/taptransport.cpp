// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/taptransport.h"

#include "device/reports.h"
#include "settings/settingsrecord.h"

#include <algorithm>

// Hands each read and feature report to the wrapped transport first, then tells the sinks what
// passed. The three report methods meet in tell(), which builds a timed copy, blanks the password
// in that copy and gives it to each sink, so the caller still gets the real bytes and the inner
// result. Times count from construction.
void blankControlPassword(Exchange& exchange) {
    if (exchange.kind == Exchange::Kind::Input || exchange.reportId != reports::Settings) return;
    const qsizetype from = field::ControlPassword;
    // Clamped to the bytes held: a record that ends before the field leaves the loop nothing to
    // do.
    const qsizetype to = std::min<qsizetype>(exchange.bytes.size(), from + field::PasswordWidth);
    for (qsizetype i = from; i < to; ++i)
        exchange.bytes[i] = '\0';
}

TapTransport::TapTransport(std::unique_ptr<HidTransport> inner) : inner_(std::move(inner)) {
    clock_.start();
}

void TapTransport::addSink(ExchangeSink* sink) {
    if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) sinks_.push_back(sink);
}

void TapTransport::keepSink(std::unique_ptr<ExchangeSink> sink) {
    // Registered before the move, which leaves `sink` empty.
    addSink(sink.get());
    kept_.push_back(std::move(sink));
}

void TapTransport::removeSink(ExchangeSink* sink) {
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void TapTransport::tell(Exchange::Kind kind, uint8_t id, int result, const uint8_t* bytes, qsizetype count) {
    if (sinks_.empty()) return;
    Exchange e;
    e.ms = clock_.elapsed();
    e.kind = kind;
    e.reportId = id;
    e.result = result;
    if (count > 0) e.bytes = QByteArray(reinterpret_cast<const char*>(bytes), count);
    blankControlPassword(e);
    // Walks a copy, so a sink may add or remove sinks while it is being told.
    for (ExchangeSink* sink : std::vector<ExchangeSink*>(sinks_))
        sink->exchanged(e);
}

int TapTransport::read(uint8_t* buffer, size_t length) {
    const int n = inner_->read(buffer, length);
    // "Nothing waiting" comes every 10 ms and says nothing about the tracker.
    if (n != 0) tell(Exchange::Kind::Input, n > 0 ? buffer[0] : 0, n, buffer, std::max(n, 0));
    return n;
}

int TapTransport::sendFeatureReport(const uint8_t* buffer, size_t length) {
    const int n = inner_->sendFeatureReport(buffer, length);
    tell(Exchange::Kind::Set, length > 0 ? buffer[0] : 0, n, buffer, qsizetype(length));
    return n;
}

int TapTransport::getFeatureReport(uint8_t* buffer, size_t length) {
    // Taken before the call, as the reply is written over the same buffer.
    const uint8_t id = length > 0 ? buffer[0] : 0;
    const int n = inner_->getFeatureReport(buffer, length);
    tell(Exchange::Kind::Get, id, n, buffer, std::min<qsizetype>(std::max(n, 0), qsizetype(length)));
    return n;
}
