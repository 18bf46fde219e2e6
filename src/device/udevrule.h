// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The udev rule that lets the user at the seat open the tracker's node, as the program ships
// it, where udev looks for rules, and the commands that install it.
#include <string>
#include <vector>

inline constexpr const char* UdevRuleFileName = "70-norvel-tracker.rules";
// The whole file as shipped in packaging/.
const char* udevRuleText();
// The folders udev reads rules from, in its order of precedence.
std::vector<std::string> udevRuleFolders();
// Shell commands that install the rule, reload udev and apply it to plugged-in nodes.
std::vector<std::string> udevRuleInstallCommands();
