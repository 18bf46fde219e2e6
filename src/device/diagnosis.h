// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything that decides whether this user can talk to a tracker, gathered in one place for
// `trovik-cli doctor`: the devices with our IDs and their nodes, the udev rule, whether the node
// opens and whether the tracker takes the handshake.
#include "device/hidtransport.h"
#include "device/linkproblem.h"

#include <optional>
#include <string>
#include <vector>

struct UdevRuleCheck {
    std::string installedAt; // the copy udev uses (the first folder that has one); empty: none
    bool matches = false;    // it is the rule this program ships
    // The copy udev uses is there but could not be compared: not a regular file (a pipe, a
    // device, a folder), or not readable (`reason` says why).
    enum class Problem { None, NotRegular, Unreadable } problem = Problem::None;
    std::string reason;
    std::vector<std::string> shadowed; // copies in later folders that the first one hides
};
// Looks for the rule in `folders`, in udev's order of precedence.
UdevRuleCheck checkUdevRule(const std::vector<std::string>& folders);

// The permission an ACL gives the user `uid` through its own entry (masked), if it has one.
std::optional<unsigned> aclUserPermission(const std::vector<AclEntry>& acl, uint32_t uid);

struct DiagnosedDevice {
    HidDeviceInfo info;
    HidrawNodeAccess node;
};

struct Diagnosis {
    std::string backend;
    std::vector<DiagnosedDevice> devices;
    UdevRuleCheck rule;
    bool handshakeTried = false;
    LinkProblem handshake; // Kind::None: the tracker answered and started
    bool usable() const { return handshakeTried && handshake.kind == LinkProblem::Kind::None; }
};

struct DiagnosisFolders {
    std::string sys = "/sys";           // for the bus when the backend does not say
    std::vector<std::string> udevRules; // udev's rule folders
};
// Asks the transport and the system. While no tracker is listed it looks again for up to
// `waitSeconds`; the handshake is then tried for up to `waitSeconds` on the first node that
// opens, and a started tracker is stopped again.
Diagnosis diagnose(HidTransport& transport, const DiagnosisFolders& folders, double waitSeconds);
