// SPDX-License-Identifier: GPL-3.0-or-later
// What a support bundle may hold and how it is read: no password or PIN of the tracker, only
// whether each was set, and a replay of it still works; a file made to take memory, within the
// size limit, is refused or read within bounds (a few MB of empty entries, as such a file would
// be; the memory itself is measured by hand, see docs/bundle-format.md).
#include "device/reports.h"
#include "replay/bundlegather.h"
#include "replay/recording.h"
#include "replay/replayfile.h"
#include "settings/recordfields.h"
#include "settings/settingscommand.h"
#include "sim/simdata.h"

#include "testsupport.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace field;

namespace {

const QString SecretPassword = QStringLiteral("Zq9x");
const QString SecretApn1 = QStringLiteral("apnQ7w"), SecretApn2 = QStringLiteral("apnK3v");

std::unique_ptr<SimTracker> trackerWithSecrets(int sim1Pin) {
    SimOptions o;
    o.statusIntervalMs = 100;
    o.textIntervalMs = 100;
    auto sim = std::make_unique<SimTracker>(o);
    SettingsRecord r;
    r.replace(defaultSimSettings(SecretPassword.toLatin1()).data(), SettingsRecord::Size);
    r.setText(Sim1ApnPassword, ShortTextWidth, SecretApn1);
    r.setText(Sim2ApnPassword, ShortTextWidth, SecretApn2);
    r.setU16(Sim1Pin, sim1Pin);
    r.setU16(Sim2Pin, 8765);
    std::copy_n(r.data(), SettingsRecord::Size, sim->settings().begin());
    sim->setFlashBlocks(makeFlashArchive(2));
    sim->setRecentRecords(makeRecentRecords(20, 5000));
    return sim;
}

Bundle gathered(std::unique_ptr<SimTracker> sim) {
    TapTransport tap(std::move(sim));
    DeviceLink link(tap);
    for (int i = 0; i < 100 && !link.connected(); ++i)
        link.tick();
    BundleRequest request;
    request.seconds = 0.3;
    request.program = QStringLiteral("test");
    request.runCycle = [&](double s) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < s * 1000)
            if (link.tick() == DeviceLink::TickEvent::None) QThread::msleep(2);
        return true;
    };
    const Result<Bundle> b = gatherBundle(link, tap, request);
    if (!b) qWarning() << b.reason();
    return b ? *b : Bundle{};
}

QByteArray zeros(int n) {
    return QByteArray(n, '\0');
}

// The five secret fields of a record, each as its bytes.
QStringList secretBytes(const QByteArray& record) {
    QStringList fields;
    for (const RecordField& f : record::secretFields())
        fields << QString::fromLatin1(record.mid(f.offset, f.width).toHex());
    return fields;
}

// CBOR built by hand: a head of major type `major` and length or value `n`.
QByteArray head(int major, quint64 n) {
    QByteArray b;
    const auto put = [&](int bytes, int code) {
        b += char(major << 5 | code);
        for (int i = bytes - 1; i >= 0; --i)
            b += char((n >> (8 * i)) & 0xFF);
    };
    if (n < 24)
        b += char(major << 5 | int(n));
    else if (n < 0x100)
        put(1, 24);
    else if (n < 0x10000)
        put(2, 25);
    else if (n < 0x100000000ULL)
        put(4, 26);
    else
        put(8, 27);
    return b;
}
QByteArray text(const char* s) {
    return head(3, qstrlen(s)) + s;
}
// A bundle of the first version with these entries after its format and version.
QByteArray craftedBundle(const QList<std::pair<const char*, QByteArray>>& entries) {
    QByteArray b = QByteArray("\xd9\xd9\xf7") + head(5, quint64(entries.size()) + 2) + text("format") +
                   text("trovik-bundle") + text("version") + head(0, 1);
    for (const auto& [key, value] : entries)
        b += text(key) + value;
    return b;
}
QByteArray repeated(const char* item, int n) {
    return QByteArray(item).repeated(n);
}

} // namespace

class TestBundleFiles : public QObject {
    Q_OBJECT
  private slots:
    // Gathered, written and read back, a bundle holds no password or PIN, says which were set,
    // and replays the record with them blank.
    void bundleHoldsNoSecret_data() {
        QTest::addColumn<int>("sim1Pin");
        QTest::newRow("both PINs set") << 4321;
        QTest::newRow("SIM1 without a PIN") << 0;
    }
    void bundleHoldsNoSecret() {
        QFETCH(int, sim1Pin);
        const Bundle b = gathered(trackerWithSecrets(sim1Pin));
        QCOMPARE(b.settings.size(), reports::SettingsLength);
        const QMap<QString, bool> set{{"service.password", true},
                                      {"sim1.apn_password", true},
                                      {"sim1.pin", sim1Pin != 0},
                                      {"sim2.apn_password", true},
                                      {"sim2.pin", true}};
        QCOMPARE(b.secretsSet, set);
        const QByteArray encoded = encodeBundle(b);
        for (const QString& secret : {SecretPassword, SecretApn1, SecretApn2})
            QVERIFY2(!encoded.contains(secret.toLatin1()), qPrintable(secret));

        QTemporaryDir dir;
        const QString path = dir.filePath("unit.trovik-bundle");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(encoded) == encoded.size());
        f.close();
        const Result<Bundle> read = decodeBundle(encoded, Language::English);
        QVERIFY2(read, qPrintable(read.reason()));
        QCOMPARE(read->secretsSet, set);
        QCOMPARE(secretBytes(read->settings), secretBytes(QByteArray(reports::SettingsLength, '\0')));

        // The replayed tracker answers with that record: every other setting as the tracker's.
        auto replay = openReplay(path, Language::English);
        QVERIFY2(replay, qPrintable(replay.reason()));
        DeviceLink link(**replay);
        for (int i = 0; i < 100 && !link.connected(); ++i)
            link.tick();
        SettingsRecord back;
        QVERIFY(readSettingsRecord(link, back));
        QVERIFY(back.pinText(Sim1Pin).isEmpty() && back.textEmpty(Sim2ApnPassword));
        const QByteArray replayed(reinterpret_cast<const char*>(back.data()), SettingsRecord::Size);
        QCOMPARE(replayed, b.settings);
        QCOMPARE(back.text(Sim1Apn, ApnWidth), QStringLiteral("internet.mts.ru"));
    }

    // A bundle of an earlier build kept the APN passwords and PINs: read, they are blanked, and
    // told as set.
    void earlierBundleIsBlankedWhenRead() {
        SettingsRecord r;
        r.replace(defaultSimSettings("").data(), SettingsRecord::Size);
        r.setText(Sim1ApnPassword, ShortTextWidth, SecretApn1);
        QCborMap m;
        m[QLatin1String("format")] = QLatin1String("trovik-bundle");
        m[QLatin1String("version")] = 1;
        m[QLatin1String("reports")] = QCborArray();
        m[QLatin1String("settings")] =
            QByteArray(reinterpret_cast<const char*>(r.data()), SettingsRecord::Size);
        const Result<Bundle> b =
            decodeBundle(QByteArray("\xd9\xd9\xf7") + QCborValue(m).toCbor(), Language::English);
        QVERIFY2(b, qPrintable(b.reason()));
        QVERIFY(!b->settings.contains(SecretApn1.toLatin1()));
        QCOMPARE(b->settings.mid(Sim2Pin, 2), zeros(2)); // the simulated tracker's 1234
        QVERIFY(b->secretsSet.value("sim1.apn_password") && b->secretsSet.value("sim2.pin"));
        QVERIFY(!b->secretsSet.value("service.password") && !b->secretsSet.value("sim1.pin"));
        QVERIFY(!encodeBundle(*b).contains(SecretApn1.toLatin1()));
    }

    // Files built to take memory within the 64 MiB (a few MB of empty entries here): refused, or
    // read, within a small multiple of their size; each says why.
    void craftedFilesAreBounded_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // empty: read
        const int many = 1'500'000;
        QTest::newRow("empty log lines")
            << craftedBundle({{"reports", head(4, 0)}, {"log", head(4, many) + repeated("\x60", many)}})
            << "its log is too long";
        QTest::newRow("empty log lines, length not said")
            << craftedBundle({{"reports", head(4, 0)}, {"log", "\x9f" + repeated("\x60", many) + "\xff"}})
            << "its log is too long";
        QTest::newRow("empty report maps, length not said")
            << craftedBundle({{"reports", "\x9f" + repeated("\xa0", many) + "\xff"}})
            << "a report is not valid";
        QTest::newRow("a length larger than the file")
            << craftedBundle({{"reports", head(4, 0xFFFFFFFFFFULL)}}) << "cut short or corrupt";
        QTest::newRow("empty maps in the diagnosis")
            << craftedBundle(
                   {{"reports", head(4, 0)},
                    {"diagnosis", head(5, 1) + text("devices") + head(4, many) + repeated("\xa0", many)}})
            << "its section diagnosis holds too much";
        QTest::newRow("empty maps under a key of a later version")
            << craftedBundle({{"reports", head(4, 0)}, {"later", head(4, many) + repeated("\xa0", many)}})
            << "";
        QTest::newRow("more values than a bundle holds")
            << craftedBundle(
                   {{"reports", head(4, 0)}, {"later", head(4, 3 * many) + QByteArray(3 * many, '\0')}})
            << "it holds more entries than a bundle does";
        QTest::newRow("nested deeper than a bundle")
            << craftedBundle({{"reports", head(4, 0)}, {"later", repeated("\x81", 100) + head(0, 1)}})
            << "nested deeper than a bundle";
        QByteArray reports;
        for (int i = 0; i < 100'000; ++i)
            reports += head(5, 2) + text("ms") + head(0, quint64(i)) + text("bytes") + head(2, 1) + '\x02';
        const QByteArray oneMore =
            head(5, 2) + text("ms") + head(0, 100'000) + text("bytes") + head(2, 1) + '\x02';
        QTest::newRow("one report more than a bundle holds, length not said")
            << craftedBundle({{"reports", "\x9f" + reports + oneMore + "\xff"}})
            << "list of reports is missing or too long";
        QTest::newRow("as many reports and lines as a bundle holds")
            << craftedBundle({{"reports", head(4, 100'000) + reports},
                              {"log", head(4, 100'000) + repeated("\x60", 100'000)}})
            << "";
    }
    void craftedFilesAreBounded() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const Result<ReplayScript> script = replayScriptOf(bytes, Language::English);
        if (reason.isEmpty()) {
            QVERIFY2(script, qPrintable(script.reason()));
            return;
        }
        QVERIFY(!script);
        QVERIFY2(script.reason().contains(reason), qPrintable(script.reason()));
    }

    // A recording is read a line at a time and holds at most a million exchanges.
    void recordingsAreBounded() {
        const QByteArray start = "trovik-recording 1\n";
        const Result<ReplayScript> empty =
            replayScriptOf(start + QByteArray(3'000'000, '\n'), Language::English);
        QVERIFY2(empty, qPrintable(empty.reason()));
        QVERIFY(empty->inputs.empty());
        const QByteArray line = "0 in 1 -1 -\n";
        const Result<ReplayScript> most =
            replayScriptOf(start + line.repeated(recording::MaxExchanges), Language::English);
        QVERIFY2(most, qPrintable(most.reason()));
        QCOMPARE(most->inputs.size(), size_t(recording::MaxExchanges));
        const Result<ReplayScript> more =
            replayScriptOf(start + line.repeated(recording::MaxExchanges + 1), Language::English);
        QVERIFY(!more);
        QVERIFY2(more.reason().contains("more than 1000000 exchanges"), qPrintable(more.reason()));
    }
};

QTEST_MAIN(TestBundleFiles)
#include "test_bundlefiles.moc"
