// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Firmware versions typed by a person as "M.N" (10.16): the one parser for every option that
// takes one.
#include <QString>
#include <optional>

struct VersionText {
    int major = 0, minor = 0;
    // As the status report gives it: major * 100 + minor.
    int deviceVersion() const { return major * 100 + minor; }
};

// Two decimal numbers of 0 to 255 joined by a point; nothing for anything else.
std::optional<VersionText> parseVersionText(const QString& text);
