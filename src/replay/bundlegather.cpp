// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/bundlegather.h"

#include "archive/archivedownload.h"
#include "device/diagnosis.h"
#include "device/eventlog.h"
#include "device/linkproblemtext.h"
#include "device/udevrule.h"
#include "settings/settingscommand.h"

#include <QCborArray>
#include <QDateTime>
#include <QSysInfo>
#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Builds a support bundle from a live link. gatherBundle attaches a capture to the tap, then runs
// the polling cycle, the settings read and the archive download over the link. What those steps
// return is not copied into the bundle: bundleFromExchanges sorts the captured exchanges into
// reports, settings and archive replies, so the capture has to be attached before the first of
// them. The system description, the request's own values and the doctor's findings are added last,
// once the capture is detached.
const BiText NotConnected{"Трекер не подключён.", "No tracker is connected."};
const BiText Lost{"Связь с трекером потеряна.", "The tracker was lost."};

// The doctor's findings for a tracker the link holds open: its node, the udev rule and the
// handshake the link made (the doctor's own would open the node a second time).
QCborMap findings(DeviceLink& link, HidTransport& door) {
    Diagnosis d;
    d.backend = door.backendName();
    for (const HidDeviceInfo& info : door.enumerate(reports::VendorId, reports::ProductId))
        if (info.vendorId == reports::VendorId && info.productId == reports::ProductId)
            d.devices.push_back({info, door.inspectNode(info.path)});
    d.rule = checkUdevRule(udevRuleFolders());
    d.handshakeTried = true;
    d.handshake = link.problem();

    QCborMap m;
    m[QLatin1String("backend")] = QString::fromStdString(d.backend);
    QCborArray devices;
    for (const DiagnosedDevice& device : d.devices) {
        QCborMap one;
        one[QLatin1String("path")] = QString::fromStdString(device.info.path);
        one[QLatin1String("bus")] = QString::fromStdString(device.info.bus);
        one[QLatin1String("exists")] = device.node.exists;
        one[QLatin1String("owner")] = QString::fromStdString(device.node.owner);
        one[QLatin1String("mode")] = QString::number(device.node.mode, 8);
        one[QLatin1String("opens")] = device.node.openError == 0;
        if (device.node.openError)
            one[QLatin1String("openError")] = QString::fromLocal8Bit(strerror(device.node.openError));
        devices.append(one);
    }
    m[QLatin1String("devices")] = devices;
    QCborMap rule;
    rule[QLatin1String("installedAt")] = QString::fromStdString(d.rule.installedAt);
    rule[QLatin1String("matches")] = d.rule.matches;
    rule[QLatin1String("problem")] = QString::fromStdString(d.rule.reason);
    m[QLatin1String("udevRule")] = rule;
    m[QLatin1String("handshake")] =
        d.usable() ? QStringLiteral("accepted") : linkProblemLine(d.handshake, Language::English);
    m[QLatin1String("usable")] = d.usable();
    return m;
}

// The last two decimal digits are the minor part, padded to two places: 1016 gives "10.16" and
// 1005 gives "10.05". Zero gives an empty string.
QString firmwareText(uint16_t version) {
    if (version == 0) return {};
    return QStringLiteral("%1.%2").arg(version / 100).arg(version % 100, 2, 10, QLatin1Char('0'));
}

// Stands in when the request carries no progress object, because the download is handed a
// reference and cannot be given null.
struct NoProgress : RunProgress {
    void begin() override {}
    void step(int, const QString&) override {}
    void end() override {}
};

// Detaches the capture whichever way the gathering ends.
struct Capturing {
    Capturing(TapTransport& tap, ExchangeSink& sink) : tap_(tap), sink_(sink) { tap_.addSink(&sink_); }
    ~Capturing() { tap_.removeSink(&sink_); }
    TapTransport& tap_;
    ExchangeSink& sink_;
};

} // namespace

QCborMap systemDescription(const std::string& backend) {
    QCborMap s;
    s[QLatin1String("name")] = QSysInfo::prettyProductName();
    s[QLatin1String("kernel")] = QSysInfo::kernelType() + ' ' + QSysInfo::kernelVersion();
    s[QLatin1String("cpu")] = QSysInfo::currentCpuArchitecture();
    s[QLatin1String("qt")] = QString::fromLatin1(qVersion());
    s[QLatin1String("hid")] = QString::fromStdString(backend);
    return s;
}

Bundle bundleFromExchanges(const std::vector<Exchange>& exchanges, const DeviceLink& link) {
    Bundle b;
    StringListLogSink lines;
    EventLog log(lines);
    qint64 first = -1;
    for (const Exchange& e : exchanges) {
        if (e.kind == Exchange::Kind::Input && e.result > 0) {
            // No more than a reader takes: a gathering of half a day keeps its first hours.
            if (b.reports.size() >= size_t(bundle::MaxReports)) continue;
            if (first < 0) first = e.ms;
            b.reports.push_back({e.ms - first, e.result, e.bytes});
            if (e.reportId == reports::Text)
                log.appendTextReport(reinterpret_cast<const uint8_t*>(e.bytes.constData()),
                                     int(e.bytes.size()));
        } else if (e.kind == Exchange::Kind::Get && e.result == -1) {
            // Kept where it came, so that a replay fails there and not on a request it cannot answer.
            std::optional<size_t> before;
            if (e.reportId == reports::Settings) before = b.settings.isEmpty() ? 0 : 1;
            if (e.reportId == reports::RecentRecord) before = b.recent.size();
            if (e.reportId == reports::FlashBlock) before = b.flash.size();
            const UnansweredRequest request{e.reportId, int(before.value_or(0))};
            if (before && b.unanswered.size() < size_t(bundle::MaxUnanswered) &&
                std::find(b.unanswered.begin(), b.unanswered.end(), request) == b.unanswered.end())
                b.unanswered.push_back(request);
        } else if (e.kind == Exchange::Kind::Get && e.result == int(e.bytes.size())) {
            if (e.reportId == reports::Settings && e.result == reports::SettingsLength)
                keepSettingsRecord(b, e.bytes);
            else if (e.reportId == reports::RecentRecord && e.result == reports::RecentRecordLength &&
                     b.recent.size() < size_t(reports::RecentRecordRequests))
                b.recent.push_back(e.bytes);
            else if (e.reportId == reports::FlashBlock && e.result == reports::FlashBlockLength &&
                     b.flash.size() < size_t(reports::FlashBlockCount))
                b.flash.push_back(e.bytes);
        }
    }
    b.log = lines.lines.mid(0, bundle::MaxLogLines);
    const TrackerConnection& c = link.connection();
    b.deviceId = c.identity.deviceId;
    b.imei = c.identity.imei;
    b.firmware = firmwareText(c.DeviceVersion);
    return b;
}

Result<Bundle> gatherBundle(DeviceLink& link, TapTransport& tap, const BundleRequest& request) {
    if (!link.connected()) return fail(NotConnected.text(request.language));
    ExchangeCapture capture;
    SettingsRecord record;
    bool settingsRead = false;
    {
        Capturing capturing(tap, capture);
        // A run stopped by the person says nothing more; a lost tracker says so.
        if (request.runCycle && !request.runCycle(request.seconds))
            return fail(link.connected() ? QString() : Lost.text(request.language));
        if (!link.connected()) return fail(Lost.text(request.language));
        settingsRead = readSettingsRecord(link, record);
        NoProgress silent;
        ArchiveTable table;
        // What the download read is kept even when it stops early: that is what support needs to see.
        // The record just read decides the SIM2 columns: the download does not read it again.
        const Sim2Columns sim2{settingsRead && sim2InUse(record.data()),
                               settingsRead ? Sim2From::Tracker : Sim2From::Unread,
                               {}};
        downloadArchive(link, sim2, request.progress ? *request.progress : silent, table, request.language);
    }
    Bundle b = bundleFromExchanges(capture.exchanges, link);
    // The record as read, not as the door kept it: whether the control password is set too.
    if (settingsRead)
        keepSettingsRecord(b, QByteArray(reinterpret_cast<const char*>(record.data()), SettingsRecord::Size));
    b.created = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    b.program = request.program;
    b.system = systemDescription(tap.backendName());
    b.seconds = request.seconds;
    b.diagnosis = findings(link, tap);
    return b;
}
