// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/udevrule.h"

#include "udevrule_text.h"

const char* udevRuleText() {
    return ShippedUdevRule;
}

std::vector<std::string> udevRuleFolders() {
    return {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/local/lib/udev/rules.d", "/usr/lib/udev/rules.d"};
}

std::vector<std::string> udevRuleInstallCommands() {
    std::string ruleLine;
    const std::string text = ShippedUdevRule;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line[0] != '#') ruleLine = line;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return {"echo '" + ruleLine + "' | sudo tee /etc/udev/rules.d/" + UdevRuleFileName,
            "sudo udevadm control --reload-rules",
            "sudo udevadm trigger --action=change --subsystem-match=hidraw"};
}
