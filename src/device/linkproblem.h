// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why the link has no usable tracker: nothing plugged in, a node that cannot be opened, or a
// tracker that was opened but did not take the handshake.
#include <string>
#include <utility>

struct LinkProblem {
    enum class Kind {
        None,         // connected, or not looked yet
        NotPresent,   // no device with our vendor and product IDs
        NoAccess,     // the node exists but the user may not open it
        Busy,         // the node is held exclusively by another program
        OpenFailed,   // the node could not be opened for another reason (see `error`)
        StartRefused, // opened; the clock command went through but the start command did not
        NoAnswer,     // opened; neither the clock nor the start command went through
    };
    Kind kind = Kind::None;
    std::string path;  // the device node, when one was found
    std::string owner; // "user:group" of the node (NoAccess)
    unsigned mode = 0; // permission bits of the node (NoAccess)
    int error = 0;     // errno of the failed open, when known

    static LinkProblem of(Kind kind, std::string path = {}) {
        LinkProblem p;
        p.kind = kind;
        p.path = std::move(path);
        return p;
    }
    // A tracker is there but cannot be used: the window and the command-line tool say why.
    bool trackerPresent() const { return kind != Kind::None && kind != Kind::NotPresent; }
    bool operator==(const LinkProblem&) const = default;
};
