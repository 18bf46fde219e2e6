// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A simulated Norvel tracker behind the same door as a real one. It serves the tests, the
// benchmarks and `--simulate`: status and text reports on its own clock, the settings
// record, recent records and flash blocks in sequence, firmware blocks, and faults on demand.
#include "device/hidtransport.h"
#include "device/reports.h"
#include "sim/simhotplug.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <deque>
#include <vector>

using SimRecord = std::array<uint8_t, 57>;
using SimBlock = std::array<uint8_t, 1024>;

// One tracker of a line of units that a technician plugs in one after another.
struct SimUnit {
    int32_t deviceId = 0;
    int64_t imei = 0;
    std::array<uint8_t, reports::SettingsLength> settings{};
    int vanishAtExchange = -1; // unplugged at its n-th exchange after being plugged in (-1: never)
};

struct SimOptions {
    int appearAfterMs = 0;   // the tracker is plugged in this long after creation
    bool autoReports = true; // status and text reports on the tracker's own clock
    int statusIntervalMs = 1000;
    int textIntervalMs = 700;
    uint8_t fwMajor = 10;
    uint8_t fwMinor = 16;
    bool refuseStart = false;
    bool noAnswer = false;     // opens but answers no feature report
    bool keepSettings = false; // takes a settings write and keeps the record it had (a failed flash write)
    bool noAccess = false;     // present, but its node is not open to this user (no udev rule)
    bool busy = false;         // present, but held by another program
    int unplugAfterMs = -1;    // unplugs itself this long after creation (-1: never); in a line,
                               // each unit this long after it is plugged in
    int replugAfterMs = -1;    // and plugs in again this long after creation
    // The pace of a real tracker: a feature report of a full 1 KB block (a flash or firmware
    // block) takes latencyMs; a shorter one a quarter of that plus the rest in proportion to
    // its length. Each exchange adds up to jitterMs more, drawn from paceSeed.
    double latencyMs = 0;
    double jitterMs = 0;
    quint32 paceSeed = 20260927;
};

class SimTracker : public HidTransport {
  public:
    // The simulated tracker's node, named as the kernel would name it.
    static constexpr const char* TrackerPath = "/dev/hidraw3";

    explicit SimTracker(const SimOptions& options = {});

    // HidTransport
    int init() override { return 0; }
    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override;
    bool open(const std::string& path) override;
    LinkProblem openProblem() const override { return openProblem_; }
    HidrawNodeAccess inspectNode(const std::string& path) override;
    std::string backendName() const override { return "simulated tracker"; }
    bool isOpen() const override { return open_; }
    int setNonblocking(bool on) override;
    int read(uint8_t* buffer, size_t length) override;
    int sendFeatureReport(const uint8_t* buffer, size_t length) override;
    int getFeatureReport(uint8_t* buffer, size_t length) override;
    void close() override;
    // Tells when its next report is due, when one is queued, and when it goes away.
    bool watchInput(InputListener listener) override;

    // Presence and the bus. Plugging and unplugging are announced to the hotplug watcher,
    // unless `announced` is false: udev's event may come after the node can be opened, or
    // before it (announcePlug() alone, then plug(false)).
    void plug(bool announced = true);
    void unplug();
    void announcePlug();
    bool plugged() const;
    // Other HID devices on the bus, enumerated before the tracker.
    void setOtherDevices(std::vector<HidDeviceInfo> devices) { others_ = std::move(devices); }
    // Another HID device is plugged in: listed from now on and announced.
    void plugOther(const HidDeviceInfo& device);
    // Hotplug events of the simulated bus; the link listens to it as to udev.
    SimHotplugWatcher& watcher() { return watcher_; }
    void setRefuseStart(bool refuse) { options_.refuseStart = refuse; }
    void setNoAnswer(bool silent) { options_.noAnswer = silent; }
    // Without access the node is listed but cannot be opened, as without the udev rule.
    // Granting access announces a change of the node, as udev does once the rule is installed.
    void setAccessDenied(bool denied);
    void setAutoReports(bool on) { options_.autoReports = on; }
    void setBusy(bool busy) { options_.busy = busy; }
    // The node it is listed under; trackers side by side on one bench each have their own.
    void setNodePath(std::string path) { nodePath_ = std::move(path); }
    const std::string& nodePath() const { return nodePath_; }
    void setFirmwareVersion(uint8_t major, uint8_t minor);
    // Which tracker it is: the device ID and IMEI its status reports carry.
    void setIdentity(int32_t deviceId, int64_t imei);
    // Each tracker keeps its settings record in `folder` as IMEI.tcfg from run to run: taken from
    // there when it is plugged in (now, or as a unit of a line comes), written back after every
    // settings write. Empty: kept only while the program runs. A file that cannot be read or
    // written is told on stderr and the tracker goes on with the record it has.
    void keepSettingsIn(const QString& folder);
    const SimOptions& options() const { return options_; }

    // A line of units in place of the one tracker: the first is plugged in when the tracker
    // would appear; each is unplugged `idleUnplugMs` after its last settings exchange (or when it
    // vanishes, or the options' unplug time after it went in), and the next is plugged in
    // `nextAfterMs` later. Each keeps its own record.
    void setLine(std::vector<SimUnit> units, int idleUnplugMs = 2000, int nextAfterMs = 1000);
    // Every unit of the line, its settings record as it holds it now.
    std::vector<SimUnit> line() const;
    // The unit plugged in now (-1: none), and how many have been plugged in so far.
    int currentUnit() const;
    int unitsPlugged() const { return lineNext_; }

    // Input reports waiting to be read, in order.
    void queueInput(std::vector<uint8_t> report);
    void queueStatus(const std::array<uint8_t, 64>& report);
    std::array<uint8_t, 64> makeStatusReport();
    std::vector<std::vector<uint8_t>> makeTextReports(const QByteArray& text);

    // Settings record (feature report 10).
    std::array<uint8_t, reports::SettingsLength>& settings() { return settings_; }
    void setSettingsReplyLength(int count) { settingsReplyLength_ = count; } // -1: complete
    int lastSettingsWriteLength() const { return lastSettingsWriteLength_; }
    int settingsWrites() const { return settingsWrites_; }
    int settingsReads() const { return settingsReads_; }

    // Archive (feature reports 8 and 11).
    void setRecentRecords(std::vector<SimRecord> records) { recent_ = std::move(records); }
    void setFlashBlocks(std::vector<SimBlock> blocks) { flash_ = std::move(blocks); }
    int recentRequests() const { return recentRequests_; }
    int flashRequests() const { return flashRequests_; }

    // Firmware (feature report 9).
    const QByteArray& firmwareImage() const { return firmware_; }
    const QStringList& firmwareProblems() const { return firmwareProblems_; }
    int firmwareBlocks() const { return firmwareBlocks_; }
    bool firmwareComplete() const { return firmwareComplete_; }

    // Faults: the k-th request of a kind (counted from 0; firmware blocks within an image) fails with -1.
    void failRecentRecordAt(int k) { failRecentAt_ = k; }
    void failFlashBlockAt(int k) { failFlashAt_ = k; }
    void failFirmwareBlockAt(int k) { failFirmwareAt_ = k; }
    // The tracker vanishes (as if unplugged) at its n-th exchange from now, counted from 0.
    void vanishAtExchange(int n) { vanishAt_ = n; }

    // What the configurator sent, for tests: every feature report set, in order.
    struct Sent {
        uint8_t id;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Sent>& sent() const { return sent_; }
    void clearSent() { sent_.clear(); }
    int countSent(uint8_t id) const;
    uint32_t lastClock() const { return lastClock_; }
    int opens() const { return opens_; }
    int enumerations() const { return enumerations_; }
    // The time the feature reports took at the set pace, all of them so far (microseconds).
    qint64 pacedMicroseconds() const { return pacedUs_; }
    // How long a feature report of `length` bytes takes, without the jitter (microseconds).
    qint64 exchangeMicroseconds(size_t length) const;

  private:
    bool exchange();          // counts an exchange; false when the tracker is gone
    void pace(size_t length); // waits as long as the exchange of a real tracker takes
    void generateReports();
    void noticeInput();   // the input watch is told now
    void armInputWatch(); // after a read found nothing: told when the next report is due
    void receiveFirmware(const uint8_t* buffer, size_t length);
    qint64 elapsed() const { return clock_.elapsed(); }
    void announce(HotplugEvent::Action action);
    void updateLine();
    void touchSettings();
    QString settingsFile() const;
    void loadKeptSettings();
    void saveKeptSettings();

    SimOptions options_;
    QElapsedTimer clock_;
    SimHotplugWatcher watcher_;
    QTimer* lineTimer_ = nullptr;  // owned by watcher_
    QTimer* inputTimer_ = nullptr; // owned by watcher_
    InputListener inputListener_;
    QRandomGenerator random_{20260921};
    QRandomGenerator paceRandom_;
    qint64 pacedUs_ = 0;
    bool manualPlug_ = false;
    bool manualPlugged_ = false;
    bool open_ = false;
    std::vector<HidDeviceInfo> others_;
    std::deque<std::vector<uint8_t>> input_;
    std::vector<Sent> sent_;
    uint32_t lastClock_ = 0;
    qint64 clockSetAt_ = 0;
    int opens_ = 0;
    int enumerations_ = 0;
    LinkProblem openProblem_;
    int vanishAt_ = -1;
    bool vanished_ = false;

    // Own clock for the automatic reports.
    qint64 nextStatusAt_ = 0;
    qint64 nextTextAt_ = 0;
    int textStep_ = 0;
    double latitude_ = 55.751244, longitude_ = 37.618423;
    double course_ = 45.0;
    int batteryMv_ = 4050;

    // The line of units: lineNext_ units have been plugged in; the last of them is in while
    // linePlugged_ is set.
    std::vector<SimUnit> line_;
    int lineNext_ = 0;
    bool linePlugged_ = false;
    qint64 lineEventAt_ = 0;     // when the next unit goes in
    qint64 linePluggedAt_ = 0;   // when the unit in now went in
    qint64 lastSettingsAt_ = -1; // the plugged unit's last settings exchange (-1: none yet)
    int idleUnplugMs_ = 2000, nextAfterMs_ = 1000;
    std::string nodePath_ = TrackerPath;
    int32_t deviceId_ = 10234;
    int64_t imei_ = 0;
    QString settingsFolder_;

    std::array<uint8_t, reports::SettingsLength> settings_{};
    int settingsReplyLength_ = -1;
    int lastSettingsWriteLength_ = 0;
    int settingsWrites_ = 0;
    int settingsReads_ = 0;

    std::vector<SimRecord> recent_;
    std::vector<SimBlock> flash_;
    int recentCursor_ = 0, flashCursor_ = 0;
    int recentRequests_ = 0, flashRequests_ = 0;
    int failRecentAt_ = -1, failFlashAt_ = -1, failFirmwareAt_ = -1;

    QByteArray firmware_;
    QStringList firmwareProblems_;
    int firmwareBlocks_ = 0;
    bool firmwareComplete_ = false;
};
