// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Facts about hidraw nodes read from the system: the kernel's list of hidraw devices in sysfs,
// and a node's owner, mode, ACL and whether this user can open it. hidapi only says that an
// open failed; these say why. Every function takes the folders it reads, so tests can point
// them at folders of their own.
#include "device/linkproblem.h"

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

#ifdef _WIN32
// No numeric owners there; the fields stay 0.
using uid_t = uint32_t;
using gid_t = uint32_t;
#endif

// One hidraw device as sysfs describes it (`<sys>/class/hidraw/hidrawN/device/uevent`).
struct HidrawDevice {
    std::string name; // "hidraw3"
    std::string node; // "<dev>/hidraw3"
    uint16_t bus = 0; // BUS_USB 0x03, BUS_BLUETOOTH 0x05, ...
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string hidName; // HID_NAME
};
std::vector<HidrawDevice> listHidrawDevices(const std::string& sysFolder, const std::string& devFolder);
const char* busName(uint16_t bus);

// One entry of a POSIX access ACL.
struct AclEntry {
    enum Tag : uint16_t {
        UserObj = 0x01,
        User = 0x02,
        GroupObj = 0x04,
        Group = 0x08,
        Mask = 0x10,
        Other = 0x20
    };
    uint16_t tag = 0;
    uint16_t perm = 0; // 4 read, 2 write, 1 execute
    uint32_t id = 0;   // user or group ID for User and Group entries
};
// Parses the kernel's `system.posix_acl_access` attribute (version 2). False when malformed.
bool parsePosixAcl(const std::string& bytes, std::vector<AclEntry>* entries);

struct HidrawNodeAccess {
    std::string path;
    bool exists = false;
    uid_t uid = 0;
    gid_t gid = 0;
    std::string owner;         // "user:group", names when known
    unsigned mode = 0;         // permission bits
    bool aclKnown = false;     // the ACL attribute could be read (or the node has none)
    std::vector<AclEntry> acl; // empty: no extended ACL
    int openError = 0;         // errno of open(2) for reading and writing; 0 when it opened
};
// Stats the node, reads its ACL and tries to open it as the tracker is opened.
HidrawNodeAccess inspectHidrawNode(const std::string& path);
// What an open failure with `error` on this node means for the user.
LinkProblem problemFromNode(const HidrawNodeAccess& node);
// "rw-" as ls shows permission bits.
std::string permissionText(unsigned bits);
