// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/diagnosis.h"
#include "device/hidapitransport.h"
#include "device/hidrawnode.h"
#include "device/udevrule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <pwd.h>
#include <unistd.h>

// The checks that read hidraw nodes and sysfs, pointed at folders of the test's own.
class TestHidrawNode : public QObject {
    Q_OBJECT

    static void write(const QString& path, const QByteArray& text) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // These macros return from this helper only: a failed write marks the test as failed, but
        // the calling test runs on.
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(text), text.size());
    }

  private slots:
    // HID_ID holds bus, vendor and product in hexadecimal, so 0005 is read as Bluetooth and 0003
    // as USB. Of the three folders, hidraw4 has no HID_ID and is left out.
    void listsHidrawDevicesFromSysfs() {
        QTemporaryDir root;
        const QString sys = root.filePath("sys/class/hidraw/");
        write(sys + "hidraw10/device/uevent",
              "DRIVER=hid-generic\nHID_ID=0003:00000000:00000333\n"
              "HID_NAME=Norvel Tracker\nHID_PHYS=usb-0000:00:14.0-2/input0\n");
        write(sys + "hidraw2/device/uevent", "HID_ID=0005:0000046D:0000B023\nHID_NAME=Logitech Mouse\n");
        write(sys + "hidraw4/device/uevent", "HID_NAME=no id\n");
        // The two roots are separate: the first is where sysfs is read, the second is merely put
        // before the name to form the node path, and no such node has to exist.
        const auto devices = listHidrawDevices(root.filePath("sys").toStdString(), "/devroot");
        QCOMPARE(devices.size(), size_t(2));
        // Devices are ordered by number; plain text order would put hidraw10 before hidraw2.
        QCOMPARE(devices[0].name, std::string("hidraw2"));
        QCOMPARE(devices[0].bus, uint16_t(5));
        QCOMPARE(busName(devices[0].bus), "Bluetooth");
        QCOMPARE(devices[0].vendorId, uint16_t(0x046D));
        QCOMPARE(devices[1].node, std::string("/devroot/hidraw10"));
        QCOMPARE(busName(devices[1].bus), "USB");
        // Vendor 0 is a valid id here and does not mean that the id is missing.
        QCOMPARE(devices[1].vendorId, uint16_t(0));
        QCOMPARE(devices[1].productId, uint16_t(0x333));
        QCOMPARE(devices[1].hidName, std::string("Norvel Tracker"));
        // A sysfs folder that does not exist gives an empty list, the same as a machine without
        // hidraw devices.
        QVERIFY(listHidrawDevices(root.filePath("nothing").toStdString(), "/dev").empty());
    }

    // An ordinary file takes the place of the node, since owner, mode and the result of opening
    // can be read from it in the same way.
    void inspectsOwnerModeAndOpen() {
        QTemporaryDir root;
        const QString node = root.filePath("hidraw3");
        write(node, "");
        // Owner read and write with group read is 0400 + 0200 + 0040, the 0640 expected below.
        QVERIFY(QFile::setPermissions(node, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const HidrawNodeAccess n = inspectHidrawNode(node.toStdString());
        QVERIFY(n.exists);
        QCOMPARE(n.mode, 0640u);
        QCOMPARE(n.uid, getuid());
        // The owner is written as user:group. Just the user part is compared, because the group
        // depends on the machine.
        QVERIFY(QString::fromStdString(n.owner).startsWith(
            QString::fromLocal8Bit(getpwuid(getuid())->pw_name) + ':'));
        QCOMPARE(n.openError, 0); // the owner may read and write it

        // This node was never created. ENOENT is reported as an absent tracker, not as a failed
        // open.
        const HidrawNodeAccess gone = inspectHidrawNode(root.filePath("hidraw9").toStdString());
        QVERIFY(!gone.exists);
        QCOMPARE(gone.openError, ENOENT);
        QCOMPARE(problemFromNode(gone).kind, LinkProblem::Kind::NotPresent);
    }

    // Both permission errors give NoAccess, and a device that went away counts as absent. Errors
    // without a kind of their own become OpenFailed, and so does 0, where the plain open
    // succeeded.
    void openErrorsMeanProblems_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("kind");
        QTest::newRow("EACCES") << EACCES << int(LinkProblem::Kind::NoAccess);
        QTest::newRow("EPERM") << EPERM << int(LinkProblem::Kind::NoAccess);
        QTest::newRow("EBUSY") << EBUSY << int(LinkProblem::Kind::Busy);
        QTest::newRow("ENODEV") << ENODEV << int(LinkProblem::Kind::NotPresent);
        QTest::newRow("EIO") << EIO << int(LinkProblem::Kind::OpenFailed);
        QTest::newRow("opened by us, not by hidapi") << 0 << int(LinkProblem::Kind::OpenFailed);
    }
    void openErrorsMeanProblems() {
        QFETCH(int, error);
        QFETCH(int, kind);
        HidrawNodeAccess n;
        n.path = "/dev/hidraw3";
        // Marked as existing, so that the kind is decided by the open error alone. The other
        // fields must reach the problem unchanged, because they are what the user is told.
        n.exists = true;
        n.owner = "root:root";
        n.mode = 0600;
        n.openError = error;
        const LinkProblem p = problemFromNode(n);
        QCOMPARE(int(p.kind), kind);
        QCOMPARE(p.path, n.path);
        QCOMPARE(p.owner, n.owner);
        QCOMPARE(p.mode, 0600u);
        QCOMPARE(p.error, error);
    }

    void parsesPosixAcl_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("entries");
        // version 2; user::rw-, user:1000:rw-, group::---, mask::rw-, other::---
        const QByteArray good = QByteArray::fromHex("02000000"
                                                    "01000600ffffffff"
                                                    "02000600e8030000"
                                                    "04000000ffffffff"
                                                    "10000600ffffffff"
                                                    "20000000ffffffff");
        // All numbers are little-endian: a 4-byte version, then 8 bytes for each entry, made of
        // tag (2), permissions (2) and id (4). e8030000 is 1000, and ffffffff stands where an
        // entry names no id. Five entries make 44 bytes.
        QTest::newRow("uaccess ACL") << good << 5;
        QTest::newRow("wrong version") << QByteArray::fromHex("01000000") << -1;
        // Ten bytes are the version and 6 of the first entry's 8, so the whole value is refused.
        // -1 in this table means refused.
        QTest::newRow("truncated entry") << good.left(10) << -1;
        QTest::newRow("empty") << QByteArray() << -1;
    }
    void parsesPosixAcl() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, entries);
        std::vector<AclEntry> acl;
        QCOMPARE(parsePosixAcl(bytes.toStdString(), &acl), entries >= 0);
        // A refused value must also leave the list empty; max() turns the -1 into that size of 0.
        QCOMPARE(int(acl.size()), std::max(entries, 0));
        if (entries == 5) {
            QCOMPARE(acl[1].tag, uint16_t(AclEntry::User));
            QCOMPARE(acl[1].id, 1000u);
            QCOMPARE(acl[1].perm, uint16_t(6));
            QCOMPARE(acl[4].tag, uint16_t(AclEntry::Other));
        }
    }

    // The folders are given in order of precedence. The first one holding a file of that name
    // supplies the rule, and copies in later folders are listed as shadowed.
    void udevRuleIsLookedUpInUdevsOrder() {
        QTemporaryDir root;
        const std::string etc = root.filePath("etc").toStdString(), lib = root.filePath("lib").toStdString();
        const std::vector<std::string> folders{etc, lib};
        QVERIFY(checkUdevRule(folders).installedAt.empty());

        // Written with the shipped text itself, so matches must be true here and can turn false
        // only through the other file added below.
        write(QString::fromStdString(lib) + "/70-norvel-tracker.rules", udevRuleText());
        UdevRuleCheck c = checkUdevRule(folders);
        QCOMPARE(c.installedAt, lib + "/70-norvel-tracker.rules");
        QVERIFY(c.matches);

        // A copy in /etc wins over the package's, even an outdated one.
        write(QString::fromStdString(etc) + "/70-norvel-tracker.rules",
              "SUBSYSTEM==\"hidraw\", MODE=\"0666\"\n");
        c = checkUdevRule(folders);
        QCOMPARE(c.installedAt, etc + "/70-norvel-tracker.rules");
        // The file is chosen by its name and place; its content decides only whether it matches.
        // An outdated copy therefore hides the good one instead of being skipped.
        QVERIFY(!c.matches);
        QCOMPARE(c.shadowed, std::vector<std::string>{lib + "/70-norvel-tracker.rules"});
        // The install commands write the shipped rule's line.
        QVERIFY(udevRuleInstallCommands()[0].find("TAG+=\"uaccess\"") != std::string::npos);
    }

    // The mask limits a named user's entry: 7 and 6 have 6 in common. User 1001 has no entry and
    // gets no value, which is different from a permission of 0 and is not filled in from Other.
    void aclPermissionOfTheUser() {
        const std::vector<AclEntry> acl{{AclEntry::UserObj, 6, 0},
                                        {AclEntry::User, 7, 1000},
                                        {AclEntry::Mask, 6, 0},
                                        {AclEntry::Other, 0, 0}};
        QCOMPARE(aclUserPermission(acl, 1000), std::optional<unsigned>(6)); // masked
        QCOMPARE(aclUserPermission(acl, 1001), std::optional<unsigned>());
    }

    // Needs no device: the folder is empty, so the open must fail, and the transport then has to
    // name both the reason and the path it was given.
    void hidapiTransportSaysWhyAnOpenFailed() {
        QTemporaryDir root;
        HidapiTransport transport;
        transport.init();
        const std::string missing = root.filePath("hidraw7").toStdString();
        QVERIFY(!transport.open(missing));
        QCOMPARE(transport.openProblem().kind, LinkProblem::Kind::NotPresent);
        QCOMPARE(transport.openProblem().path, missing);
        QVERIFY(QString::fromStdString(transport.backendName()).startsWith("hidapi "));
    }
};

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestHidrawNode)
#include "test_hidrawnode.moc"
