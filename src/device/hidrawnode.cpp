// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/hidrawnode.h"

#include "io/fileread.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sstream>
#ifndef _WIN32 // Windows: hidrawnode_win.cpp opens the device as hidapi does
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace {

// Collects what the system tells about hidraw nodes and turns it into plain values, keeping no
// state between calls. One path goes through sysfs and yields the devices whose IDs could be
// parsed, in number order. The other examines a single node, decoding its ACL and probing it with
// a real open, and the errno from that probe is then sorted into the kind of problem shown to the
// user.
constexpr qint64 UeventLimit = 4096;

// "0003:00000000:00000333" -> bus, vendor, product.
bool parseHidId(const std::string& text, HidrawDevice* d) {
    unsigned bus = 0, vendor = 0, product = 0;
    // Nothing is stored unless all three numbers parse, so a malformed ID leaves the device's
    // fields untouched.
    if (std::sscanf(text.c_str(), "%x:%x:%x", &bus, &vendor, &product) != 3) return false;
    d->bus = uint16_t(bus);
    d->vendorId = uint16_t(vendor);
    d->productId = uint16_t(product);
    return true;
}

#ifndef _WIN32
// Falls back to the number when the ID has no account. The name is copied into the result because
// getpwuid may reuse its storage at the next call.
std::string userName(uid_t uid) {
    if (const passwd* p = getpwuid(uid)) return p->pw_name;
    return std::to_string(uid);
}

std::string groupName(gid_t gid) {
    if (const group* g = getgrgid(gid)) return g->gr_name;
    return std::to_string(gid);
}
#endif

// The caller makes sure that four bytes exist from `at`. Each goes through uint8_t first, since a
// signed char such as 0xFF would otherwise spread its sign over the higher bytes.
uint32_t le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

} // namespace

std::vector<HidrawDevice> listHidrawDevices(const std::string& sysFolder, const std::string& devFolder) {
    std::vector<HidrawDevice> found;
    const std::string classFolder = sysFolder + "/class/hidraw";
    DIR* dir = opendir(classFolder.c_str());
    // A system without this folder simply has no hidraw devices to list.
    if (!dir) return found;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.rfind("hidraw", 0) != 0) continue;
        // Through the one reader: a sysfs attribute is a page at most, and a stand-in folder
        // (--sys-dir) may hold a pipe or an endless device in its place.
        const FileReadResult read =
            readRegularFile(QString::fromStdString(classFolder + "/" + name + "/device/uevent"), UeventLimit,
                            Language::English); // the reason is not shown
        // A failed read becomes an empty text: no HID_ID is found and the device is left out
        // below.
        std::istringstream uevent(read ? read->bytes.toStdString() : std::string());
        HidrawDevice d;
        d.name = name;
        d.node = devFolder + "/" + name;
        bool identified = false;
        for (std::string line; std::getline(uevent, line);) {
            if (line.rfind("HID_ID=", 0) == 0) identified = parseHidId(line.substr(7), &d);
            if (line.rfind("HID_NAME=", 0) == 0) d.hidName = line.substr(9);
        }
        if (identified) found.push_back(d);
    }
    closedir(dir);
    // readdir gives no useful order. Comparing lengths first sorts by number: "hidraw2" (7
    // characters) comes before "hidraw10" (8), which plain text order would reverse.
    std::sort(found.begin(), found.end(), [](const HidrawDevice& a, const HidrawDevice& b) {
        return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
    });
    return found;
}

const char* busName(uint16_t bus) {
    switch (bus) {
    case 0x03:
        return "USB";
    case 0x05:
        return "Bluetooth";
    case 0x18:
        return "I2C";
    case 0x06:
        return "virtual";
    default:
        return "other";
    }
}

bool parsePosixAcl(const std::string& bytes, std::vector<AclEntry>* entries) {
    entries->clear();
    // A 4-byte version is followed by entries of 8 bytes, so 28 bytes hold (28 - 4) / 8 = 3
    // entries. The length test must stay first, because le32 reads four bytes unchecked. A version
    // alone is valid and gives no entries.
    if (bytes.size() < 4 || (bytes.size() - 4) % 8 != 0 || le32(bytes, 0) != 2) return false;
    for (size_t at = 4; at < bytes.size(); at += 8) {
        AclEntry e;
        // Tag and permission are little-endian 16-bit values: the bytes 02 00 06 00 are a User
        // entry with read and write.
        e.tag = uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
        e.perm = uint16_t(uint8_t(bytes[at + 2]) | uint8_t(bytes[at + 3]) << 8);
        e.id = le32(bytes, at + 4);
        entries->push_back(e);
    }
    return true;
}

#ifndef _WIN32
HidrawNodeAccess inspectHidrawNode(const std::string& path) {
    HidrawNodeAccess n;
    n.path = path;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        // errno is taken at once, before another call can change it; `exists` stays false whatever
        // the reason was.
        n.openError = errno;
        return n;
    }
    n.exists = true;
    n.uid = st.st_uid;
    n.gid = st.st_gid;
    n.owner = userName(st.st_uid) + ":" + groupName(st.st_gid);
    // Drops the file type and keeps the permission bits: 020660, a character device, becomes 0660.
    n.mode = st.st_mode & 07777;

    // Room for 127 entries of 8 bytes after the version. A longer ACL makes getxattr fail with
    // ERANGE, and aclKnown then stays false.
    char buffer[1024];
    const ssize_t size = getxattr(path.c_str(), "system.posix_acl_access", buffer, sizeof buffer);
    if (size >= 0)
        n.aclKnown = parsePosixAcl(std::string(buffer, size_t(size)), &n.acl);
    else
        n.aclKnown = errno == ENODATA || errno == ENOTSUP; // no extended ACL on this node

    // hidapi opens the node for reading and writing; a non-blocking open never waits.
    const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // The open is only a probe, so the descriptor is closed again and openError stays 0.
    if (fd >= 0)
        close(fd);
    else
        n.openError = errno;
    return n;
}
#endif

LinkProblem problemFromNode(const HidrawNodeAccess& node) {
    LinkProblem p;
    p.path = node.path;
    p.error = node.openError;
    p.owner = node.owner;
    p.mode = node.mode;
    switch (node.openError) {
    case EACCES:
    case EPERM:
        p.kind = LinkProblem::Kind::NoAccess;
        break;
    case EBUSY:
        p.kind = LinkProblem::Kind::Busy;
        break;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        p.kind = LinkProblem::Kind::NotPresent; // gone between the listing and the open
        break;
    // An openError of 0 also ends here: the transport's open failed, yet the probe made afterwards
    // succeeded.
    default:
        p.kind = LinkProblem::Kind::OpenFailed;
        break;
    }
    return p;
}

// Only the lowest three bits count, so the caller shifts the wanted class down: for the group of
// 0640, 0640 >> 3 is 064, whose last digit 4 gives "r--".
std::string permissionText(unsigned bits) {
    std::string s = "---";
    if (bits & 4) s[0] = 'r';
    if (bits & 2) s[1] = 'w';
    if (bits & 1) s[2] = 'x';
    return s;
}
