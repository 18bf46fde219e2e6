// SPDX-License-Identifier: GPL-3.0-or-later
// Where the workshop history lives: the address however it is written (a mistyped one refused,
// nothing made for it, its password never repeated), an SQLite path that is a regular file or
// nothing (no device, no link to another file), made owner-only, and read when it cannot be
// written.
#include "cli/clirun.h"
#include "history/historyrecord.h"
#include "history/historystore.h"
#include "historydb.h"

#include <QDir>
#include <QStandardPaths>
#include <QtTest>
#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString Imei = QStringLiteral("356938035643809");
const HistoryTracker Unit{356938035643809, 10234, 1016};

#ifdef Q_OS_UNIX
unsigned modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? unsigned(info.st_mode & 0777) : 0u;
}
#endif

// trovik-cli in `folder`, as `user` when one is named (root runs it so, since root writes
// whatever the modes say).
[[maybe_unused]] CliOutput runIn(const QString& folder, const QStringList& args, const QString& user = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    if (user.isEmpty())
        p.start(QStringLiteral(TROVIK_CLI), QStringList{"--lang", "en"} + args);
    else
        p.start(QStringLiteral("runuser"),
                QStringList{"-u", user, "--", QStringLiteral(TROVIK_CLI), "--lang", "en"} + args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

const QStringList Sim{"--simulate", "--sim-appear-after", "0", "--wait", "2"};

} // namespace

class TestHistoryFiles : public QObject {
    Q_OBJECT
  private slots:
    // The address as a person types or pastes it: the scheme in any case, blanks around it.
    void addressForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("place"); // what was understood, or "refused: " and a word of why
        QTest::newRow("capitals") << "PostgreSQL://bench:Pass@db.lan/trovik"
                                  << "postgres bench Pass db.lan -1 trovik";
        QTest::newRow("leading blank") << " postgresql://bench:Pass@db.lan:5433/trovik"
                                       << "postgres bench Pass db.lan 5433 trovik";
        QTest::newRow("short scheme, tab after") << "POSTGRES://bench@db.lan/trovik\t"
                                                 << "postgres bench  db.lan -1 trovik";
        QTest::newRow("socket") << "postgresql:///trovik?host=/run/postgresql"
                                << "postgres   /run/postgresql -1 trovik";
        QTest::newRow("sqlite scheme") << "SQLite:/var/lib/trovik/h.sqlite"
                                       << "sqlite /var/lib/trovik/h.sqlite";
        QTest::newRow("path with blanks around") << "  /home/t/h.sqlite "
                                                 << "sqlite /home/t/h.sqlite";
        QTest::newRow("scheme mistyped") << "postgressql://bench:Pass@db.lan/trovik"
                                         << "refused: \"postgressql\"";
        QTest::newRow("another scheme") << "http://bench:Pass@db.lan/trovik"
                                        << "refused: \"http\"";
        QTest::newRow("no scheme") << "://bench:Pass@db.lan/trovik"
                                   << "refused: not understood";
        QTest::newRow("no database") << "postgresql://bench:Pass@db.lan"
                                     << "refused: PostgreSQL";
    }
    void addressForms() {
        QFETCH(QString, text);
        QFETCH(QString, place);
        const Result<HistoryPlace> p = historyPlace(text, Language::English);
        if (place.startsWith("refused: ")) {
            QVERIFY(!p);
            QVERIFY2(p.reason().contains(place.mid(9)), qPrintable(p.reason()));
            QVERIFY2(!p.reason().contains("Pass") && !p.reason().contains("db.lan"), qPrintable(p.reason()));
            return;
        }
        QVERIFY2(p, qPrintable(p.reason()));
        const QString understood =
            p->engine == HistoryPlace::Engine::Sqlite
                ? QStringLiteral("sqlite ") + p->path
                : QStringList{"postgres", p->user, p->password, p->host, QString::number(p->port),
                              p->database}
                      .join(' ');
        QCOMPARE(understood, place);
        QVERIFY(!p->shownName().contains("Pass"));
    }

    // A mistyped address on the command line is a usage error of either program, before anything
    // is made for it; the password is not repeated.
    void mistypedAddressIsRefused_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("address");
        QTest::newRow("trovik-cli, typo") << TROVIK_CLI << "postgressql://bench:Pass@db.lan/trovik";
        QTest::newRow("trovik-cli, other scheme") << TROVIK_CLI << " ftp://bench:Pass@db.lan/trovik";
        QTest::newRow("trovik, typo") << TROVIK_GUI << "postgressql://bench:Pass@db.lan/trovik";
    }
    void mistypedAddressIsRefused() {
        QFETCH(QString, program);
        QFETCH(QString, address);
        QTemporaryDir dir;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(program, QStringList{"--database", address, "--simulate"} +
                             (program == TROVIK_CLI ? QStringList{"--lang", "en", "status"} : QStringList{}));
        QVERIFY(p.waitForFinished(30000));
        const QByteArray err = p.readAllStandardError();
        QCOMPARE(p.exitCode(), 2);
        QVERIFY2(err.contains("--database: the history database address is not understood"), err.constData());
        QVERIFY2(!err.contains("Pass"), err.constData());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // The shared database reached however its scheme is written.
    void postgresAddressInCapitals() {
        SKIP_WITHOUT_ENGINE(true);
        TestDatabase db(true);
        QString url = db.url();
        url = QStringLiteral("  PostgreSQL") + url.mid(url.indexOf(':'));
        const Result<HistoryPlace> place = historyPlace(url, Language::English);
        QVERIFY2(place, qPrintable(place.reason()));
        auto store = HistoryStore::open(*place, Language::English);
        QVERIFY2(store, qPrintable(store.reason()));
        QVERIFY((*store)->postgres());
        QVERIFY(recordConnection(**store, Unit, HistorySource::Cli));
    }

    // Anything but a regular file, or a link to an SQLite database, is refused with its reason,
    // and nothing is made of what it points to.
    void historyPathIsARegularFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // empty: it opens
        QTest::newRow("link to /dev/null") << "null"
                                           << "is a link to a device, a pipe or a folder";
        QTest::newRow("link to an empty file") << "empty"
                                               << "is a link to a file that is not an SQLite database";
        QTest::newRow("link to a text file") << "text"
                                             << "is a link to a file that is not an SQLite database";
        QTest::newRow("link to nothing") << "dangling"
                                         << "is a link to nothing";
        QTest::newRow("a pipe") << "fifo"
                                << "it is not a regular file";
        QTest::newRow("a folder") << "folder"
                                  << "it is not a regular file";
        QTest::newRow("link to a history") << "database"
                                           << "";
    }
    void historyPathIsARegularFile() {
#ifndef Q_OS_UNIX
        QSKIP("symbolic links, /dev/null and FIFOs are POSIX files");
#else
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("history.sqlite"), other = dir.filePath("other");
        const QByteArray name = QFile::encodeName(path);
        const bool journalBefore = QFile::exists("/dev/null-journal");
        if (kind == "null") QVERIFY(QFile::link("/dev/null", path));
        if (kind == "empty" || kind == "text") {
            QFile f(other);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == "text") f.write("notes of the bench\n");
        }
        if (kind == "empty" || kind == "text" || kind == "dangling") QVERIFY(QFile::link(other, path));
        if (kind == "fifo") QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        if (kind == "folder") QVERIFY(QDir().mkdir(path));
        if (kind == "database") {
            HistoryPlace real;
            real.path = other;
            QVERIFY(HistoryStore::open(real, Language::English));
            QVERIFY(QFile::link(other, path));
        }
        const qint64 otherSize = QFileInfo(other).size();
        HistoryPlace place;
        place.path = path;
        auto store = HistoryStore::open(place, Language::English);
        if (reason.isEmpty()) {
            QVERIFY2(store, qPrintable(store.reason()));
            QVERIFY(recordConnection(**store, Unit, HistorySource::Cli));
            return;
        }
        QVERIFY(!store);
        QVERIFY2(store.reason().contains(reason), qPrintable(store.reason()));
        QVERIFY2(store.reason().contains(path) || kind == "fifo" || kind == "folder",
                 qPrintable(store.reason()));
        QCOMPARE(QFileInfo(other).size(), otherSize);
        QCOMPARE(QFileInfo::exists(other),
                 kind != "dangling" && kind != "null" && kind != "fifo" && kind != "folder");
        if (!journalBefore) QVERIFY(!QFile::exists("/dev/null-journal"));
        for (const QString& left :
             QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
            QVERIFY2(!left.contains("journal") && !left.endsWith("-wal") && !left.endsWith("-shm"),
                     qPrintable(left));

        // The command line's convention: reading the history fails (6), device work goes on and
        // says that the entry was not kept.
        const CliOutput read = runIn(dir.path(), {"--database", path, "history"});
        QCOMPARE(read.code, 6);
        QVERIFY2(read.err.contains(reason.toUtf8()), read.err.constData());
        const CliOutput work =
            runIn(dir.path(), Sim + QStringList{"--database", path, "status", "--count", "1"});
        QCOMPARE(work.code, 0);
        QVERIFY2(work.err.contains(reason.toUtf8()) && work.err.contains("this entry was not kept"),
                 work.err.constData());
#endif
    }

    // A new history and the folders made for it are their owner's alone, and so are the journals
    // SQLite makes beside it.
    void newHistoryIsPrivate() {
#ifndef Q_OS_UNIX
        QSKIP("POSIX file modes");
#else
        QTemporaryDir dir;
        HistoryPlace place;
        place.path = dir.filePath("bench/history/history.sqlite");
        auto store = HistoryStore::open(place, Language::English);
        QVERIFY2(store, qPrintable(store.reason()));
        QVERIFY(recordConnection(**store, Unit, HistorySource::Cli));
        QCOMPARE(modeOf(place.path), 0600u);
        QCOMPARE(modeOf(dir.filePath("bench/history")), 0700u);
        QCOMPARE(modeOf(dir.filePath("bench")), 0700u);
        QCOMPARE(modeOf(place.path + "-wal"), 0600u);
        QCOMPARE(modeOf(place.path + "-shm"), 0600u);
        QCOMPARE(modeOf(dir.path()), 0700u); // QTemporaryDir's own: left as it was
#endif
    }

    // This bench's own history from before it was made private is made so when next opened.
    void defaultHistoryIsMadePrivate() {
#ifndef Q_OS_UNIX
        QSKIP("POSIX file modes");
#else
        QTemporaryDir dir;
        const QByteArray before = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
        const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", before); });
        HistoryPlace place;
        place.path = defaultHistoryPath();
        QVERIFY(place.path.startsWith(dir.path()));
        { QVERIFY(HistoryStore::open(place, Language::English)); }
        QVERIFY(::chmod(QFile::encodeName(place.path).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(QFileInfo(place.path).path()).constData(), 0755) == 0);
        auto store = HistoryStore::open(place, Language::English);
        QVERIFY2(store, qPrintable(store.reason()));
        QCOMPARE(modeOf(place.path), 0600u);
        QCOMPARE(modeOf(QFileInfo(place.path).path()), 0700u);
#endif
    }

    // A history in a folder this bench may not write is still read; device work says that its
    // entry was not kept.
    void readOnlyHistoryIsRead() {
#ifndef Q_OS_UNIX
        QSKIP("POSIX file modes and runuser");
#else
        const bool root = geteuid() == 0;
        if (root && QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
            QSKIP("root writes whatever the modes say, and runuser is not there to run as nobody");
        const QString user = root ? QStringLiteral("nobody") : QString();
        QTemporaryDir dir;
        if (root) {
            const passwd* nobody = getpwnam("nobody");
            QVERIFY(nobody);
            QCOMPARE(::chown(QFile::encodeName(dir.path()).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        const QString folder = dir.filePath("history"), path = folder + QStringLiteral("/history.sqlite");
        QCOMPARE(
            runIn(dir.path(), Sim + QStringList{"--database", path, "status", "--count", "1"}, user).code, 0);
        QVERIFY(QFile::exists(path));
        QVERIFY(!QFile::exists(path + "-wal")); // closed: SQLite took its journals away
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
        const auto restore = qScopeGuard([&] { ::chmod(QFile::encodeName(folder).constData(), 0700); });

        const CliOutput list = runIn(dir.path(), {"--database", path, "history"}, user);
        QVERIFY2(list.code == 0, list.err.constData());
        QVERIFY2(list.out.contains(Imei.toLatin1()), list.out.constData());
        const CliOutput timeline = runIn(dir.path(), {"--database", path, "history", Imei}, user);
        QVERIFY2(timeline.code == 0, timeline.err.constData());
        QVERIFY2(timeline.out.contains("connected, firmware 10.16"), timeline.out.constData());
        const CliOutput work =
            runIn(dir.path(), Sim + QStringList{"--database", path, "status", "--count", "1"}, user);
        QCOMPARE(work.code, 0);
        QVERIFY2(work.err.contains("readonly") && work.err.contains("this entry was not kept"),
                 work.err.constData());
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"history.sqlite"});
#endif
    }
};

QTEST_MAIN(TestHistoryFiles)
#include "test_history_files.moc"
