// SPDX-License-Identifier: GPL-3.0-or-later
// Recording, support bundle and replay: what a replayed tracker answers is what the live one did.
#include "app/window/mainunit.h"
#include "archive/archivedownload.h"
#include "archive/window/archivdlg.h"
#include "archive/window/archivemodel.h"
#include "device/cp1251.h"
#include "device/eventlog.h"
#include "device/statusreport.h"
#include "firmware/firmwareupload.h"
#include "io/filewrite.h"
#include "language/language.h"
#include "replay/bundlegather.h"
#include "replay/recording.h"
#include "replay/replayfile.h"
#include "settings/recordfields.h"
#include "settings/settingscommand.h"
#include "settings/window/settings.h"
#include "settings/window/writequestion.h"
#include "sim/simdata.h"
#include "window/imageview.h"

#include "cli/clirun.h"
#include "modal.h"
#include "testsupport.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// Put into the simulated tracker's settings so that the tests can search for it: as raw bytes in
// an encoded bundle and as hex digits in a recording.
const QByteArray Password = "secret77";

// Builds a fresh tracker on each call, with the same options, settings and archive. The caller
// owns it and normally moves it into a TapTransport, so a test that wants to inspect it afterwards
// must take a reference before the move.
std::unique_ptr<SimTracker> liveTracker() {
    SimOptions o;
    o.statusIntervalMs = 150; // a few reports of each kind in a short gathering
    o.textIntervalMs = 100;
    auto sim = std::make_unique<SimTracker>(o);
    sim->settings() = defaultSimSettings(Password);
    sim->setFlashBlocks(makeFlashArchive(6, 9));
    sim->setRecentRecords(makeRecentRecords(20, 5000));
    return sim;
}

// Ticks at most 100 times without sleeping, so a link that does not come up gives false instead of
// a hang. A link that is already connected is not ticked at all, so no report is consumed.
bool connectLink(DeviceLink& link) {
    for (int i = 0; i < 100 && !link.connected(); ++i)
        link.tick();
    return link.connected();
}

// Folds the decoded status fields into one string, so a single comparison covers them all and a
// mismatch prints the whole report. The language is fixed to English, so the result does not
// depend on what the window has loaded. No length is passed: `report` must point at a complete
// status report.
QString statusLine(const uint8_t* report) {
    const StatusView v = decodeStatus(parseStatusReport(report), Language::English);
    return QStringList{v.firmware,   v.battery,   v.temperature, v.deviceTime, v.sessionTime, v.serverId,
                       v.imei,       v.latitude,  v.longitude,   v.altitude,   v.speed,       v.course,
                       v.satellites, v.operator1, v.operator2,   v.gsmWord,    v.sendingWord, v.precisionWord}
        .join(QLatin1Char('|'));
}

// The status texts and log lines a link shows while it is ticked.
struct Shown {
    // The callback captures `this`, so a Shown has to stay where it was built and must not be
    // copied or moved while it listens.
    explicit Shown(DeviceLink& link)
        : listening(link.listen([this](const DeviceLink::News& news) { take(news); })) {}
    QStringList statuses;
    StringListLogSink lines;
    // Built on `lines`, which therefore has to be declared before it.
    EventLog log{lines};
    // Declared last on purpose: members are initialised in order of declaration, so `statuses`,
    // `lines` and `log` exist before the link can call take(), and on destruction this one goes
    // before them.
    DeviceLink::Listening listening;
    // Keeps two kinds of event and ignores the rest. A text report varies in size, so its length
    // goes along with the data; a status report is decoded from its start address alone.
    void take(const DeviceLink::News& news) {
        if (news.event == DeviceLink::TickEvent::StatusReport) statuses << statusLine(news.report.data());
        if (news.event == DeviceLink::TickEvent::TextReport)
            log.appendTextReport(news.report.data(), news.report.length);
    }
};

// An empty result means the read failed. The bytes are copied out because `record` ends with this
// function.
QByteArray settingsBytes(DeviceLink& link) {
    SettingsRecord record;
    if (!readSettingsRecord(link, record)) return {};
    return QByteArray(reinterpret_cast<const char*>(record.data()), SettingsRecord::Size);
}

// Every outcome but Done gives an empty array, so a partial download cannot pass for a complete
// one. Two failed downloads would compare equal, which is why callers check first that the live
// CSV is not empty.
QByteArray archiveCsvOf(DeviceLink& link) {
    RecordingProgress progress;
    ArchiveTable table;
    if (downloadArchive(link, false, progress, table, Language::English) != ArchiveOutcome::Done) return {};
    return archiveCsv(table, Language::English);
}

// On an empty or short record mid() returns fewer bytes, so comparing the result with
// PasswordWidth zero bytes fails for a settings read that failed, instead of passing as a blanked
// password.
QByteArray passwordField(const QByteArray& record) {
    return record.mid(field::ControlPassword, field::PasswordWidth);
}

// Reads the display text of each cell, row by row, without the headers. The result is plain
// strings, so it can outlive the dialog that owns the model.
QStringList tableTexts(const QAbstractItemModel* m) {
    QStringList rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->data(m->index(r, c)).toString();
        rows << cells.join(QLatin1Char(','));
    }
    return rows;
}

// Everything but the version is as a readable bundle has it, with an empty report list, so the
// version alone decides whether it is refused.
QByteArray bundleWithVersion(int version) {
    QCborMap m;
    m[QLatin1String("format")] = QLatin1String("trovik-bundle");
    m[QLatin1String("version")] = version;
    m[QLatin1String("reports")] = QCborArray();
    // The three leading bytes are the CBOR self-describe tag, 55799 (0xd9f7), encoded with a
    // two-byte argument. They mark the data as CBOR and are followed by the map itself.
    return QByteArray("\xd9\xd9\xf7") + QCborValue(m).toCbor();
}

// A bundle of the simulated tracker gathered for `seconds`, written as unit.trovik-bundle in `dir`.
QString gatheredBundle(const QTemporaryDir& dir, double seconds) {
    // The link works through the tap, so the tap is declared first and destroyed last.
    TapTransport tap(liveTracker());
    DeviceLink link(tap);
    if (!connectLink(link)) return {};
    BundleRequest request;
    request.seconds = seconds;
    request.program = QStringLiteral("test");
    // gatherBundle calls this to let time pass. Ticks follow each other without a pause while
    // events arrive and sleep 2 ms when there is none, so waiting reports are taken promptly
    // without spinning the processor.
    request.runCycle = [&](double s) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < s * 1000)
            if (link.tick() == DeviceLink::TickEvent::None) QThread::msleep(2);
        return true;
    };
    const Result<Bundle> b = gatherBundle(link, tap, request);
    const QString path = dir.filePath(QStringLiteral("unit.trovik-bundle"));
    // `b` is tested before it is dereferenced. A failed gathering and a failed write both end in
    // an empty path, so callers check isEmpty() before they go on.
    return b && writeWholeFile(path, encodeBundle(*b), Language::English).ok() ? path : QString();
}

// The main window on a replayed tracker behind the tap the program puts every door behind,
// ticked by hand, both languages at hand.
struct ReplayWindow {
    // Owns the replay, and the window holds a reference to it, so it must be declared before `w`:
    // members are destroyed in reverse order, and the window has to go first.
    std::unique_ptr<TapTransport> tap;
    ReplayTransport* replay = nullptr;
    std::unique_ptr<TMainForm> w;
    // When the file cannot be opened, the constructor returns early and `w` stays null. That is
    // why the tests check `r.w` before they ask it for its link.
    explicit ReplayWindow(const QString& path) {
        installLanguageSupport();
        loadLanguage(Language::Russian);
        auto opened = openReplay(path, Language::English);
        if (!opened) return;
        // Fetched before the move below, which leaves `opened` with an empty pointer. The object
        // itself does not move, so this pointer stays valid for as long as `tap` lives.
        replay = opened->get();
        tap = std::make_unique<TapTransport>(std::move(*opened));
        w = std::make_unique<TMainForm>(*tap);
        w->setLanguageLoader([](Language l) { return loadLanguage(l); });
        // With the timer stopped, ticks come from explicit Timer1Timer() calls, so a test decides
        // how far the replay has got when it looks at the window.
        w->Timer1->stop();
        for (int i = 0; i < 20 && !w->link().connected(); ++i)
            w->Timer1Timer();
    }
    // Ticks until the window has shown a status report, or the replay has played `all` of its reports.
    void play(bool all) {
        QElapsedTimer clock;
        clock.start();
        // Gives up after five seconds without reporting it, so a test that relies on the end of
        // the replay must check ended() itself. With `all` false, a non-zero DeviceVersion is the
        // sign that a status report has reached the window.
        while (clock.elapsed() < 5000 &&
               !(all ? replay->ended() : w->link().connection().DeviceVersion != 0)) {
            w->Timer1Timer();
            QThread::msleep(2);
        }
    }
    // Text that ends in a line break would split into a last empty part, hence SkipEmptyParts.
    // last() requires a non-empty list, so the log must hold at least one line when this is
    // called.
    QString lastLogLine() const {
        return w->logText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).last();
    }
};

} // namespace

// Qt Test runs each private slot as a test. A slot named after a test with `_data` added is not a
// test itself: it fills the table whose rows the test then runs through, one call for each row,
// reading the columns by name with QFETCH.
class TestReplay : public QObject {
    Q_OBJECT
  private slots:
    // A bundle of the simulated tracker, replayed, gives what the live tracker gave: the same
    // status texts and log lines, the settings bytes (password aside) and the archive CSV.
    void bundleReplaysTheLiveTracker() {
        auto owned = liveTracker();
        // Taken before the tracker moves into the tap, which keeps it alive to the end of the
        // test, where its count of settings writes is checked.
        SimTracker& sim = *owned;
        TapTransport tap(std::move(owned));
        DeviceLink live(tap);
        QVERIFY(connectLink(live));
        // Attached after connecting and before gathering, so it sees the reports that go into the
        // bundle. The replay's listener is attached at the same stage; otherwise the two lists
        // would not start at the same report.
        Shown liveShown(live);
        BundleRequest request;
        // At one status report every 150 ms and one text report every 100 ms, 0.6 s has room for
        // about four and six. The checks below ask for three of each, which leaves a margin for a
        // slow machine.
        request.seconds = 0.6;
        request.program = QStringLiteral("test");
        request.runCycle = [&](double s) {
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < s * 1000) {
                const DeviceLink::TickEvent e = live.tick();
                if (e == DeviceLink::TickEvent::None) QThread::msleep(2);
            }
            return true;
        };
        const Result<Bundle> gathered = gatherBundle(live, tap, request);
        QVERIFY2(gathered.ok(), qPrintable(gathered.reason()));
        QVERIFY(liveShown.statuses.size() >= 3);
        QVERIFY(liveShown.lines.lines.size() >= 3);
        QCOMPARE(gathered->log, liveShown.lines.lines);
        QCOMPARE(gathered->recent.size(), size_t(reports::RecentRecordRequests));
        const QByteArray liveSettings = settingsBytes(live);
        const QByteArray liveCsv = archiveCsvOf(live);
        // Without this check two failed downloads, both empty, would pass as equal in the CSV
        // comparison further down.
        QVERIFY(!liveCsv.isEmpty());
        // Shows that the live record really carries the password; otherwise its absence from the
        // bundle would prove nothing.
        QCOMPARE(passwordField(liveSettings).left(Password.size()), Password);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("unit.trovik-bundle"));
        const QByteArray encoded = encodeBundle(*gathered);
        QVERIFY(!encoded.contains(Password));
        QVERIFY(writeWholeFile(path, encoded, Language::English).ok());

        auto opened = openReplay(path, Language::English);
        QVERIFY2(opened.ok(), qPrintable(opened.reason()));
        // A reference into `opened`, which owns the transport and so must outlive both this name
        // and the link below.
        ReplayTransport& replay = **opened;
        DeviceLink replayed(replay);
        QVERIFY(connectLink(replayed));
        Shown replayShown(replayed);
        QElapsedTimer clock;
        clock.start();
        // The replay spaces its reports in time, so ticks without an event are expected and sleep.
        // If five seconds pass first, the loop simply ends and the comparisons below fail on the
        // missing reports.
        while (replay.inputsLeft() > 0 && clock.elapsed() < 5000) {
            const DeviceLink::TickEvent e = replayed.tick();
            if (e == DeviceLink::TickEvent::None) QThread::msleep(2);
        }
        QCOMPARE(replayShown.statuses, liveShown.statuses);
        QCOMPARE(replayShown.lines.lines, liveShown.lines.lines);
        const QByteArray replayedSettings = settingsBytes(replayed);
        QCOMPARE(replayedSettings.size(), liveSettings.size());
        // The full width of the field is compared, so no tail of the password may be left and no
        // length shows through.
        QCOMPARE(passwordField(replayedSettings), QByteArray(field::PasswordWidth, '\0'));
        // Every other byte as the live tracker's, but for the APN passwords and PINs, blank too.
        QByteArray expected = liveSettings;
        for (const RecordField& f : record::secretFields())
            expected.replace(f.offset, f.width, QByteArray(f.width, '\0'));
        QCOMPARE(replayedSettings, expected);
        QCOMPARE(archiveCsvOf(replayed), liveCsv);
        QCOMPARE(archiveCsvOf(replayed), liveCsv); // a second download reads the same

        // A write is taken, kept and not applied.
        SettingsRecord changed;
        changed.replace(reinterpret_cast<const uint8_t*>(replayedSettings.constData()), SettingsRecord::Size);
        // XOR with 0xFF flips all eight bits, so the byte differs from the old one whatever that
        // was: 0x00 becomes 0xFF, 0x41 becomes 0xBE. A replay that did apply the write would then
        // fail the read-back comparison below.
        changed.data()[100] ^= 0xFF;
        QVERIFY(writeSettingsRecord(replayed, changed, 1016).ok());
        // The same offset, 100, is used in the sent bytes and in the record, so a settings report
        // goes out with nothing put in front of the record.
        QCOMPARE(replay.sent().back().at(100), char(changed.data()[100]));
        QCOMPARE(settingsBytes(replayed), replayedSettings);
        // The live tracker is still there behind its own tap; the write to the replay must not
        // have reached it.
        QCOMPARE(sim.settingsWrites(), 0);
    }

    // The recording blanks the password both ways, and what the tracker is sent keeps it.
    void recordingBlanksThePasswordOnly() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("session.trec"));
        auto owned = liveTracker();
        SimTracker& sim = *owned;
        TapTransport tap(std::move(owned));
        RecordingFile file;
        QVERIFY(file.open(path, QStringLiteral("test"), Language::English).ok());
        // Attached before the link exists, so the recording also has the exchanges of the
        // connection itself.
        tap.addSink(&file);
        DeviceLink link(tap);
        QVERIFY(connectLink(link));
        SettingsRecord record;
        QVERIFY(readSettingsRecord(link, record));
        // Writes back exactly what was read, so the recording gets one settings exchange in each
        // direction, both of which carry the password on the wire.
        QVERIFY(writeSettingsRecord(link, record, 1016).ok());
        QCOMPARE(
            QByteArray(reinterpret_cast<const char*>(sim.sent().back().bytes.data()) + field::ControlPassword,
                       Password.size()),
            Password);
        // The path is read back below while `file` still exists, so the lines have to be on disk
        // by then without waiting for its destructor.
        tap.removeSink(&file);

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // Bytes stand in the recording as hex digits, so a search for the raw password would find
        // nothing even if it had been written.
        QVERIFY(!text.contains(Password.toHex()));
        const auto exchanges = parseRecording(text, Language::English);
        QVERIFY2(exchanges.ok(), qPrintable(exchanges.reason()));
        int settings = 0;
        for (const Exchange& e : *exchanges)
            if (e.reportId == reports::Settings) {
                ++settings;
                QCOMPARE(e.bytes.mid(field::ControlPassword, field::PasswordWidth),
                         QByteArray(field::PasswordWidth, '\0'));
            }
        // One settings read and one settings write. The count also keeps the loop above from
        // passing merely because it met no settings exchange.
        QCOMPARE(settings, 2);
        // A recording cut in the middle of its last line still plays up to the line before.
        const auto cut = parseRecording(text.chopped(3), Language::English);
        // The cut takes the last line's ending, which is what sets it apart from the row
        // "recording bad line" below: there the faulty line is finished with a line break, and the
        // whole file is refused.
        QVERIFY(cut.ok());
        QCOMPARE(cut->size(), exchanges->size() - 1);
    }

    // A recording of a scripted run of the window replays to the same archive table.
    void windowRecordingReplaysToTheSameTable() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("window.trec"));
        // Runs the same steps against whichever transport it is given, with a new window each
        // time, so the recorded run and the replayed one differ in the transport alone.
        const auto runWindow = [](HidTransport& door) {
            TMainForm w(door);
            w.Timer1->stop();
            for (int i = 0; i < 20 && !w.link().connected(); ++i)
                w.Timer1Timer();
            QStringList table;
            ModalScript script;
            // Registered before the click because the dialog is modal: Button6Click() returns
            // after it closes. The step copies the table while the dialog still exists, then
            // accepts it so that the click can return.
            script.then("TArchive", [&](QWidget* d) {
                auto* a = static_cast<TArchive*>(d);
                table = tableTexts(a->model());
                a->accept();
            });
            w.Button6Click();
            return table;
        };
        QStringList live;
        {
            auto sim = liveTracker();
            // Turns off the reports the tracker sends by itself, so the recording is made up of
            // what the window's own requests bring.
            sim->setAutoReports(false);
            TapTransport tap(std::move(sim));
            RecordingFile file;
            QVERIFY(file.open(path, QStringLiteral("test"), Language::English).ok());
            tap.addSink(&file);
            // The window is gone when runWindow returns, and the recording, tap and tracker end
            // with this block, before the file is opened for replay.
            live = runWindow(tap);
        }
        // Rules out that two empty tables are compared and found equal.
        QVERIFY(live.size() > 20);
        auto replay = openReplay(path, Language::English);
        QVERIFY2(replay.ok(), qPrintable(replay.reason()));
        QCOMPARE(runWindow(**replay), live);
    }

    // "Save support bundle…" in the main window's context menu writes the same kind of bundle and
    // says what it holds.
    void windowSavesABundle() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("unit.trovik-bundle"));
        TapTransport tap(liveTracker());
        TMainForm w(tap);
        w.Timer1->stop();
        for (int i = 0; i < 20 && !w.link().connected(); ++i)
            w.Timer1Timer();
        // Unlike in ReplayWindow the timer is started again, so from here on the window ticks by
        // itself whenever an event loop runs, as in the wait for exposure below.
        w.Timer1->start();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const auto menuEntries = [&] {
            QStringList entries;
            // Queued before the menu opens, because sendEvent() below does not return until the
            // menu has closed. The timer fires inside the menu's own event loop, reads the entries
            // and closes it. With no popup active the list stays empty and the comparison fails.
            QTimer::singleShot(0, this, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu) return;
                for (QAction* a : menu->actions())
                    if (!a->isSeparator()) entries << a->text();
                menu->close();
            });
            QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    w.sLabel3->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(w.sLabel3, &right);
            return entries;
        };
        // The report is there (greyed until connected); the bundle not while there is nothing to gather from.
        QCOMPARE(menuEntries(), (QStringList{QStringLiteral("Отчёт…"), QStringLiteral("О программе")}));
        // The tap given here is the one the window already talks through, so what it gathers is
        // the window's own traffic. This call is what makes the bundle entry appear.
        w.useSupportTap(&tap);
        w.setBundleSeconds(0.3);
        QCOMPARE(menuEntries(),
                 (QStringList{QStringLiteral("Отчёт…"), QStringLiteral("Сохранить пакет поддержки…"),
                              QStringLiteral("О программе")}));
        QString said;
        ModalScript script;
        // The steps stand in the order the dialogs come: the file dialog is answered with `path`,
        // then the message's text is stored in `said`. They must be set up before the action is
        // triggered, and done() below fails if one of the dialogs did not appear.
        script.file(path).message(&said);
        w.saveBundleAction->trigger();
        QVERIFY(script.done());
        QVERIFY2(said.contains(QStringLiteral("505")), qPrintable(said));
        QFile f(path);
#ifndef _WIN32 // Windows: no ACL of its own, the file is in the user's own profile
        // Masks out everything but the read bits of group and others, which must both be clear:
        // mode 0600 passes, 0640 and 0604 fail.
        QCOMPARE(f.permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions()); // its owner's alone
#endif
        QVERIFY(f.open(QIODevice::ReadOnly));
        const auto b = decodeBundle(f.readAll(), Language::English);
        QVERIFY2(b.ok(), qPrintable(b.reason()));
        QCOMPARE(b->recent.size(), size_t(reports::RecentRecordRequests));
        QVERIFY(!b->reports.empty());
        QCOMPARE(passwordField(b->settings), QByteArray(field::PasswordWidth, '\0'));
    }

    // Files that are not whole, valid and of a known version are refused, saying why.
    void badFilesAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // A small bundle with one report and one flash block, encoded once; the truncated and the
        // corrupt row are made from it, so the damage is the one thing wrong with them.
        Bundle b;
        b.reports.push_back({0, 64, QByteArray(64, '\x02')});
        b.flash.push_back(QByteArray(1025, '\x0b'));
        const QByteArray whole = encodeBundle(b);
        QTest::newRow("empty") << QByteArray()
                               << QStringLiteral("neither a Trovik recording nor a support bundle");
        QTest::newRow("other file") << QByteArray("PK\x03\x04 zip")
                                    << QStringLiteral("neither a Trovik recording");
        QTest::newRow("bundle truncated")
            << whole.left(whole.size() / 2) << QStringLiteral("cut short or corrupt");
        QByteArray corrupt = whole;
        // The first three bytes, as many as the prefix in bundleWithVersion has, stay as they are.
        // 0xff is CBOR's break code, which cannot begin a data item.
        corrupt[3] = char(0xff);
        QTest::newRow("bundle corrupt") << corrupt << QStringLiteral("support bundle");
        QTest::newRow("bundle newer")
            << bundleWithVersion(2) << QStringLiteral("made by a newer Trovik (format 2");
        // The line after the header is well formed, with one byte announced and one given, so the
        // version is the one reason left for refusing the file.
        QTest::newRow("recording newer") << QByteArray("trovik-recording 7\n1 in 2 1 02\n")
                                         << QStringLiteral("made by a newer Trovik (format 7");
        QTest::newRow("recording bad line") << QByteArray("trovik-recording 1\n5 in 2 3 0201\n")
                                            << QStringLiteral("line 2: the byte count differs");
        // "zz" is also too short for the two bytes announced, so the check for hex digits has to
        // come before the check of the count for this message to appear.
        QTest::newRow("recording bad hex") << QByteArray("trovik-recording 1\n5 get 10 2 zz\n")
                                           << QStringLiteral("line 2: the bytes are not hexadecimal");
    }
    void badFilesAreRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad"));
        QVERIFY(writeWholeFile(path, bytes, Language::English).ok());
        const auto opened = openReplay(path, Language::English);
        QVERIFY(!opened.ok());
        // The rows hold a fragment of the message, not the whole of it. The path is checked
        // separately, since the user has to learn which file was refused.
        QVERIFY2(opened.reason().contains(reason), qPrintable(opened.reason()));
        QVERIFY(opened.reason().contains(path));
    }

    void hugeFileIsRefusedUnread() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One byte over the limit, the smallest size that must be refused. A file of zeros would
        // be turned down by its content as well, so the check of the wording below is what shows
        // that the size was the reason.
        QVERIFY(f.resize(MaxReplayFileBytes + 1)); // sparse: no time or disk spent
        f.close();
        const auto opened = openReplay(path, Language::English);
        QVERIFY(!opened.ok());
        QVERIFY2(opened.reason().contains(QStringLiteral("larger than")), qPrintable(opened.reason()));
    }

    // A bundle gathered while the tracker failed replays to the same failure, with the same
    // message and exit code as the live download, wherever the tracker stopped answering.
    void failingBundleFailsAsTheLiveTracker_data() {
        // The switch and its number, as the command line takes them. The test also uses the two
        // words separately: the first selects the expected outcome, the second is the expected
        // block number.
        QTest::addColumn<QStringList>("fault");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("unanswered"); // as the bundle's summary names it
        QTest::newRow("recent record 50") << QStringList{"--sim-fail-record", "50"} << "en"
                                          << "recent record 50";
        QTest::newRow("recent record 50, Russian") << QStringList{"--sim-fail-record", "50"} << "ru"
                                                   << "недавняя запись 50";
        // The very first record fails, so the bundle has no recent record at all and must still
        // remember which request went unanswered.
        QTest::newRow("recent record 0") << QStringList{"--sim-fail-record", "0"} << "en"
                                         << "recent record 0";
        QTest::newRow("flash block 3") << QStringList{"--sim-fail-block", "3"} << "en"
                                       << "flash block 3";
    }
    void failingBundleFailsAsTheLiveTracker() {
        QFETCH(QStringList, fault);
        QFETCH(QString, lang);
        QFETCH(QString, unanswered);
        QTemporaryDir dir;
        const QString bundle = dir.filePath(QStringLiteral("unit.trovik-bundle"));
        // Shared by the gathering and the live download, so both meet the same simulated tracker
        // with the same fault.
        const QStringList sim =
            QStringList{"--lang", lang, "--simulate", "--sim-appear-after", "0", "--sim-blocks", "8"} + fault;
        const CliOutput gathered = cli(sim + QStringList{"bundle", "-o", bundle, "--seconds", "0.2"});
        // An unanswered request does not make the gathering fail: it ends with 0 and names the
        // request in its summary.
        QCOMPARE(gathered.code, 0);
        QVERIFY2(gathered.out.contains(unanswered.toUtf8()), gathered.out.constData());
        const CliOutput live =
            cli(sim + QStringList{"--no-history", "archive", "-o", dir.filePath("live.csv")});
        const CliOutput replayed =
            cli({"--lang", lang, "--replay", bundle, "archive", "-o", dir.filePath("replayed.csv")});
        // The live code is pinned to a number first, so that the comparison below cannot pass with
        // both runs failing in some other way.
        QCOMPARE(live.code, 5);
        QCOMPARE(replayed.code, live.code);
        // The two runs write to different files, live.csv and replayed.csv, so the texts can match
        // only if the message leaves the output path out.
        QCOMPARE(replayed.err, live.err);

        // Every download of the replay fails there, not only the first.
        auto opened = openReplay(bundle, Language::English);
        QVERIFY2(opened.ok(), qPrintable(opened.reason()));
        DeviceLink link(**opened);
        QVERIFY(connectLink(link));
        // The second round sends the same requests again over the same link, and the recorded
        // failure has to come at the same place.
        for (int round = 0; round < 2; ++round) {
            RecordingProgress progress;
            ArchiveTable table;
            const ArchiveOutcome outcome = downloadArchive(link, false, progress, table, Language::English);
            QCOMPARE(outcome, fault[0] == "--sim-fail-block" ? ArchiveOutcome::BlockFailed
                                                             : ArchiveOutcome::RecentFailed);
            if (outcome == ArchiveOutcome::BlockFailed) QCOMPARE(table.failedBlock, fault[1].toInt());
        }
    }

    // The request left unanswered survives the file, and a bundle of a replay keeps it again.
    void unansweredRequestsRoundTrip() {
        Bundle b;
        // Fifty records have the numbers 0 to 49, so the first one without an answer is 50, which
        // is the number given for it on the next line.
        b.recent.assign(50, QByteArray(reports::RecentRecordLength, '\x08'));
        b.unanswered = {{reports::Settings, 0}, {reports::RecentRecord, 50}};
        const auto decoded = decodeBundle(encodeBundle(b), Language::English);
        QVERIFY2(decoded.ok(), qPrintable(decoded.reason()));
        QCOMPARE(decoded->unanswered, b.unanswered);
        const ReplayScript script = bundleScript(*decoded);
        // The second number of an unanswered request counts the answers that came before it.
        // Settings had 0, so its script is the failure alone, with result -1; recent records had
        // 50, so there are 50 answers and then the failure, 51 replies.
        QCOMPARE(script.replies.at(reports::Settings).size(), size_t(1));
        QCOMPARE(script.replies.at(reports::Settings)[0].result, -1);
        QCOMPARE(script.replies.at(reports::RecentRecord).size(), size_t(51));
        QCOMPARE(script.replies.at(reports::RecentRecord).back().result, -1);

        QCborMap bad;
        bad[QLatin1String("format")] = QLatin1String("trovik-bundle");
        bad[QLatin1String("version")] = 1;
        bad[QLatin1String("reports")] = QCborArray();
        QCborMap one;
        // A HID report number is one byte, so 300 cannot be one. The rest of the map has the form
        // of a readable bundle of version 1, so the refusal has to come from this entry.
        one[QLatin1String("report")] = 300;
        one[QLatin1String("after")] = 0;
        bad[QLatin1String("unanswered")] = QCborArray{one};
        const auto refused =
            decodeBundle(QByteArray("\xd9\xd9\xf7") + QCborValue(bad).toCbor(), Language::English);
        QVERIFY(!refused.ok());
        QVERIFY2(refused.reason().contains("unanswered requests"), qPrintable(refused.reason()));
    }

    // The window says it shows a replay, in its caption, the plug's name and its title, in both
    // languages, and says so again when the replay has played its last report.
    void windowSaysItIsAReplay() {
        QTemporaryDir dir;
        const QString path = gatheredBundle(dir, 0.4);
        QVERIFY(!path.isEmpty());
        ReplayWindow r(path);
        QVERIFY(r.w && r.w->link().connected());
        TMainForm& w = *r.w;
        QCOMPARE(w.sLabel10->text(), QStringLiteral("Воспроизведение: unit.trovik-bundle"));
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("Конфигуратор Norvel v160921 — воспроизведение unit.trovik-bundle"));
        QCOMPARE(w.sImage3->accessibleName(), QStringLiteral("USB: Воспроизведение: unit.trovik-bundle"));
        // Switches the window to the other language. ReplayWindow starts it in Russian, so the
        // texts are checked in Russian first, then in English.
        w.sImage8Click();
        QCOMPARE(w.sLabel10->text(), QStringLiteral("Replay: unit.trovik-bundle"));
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("Norvel configurator v160921 — replay of unit.trovik-bundle"));

        r.play(true);
        // play() also returns when its five seconds are up, so the end has to be confirmed before
        // the texts about it are checked.
        QVERIFY(r.replay->ended());
        QCOMPARE(w.sLabel10->text(), QStringLiteral("Replay: end of the recording (unit.trovik-bundle)"));
        QCOMPARE(EventLog::noteText(r.lastLogLine()),
                 QStringLiteral("Replay: end of the recording; nothing more will come from the tracker."));
        // Counts line breaks in the log, so a further tick after the end that adds any line, even
        // the same note again, is noticed.
        const int lines = w.logText().count(QStringLiteral("\r\n"));
        w.Timer1Timer();
        QCOMPARE(w.logText().count(QStringLiteral("\r\n")), lines); // said once
        // The caption must be made anew in the other language for the ended state too, not only
        // while reports are still coming.
        w.sImage8Click();
        QCOMPARE(w.sLabel10->text(),
                 QStringLiteral("Воспроизведение: запись кончилась (unit.trovik-bundle)"));
        loadLanguage(Language::Russian);
    }

    // A write to a replay, edited or not, says it went to the replay and reached no tracker; the
    // window neither claims a checked write nor that the tracker holds something else.
    void windowWriteToAReplaySaysSo_data() {
        QTest::addColumn<bool>("edited");
        QTest::newRow("edited") << true;
        QTest::newRow("unchanged") << false;
    }
    void windowWriteToAReplaySaysSo() {
        QFETCH(bool, edited);
        QTemporaryDir dir;
        const QString path = gatheredBundle(dir, 0.4);
        QVERIFY(!path.isEmpty());
        ReplayWindow r(path);
        QVERIFY(r.w && r.w->link().connected());
        // One status report is enough here; the window gets it before the settings button is
        // pressed.
        r.play(false);
        QString said;
        bool stayed = false;
        ModalScript script;
        script
            .then("TSettingsForm",
                  [edited](QWidget* d) {
                      auto* f = static_cast<TSettingsForm*>(d);
                      if (edited) f->edit("sEdit4")->setText("new.host.example");
                      // The click leads to further dialogs, which later steps have to answer, so
                      // it is put off until this step has returned.
                      ModalScript::clickLater(f->Button1);
                  })
            .then("TWriteQuestion", [](QWidget* d) { static_cast<TWriteQuestion*>(d)->sButton1->click(); })
            .message(&said)
            .then("TSettingsForm", [&stayed](QWidget* d) {
                // This step runs only if the settings form is in front again after the message, so
                // setting the flag proves that the form did not close.
                stayed = true;
                // Queued for the same reason as the click above: with edits pending, closing opens
                // a question, and the next step can answer it once this one has returned.
                QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
            });
        // No tracker holds the edits: closing asks before it loses them.
        if (edited)
            script.then("QMessageBox", [](QWidget* d) {
                d->findChild<QPushButton*>(QStringLiteral("discardButton"))->click();
            });
        // Runs the whole chain of dialogs before it returns, so all the steps, with the extra one
        // for the edited row, must be registered by now.
        r.w->Button2Click();
        QVERIFY(script.done());
        QVERIFY2(said.startsWith(
                     QStringLiteral("Настройки приняло воспроизведение unit.trovik-bundle, до трекера они "
                                    "не дошли")),
                 qPrintable(said));
        QVERIFY(!said.contains(QStringLiteral("хранит другое")));
        QVERIFY(stayed); // the edits stay, to be saved to a file
        // The first byte sent is the report number, so the last thing the replay was given is a
        // settings write: the message describes a write that did take place.
        QCOMPARE(r.replay->sent().back().at(0), char(reports::Settings));
    }

    // Firmware written to a replay in the window says no tracker got it.
    void windowFirmwareToAReplaySaysSo() {
        QTemporaryDir dir;
        const QString path = gatheredBundle(dir, 0.4);
        QVERIFY(!path.isEmpty());
        const QString rom = dir.filePath(QStringLiteral("new.rom"));
        // Exactly three blocks, the number the message below has to give.
        QVERIFY(
            writeWholeFile(rom, QByteArray(3 * reports::FirmwareBlockSize, '\x5a'), Language::English).ok());
        ReplayWindow r(path);
        QVERIFY(r.w && r.w->link().connected());
        QString said;
        ModalScript script;
        // The order of the dialogs: choose the file, confirm the question, then the closing
        // message, whose text is kept.
        script.file(rom).acceptQuestion().message(&said);
        r.w->sButton3Click();
        QVERIFY(script.done());
        QCOMPARE(said,
                 QStringLiteral("Блоков принято воспроизведением unit.trovik-bundle: 3; до трекера ничего не "
                                "дошло."));
    }

    // status says where its reports come from, and ends when the replay has nothing more.
    void statusOfAReplaySaysSo() {
        QTemporaryDir dir;
        const QString bundle = gatheredBundle(dir, 0.5);
        QVERIFY(!bundle.isEmpty());
        CliOutput r = cli({"--lang", "en", "--replay", bundle, "status"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.startsWith("Replay: unit.trovik-bundle\nFirmware: 10.16\n"), r.out.constData());
        r = cli({"--lang", "ru", "--replay", bundle, "status"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.startsWith("Воспроизведение: unit.trovik-bundle\n"), r.out.constData());
        r = cli({"--lang", "en", "--replay", bundle, "status", "--json"});
        QCOMPARE(r.code, 0);
        // The output is read by lines and the first one must be a complete JSON object. The replay
        // is given by its file name, without the directory.
        QCOMPARE(QJsonDocument::fromJson(r.out.split('\n').first()).object()["replay"].toString(),
                 QStringLiteral("unit.trovik-bundle"));
        // More reports than it holds: each one it has, then the end of the recording, and not 0.
        r = cli({"--lang", "en", "--replay", bundle, "status", "--count", "1000"});
        QCOMPARE(r.code, 5);
        // Half a second at one report every 150 ms has room for about three, far fewer than the
        // 1000 asked for. Two are required, so that a late report does not fail the test.
        QVERIFY(r.out.count("Firmware: 10.16\n") >= 2);
        QVERIFY2(r.err.contains("Replay: end of the recording"), r.err.constData());
    }

    // status on a replay without a status report ends at --wait, or at the end of the recording,
    // whichever comes first; it never waits for ever.
    void statusOnAReplayHonoursWait_data() {
        QTest::addColumn<QByteArray>("recording");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QByteArray>("said");
        // A text report now and one ten minutes later.
        const QByteArray silent = "trovik-recording 1\n0 in 1 3 014142\n600000 in 1 3 014142\n";
        QTest::newRow("silent for ten minutes")
            << silent << "en" << QByteArray("Replay: no status report in 0.5 s (--wait).");
        QTest::newRow("silent, Russian")
            << silent << "ru" << QByteArray("Воспроизведение: отчёта о состоянии нет 0.5 с");
        // A header without exchanges is a valid recording that is over at once, so the command
        // ends with the message about the end, not the one about --wait.
        QTest::newRow("nothing at all") << QByteArray("trovik-recording 1\n") << "en"
                                        << QByteArray("Replay: end of the recording; nothing more will come");
    }
    void statusOnAReplayHonoursWait() {
        QFETCH(QByteArray, recording);
        QFETCH(QString, lang);
        QFETCH(QByteArray, said);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("texts.trec"));
        QVERIFY(writeWholeFile(path, recording, Language::English).ok());
        const CliOutput r = cli({"--lang", lang, "--replay", path, "--wait", "0.5", "status"});
        QCOMPARE(r.code, 5);
        QVERIFY2(r.err.contains(said), r.err.constData());
        // The explanation goes to the error stream; a script that reads the output must not take
        // it for a status report.
        QVERIFY(r.out.isEmpty());
    }

    // A firmware or settings write to a replay says it reached no tracker and does not exit 0.
    void cliWriteToAReplayReachesNoTracker_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("firmware") << QStringList{"firmware", "new.rom"} << "en"
                                  << QByteArray(
                                         "20 blocks taken by the replay of unit.trovik-bundle; nothing "
                                         "reached a tracker.");
        QTest::newRow("firmware, Russian")
            << QStringList{"firmware", "new.rom"} << "ru"
            << QByteArray("Блоков принято воспроизведением unit.trovik-bundle: 20; "
                          "до трекера ничего не дошло.");
        QTest::newRow("settings write")
            << QStringList{"settings", "write", "unit.tcfg"} << "en"
            << QByteArray("The settings went to the replay of unit.trovik-bundle, not "
                          "to a tracker");
    }
    void cliWriteToAReplayReachesNoTracker() {
        QFETCH(QStringList, command);
        QFETCH(QString, lang);
        QFETCH(QByteArray, said);
        QTemporaryDir dir;
        const QString bundle = gatheredBundle(dir, 0.3);
        QVERIFY(!bundle.isEmpty());
        // Twenty blocks, the number the firmware rows expect in the message.
        QVERIFY(writeWholeFile(dir.filePath("new.rom"), QByteArray(20 * reports::FirmwareBlockSize, '\x5a'),
                               Language::English)
                    .ok());
        // Makes the settings file for the row that writes settings, by reading it from the same
        // replay. The other rows do not use it.
        QCOMPARE(cli({"--replay", bundle, "settings", "read", "-o", dir.filePath("unit.tcfg")}).code, 0);
        for (QString& word : command)
            if (word.contains('.')) word = dir.filePath(word);
        const CliOutput r = cli(QStringList{"--lang", lang, "--replay", bundle} + command);
        QCOMPARE(r.code, 5);
        QVERIFY2(r.err.contains(said), r.err.constData());
        // The wording of a real write must not appear beside the message that nothing reached a
        // tracker.
        QVERIFY(!r.err.contains("blocks written") && !r.err.contains("read-back"));
    }

    // Both ways through the command-line tool: a bundle and a recording of the simulated tracker
    // replay to the same archive CSV as the simulated tracker itself.
    void cliBundleAndRecordingReplay() {
        QTemporaryDir dir;
        // Hides the shared cli() helper within this test and starts the built program as a process
        // of its own, so its real exit code and output are what is checked. A non-zero code also
        // prints a warning, which is expected for the last two calls.
        const auto cli = [&](QStringList args, QByteArray* output = nullptr) {
            QProcess p;
            p.setProcessChannelMode(QProcess::SeparateChannels);
            p.start(QStringLiteral(TROVIK_CLI), QStringList{"--lang", "en"} + args);
            p.waitForFinished(30000);
            if (output) *output = p.readAllStandardOutput();
            if (p.exitCode() != 0) qWarning() << args << p.readAllStandardError();
            return p.exitCode();
        };
        const QStringList sim{"--simulate", "--sim-appear-after", "0", "--sim-blocks", "8"};
        const QString bundle = dir.filePath(QStringLiteral("unit.trovik-bundle"));
        const QString recording = dir.filePath(QStringLiteral("archive.trec"));
        QByteArray said;
        QCOMPARE(cli(sim + QStringList{"bundle", "-o", bundle, "--seconds", "0.3"}, &said), 0);
        QVERIFY2(said.contains("without the control password") && said.contains("119 recent records"),
                 said.constData());
        // One run gives both the recording and the live CSV that the two replays are compared
        // with.
        QCOMPARE(cli(sim + QStringList{"--record", recording, "archive", "-o", dir.filePath("live.csv")}), 0);
        QCOMPARE(cli({"--replay", bundle, "archive", "-o", dir.filePath("bundle.csv")}), 0);
        QCOMPARE(cli({"--replay", recording, "archive", "-o", dir.filePath("recording.csv")}), 0);
        const auto bytes = [&](const char* name) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // bytes() gives an empty array for a file it cannot open, so without this check files that
        // were not written would count as equal.
        QVERIFY(!bytes("live.csv").isEmpty());
        QCOMPARE(bytes("bundle.csv"), bytes("live.csv"));
        QCOMPARE(bytes("recording.csv"), bytes("live.csv"));
        QCOMPARE(cli({"--replay", bundle, "status"}), 0);
        // A replay and a simulated tracker cannot both be the source: the command line is refused
        // with 2, unlike a replay file that is not there, which gives 6.
        QCOMPARE(cli({"--replay", bundle, "--simulate", "status"}), 2);
        QCOMPARE(cli({"--replay", dir.filePath("missing"), "status"}), 6);
    }
};

// Supplies main() with the application object the window tests need. The .moc file is included
// after it because a class with Q_OBJECT that is defined in a .cpp file needs its generated code
// in the same translation unit.
QTEST_MAIN(TestReplay)
#include "test_replay.moc"
