// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which archive records a view shows: a time range, a range of session (record) numbers,
// delivered or not, and a word of the cause or failure columns.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct ArchiveTable;

struct ArchiveFilter {
    enum class Delivery { Any, Sent, NotSent };

    std::optional<uint32_t> from, to; // device times, both ends included
    std::optional<uint32_t> firstSession, lastSession;
    Delivery delivery = Delivery::Any;
    QString word; // found, ignoring case, in the "Reason of record" or "Errors" text

    bool isEmpty() const;
    bool accepts(const uint8_t* record) const;
    // Whether a view with this filter shows table row `row`: every row while nothing is
    // filtered, else the records the filter accepts (the rows added for a block but not
    // filled hold none).
    bool showsRow(const ArchiveTable& table, int row) const;
    // The rows shown, in download order.
    std::vector<int> rowsShown(const ArchiveTable& table) const;

  private:
    bool wordMatches(const uint8_t* record) const;
    // Those two texts depend on the reason and error bits only; a filter pass meets few kinds.
    mutable QHash<uint32_t, bool> wordMatchByBits_;
    mutable QString wordOfCache_;
};

// A session range typed as "N", "N-M", "N-" or "-M"; false when the text is none of those.
// An empty text clears the range.
bool parseSessionRange(const QString& text, ArchiveFilter& filter);

// Device time of a date and time as the table shows them (local standard time), and back; the
// shown time is carried in a QDateTime of Qt::UTC so that no daylight saving applies to it.
uint32_t deviceTimeOfShown(const QDateTime& shown);
QDateTime shownOfDeviceTime(uint32_t deviceTime);
// A device time as ISO 8601 in the table's local standard time, with that time's offset:
// "2025-12-05T14:00:00+03:00".
QString shownIsoTime(uint32_t deviceTime);
