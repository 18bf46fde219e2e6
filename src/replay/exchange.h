// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One exchange with the tracker as it passed the device door, for a recording, a support bundle
// and their replay.
#include <QByteArray>
#include <QtGlobal>
#include <cstdint>

struct Exchange {
    enum class Kind {
        Input, // an input report read (status, text), or -1: the tracker was gone
        Set,   // a feature report sent to the tracker
        Get,   // a feature report asked for and the tracker's reply
    };
    qint64 ms = 0; // since the recording started
    Kind kind = Kind::Input;
    uint8_t reportId = 0;
    int result = 0;   // what the door returned: a byte count, or -1
    QByteArray bytes; // the report as it went (Set) or came (Input, Get: `result` bytes)
};

// Told every exchange as it happens.
class ExchangeSink {
  public:
    virtual ~ExchangeSink() = default;
    virtual void exchanged(const Exchange& exchange) = 0;
};

// The control password never leaves the program: in a settings record going either way its
// field is blanked before anything keeps it.
void blankControlPassword(Exchange& exchange);
