// SPDX-License-Identifier: GPL-3.0-or-later
// The one writer and the one reader: whole files or nothing, devices and pipes as streams,
// nothing but regular files read, and never more than asked.
#include "firmware/firmwareimage.h"
#include "io/fileread.h"
#include "io/filewrite.h"
#include "io/systemerror.h"
#include "smalldisk.h"

#include <QThread>
#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// An unreadable file yields a marker instead of an empty array, so a lost file cannot pass for an
// empty one in a comparison.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// QFile's destructor flushes and closes, so the bytes are in the file when this returns. QVERIFY
// here returns from this helper only; it marks the test failed, but the caller goes on.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives only the file type bits, following symbolic links, and 0 when stat fails. A path that does
// not exist before and after a call therefore compares equal, 0 to 0.
mode_t typeOf(const QString& path) {
    struct stat s {};
    return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? (s.st_mode & S_IFMT) : 0;
}

} // namespace

// Qt Test runs each private slot as a test, once per row of the slot named with "_data" where
// there is one. The shared folder lives as long as the object, so names put in it must not clash
// between tests; tests that create files by row make a folder of their own.
class TestFiles : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

  private slots:
    // A full disk fails every size, the old file survives and no temporary file is left.
    void fullDiskKeepsTheOldFile_data() {
        // Size matters because a short write can sit in a buffer and fail only when flushed, while
        // a long one fails midway.
        QTest::addColumn<int>("size");
        QTest::newRow("settings file") << 505;
        QTest::newRow("log under the buffer") << 12000;
        QTest::newRow("larger than the disk") << 200000;
    }
    void fullDiskKeepsTheOldFile() {
        QFETCH(int, size);
        SmallDisk disk;
        if (!disk.mounted()) QSKIP("mounting a small filesystem needs root");
        const QString path = disk.filePath(QStringLiteral("old.tcfg"));
        // The old file has to be written before the disk is filled, as there would be no room for
        // it afterwards.
        put(path, "the old file");
        disk.fill();
        const Result<> r = writeWholeFile(path, QByteArray(size, 'n'), Language::Russian);
        QVERIFY(!r.ok());
        QVERIFY(!r.reason().isEmpty());
        QCOMPARE(contents(path), QByteArray("the old file"));
        QCOMPARE(disk.entries(), QStringList{"old.tcfg"});
    }

    // Devices and pipes are written in place and stay what they are.
    void devicesAndPipesAreStreams_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("ok");
        QTest::newRow("null device") << "/dev/null" << true;
        // On Linux this device opens normally and then refuses each write with "no space left", so
        // the failure comes from the write and not from the open.
        QTest::newRow("full device") << "/dev/full" << false;
        // A plain blocking open for writing would wait here for a reader that never comes; the row
        // expects an error instead.
        QTest::newRow("pipe nobody reads") << "fifo" << false;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("missing folder") << "no/such/file" << false;
    }
    void devicesAndPipesAreStreams() {
        QFETCH(QString, target);
        QFETCH(bool, ok);
#ifdef _WIN32
        if (target.startsWith(QLatin1String("/dev/"))) QSKIP("not on Windows: /dev/null and /dev/full");
#endif
        QTemporaryDir here;
        QString path = target;
        if (target == "fifo") path = makeFifo(here, target);
        if (target == "folder") QVERIFY(QDir(here.path()).mkdir(target));
        // Relative names are placed in the temporary folder: "folder" becomes a path inside it,
        // "/dev/null" stays as it is, and the pipe keeps the path makeFifo gave.
        if (!target.startsWith('/') && target != "fifo") path = here.filePath(target);
        // Had the target been replaced by renaming a new file over it, its type would change to a
        // regular file. For the missing folder both values are 0, which also shows that nothing
        // was created.
        const mode_t before = typeOf(path);
        const Result<> r = writeWholeFile(path, "bytes\r\n", Language::Russian);
        QCOMPARE(r.ok(), ok);
        // A reason is present exactly when the write failed.
        QCOMPARE(r.reason().isEmpty(), ok);
        QCOMPARE(typeOf(path), before);
    }

    void pipeWithAReaderGetsTheStream() {
#ifdef _WIN32
        QSKIP("not on Windows: a named pipe's reader is its server, not a second opener as with a FIFO");
#endif
#ifdef _WIN32
        QSKIP("not on Windows: a named pipe's reader is its server, not a second opener as with a FIFO");
#endif
        const QString fifo = makeFifo(dir, QStringLiteral("read-me"));
        const QByteArray bytes(200000, 'p'); // more than a pipe holds at once
        QByteArray got;
        // The thread's blocking open waits until a writer opens the pipe, and readAll ends when
        // the writer closes it. Only this thread touches "got" until wait() returns, so no lock is
        // needed.
        QThread* reader = QThread::create([&] {
            QFile f(fifo);
            if (f.open(QIODevice::ReadOnly)) got = f.readAll();
        });
        reader->start();
        // Starts as a failure so that the loop makes its first attempt.
        Result<> r = fail(QStringLiteral("not tried yet"));
        // Up to 500 attempts with 10 ms between them, about five seconds of waiting. A failed
        // attempt must not have sent any bytes, or the comparison with "got" below would find
        // extra ones.
        for (int tries = 0; tries < 500 && !r.ok(); ++tries) { // until the reader has opened it
            r = writeWholeFile(fifo, bytes, Language::Russian);
            if (!r.ok()) QThread::msleep(10);
        }
        // Waiting comes first: it makes "got" complete, and a QThread must not be deleted while it
        // runs.
        reader->wait();
        delete reader;
        QVERIFY(r.ok());
        QCOMPARE(got, bytes);
        QCOMPARE(typeOf(fifo), mode_t(S_IFIFO));
    }

    // A new file that may hold the control password is private; an existing one keeps its mode.
    void permissions_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("access");
        QTest::addColumn<int>("mode");
        QTest::newRow("new, owner only") << false << int(FileAccess::OwnerOnly) << 0600;
        QTest::newRow("new, shared") << false << int(FileAccess::Shared) << 0644;
        // 0640 differs from both modes expected of new files, so applying either one to the
        // existing file would show.
        QTest::newRow("existing keeps its mode") << true << int(FileAccess::OwnerOnly) << 0640;
    }
    void permissions() {
        QFETCH(bool, exists);
        QFETCH(int, access);
        QFETCH(int, mode);
#ifdef _WIN32
        QSKIP("not on Windows: POSIX modes (a file the program keeps for its owner gets no ACL of its own)");
#endif
        // The mask belongs to the whole process, so it is fixed for the write and then put back.
        // With 022, a file created with 0666 ends up as 0644, whatever mask the tests were started
        // under.
        const mode_t oldMask = ::umask(022);
        QTemporaryDir here;
        const QString path = here.filePath(QStringLiteral("x.tcfg"));
        if (exists) {
            // The mode is set explicitly after creation because chmod, unlike creation, ignores
            // the mask.
            put(path, "old");
            ::chmod(QFile::encodeName(path).constData(), 0640);
        }
        QVERIFY(writeWholeFile(path, QByteArray(505, 'a'), Language::Russian, FileAccess(access)).ok());
        ::umask(oldMask);
        struct stat s {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &s), 0);
        // Masking with 0777 drops the file type bits that st_mode also carries.
        QCOMPARE(int(s.st_mode & 0777), mode);
        QCOMPARE(contents(path), QByteArray(505, 'a'));
    }

    // Only regular files are read, at most the limit, and without waiting on a pipe.
    void reader_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("bytesRead");
        QTest::newRow("regular") << "ten" << qint64(505) << true << 10;
        QTest::newRow("cut at the limit") << "ten" << qint64(4) << true << 4;
        // Opening a pipe for reading normally blocks until a writer appears, and none does in this
        // row.
        QTest::newRow("pipe") << "fifo" << qint64(505) << false << 0;
        QTest::newRow("endless zeros") << "/dev/zero" << qint64(505) << false << 0;
        QTest::newRow("endless random") << "/dev/urandom" << qint64(505) << false << 0;
        // Resolves to the temporary folder itself.
        QTest::newRow("folder") << "." << qint64(505) << false << 0;
        QTest::newRow("missing") << "missing" << qint64(505) << false << 0;
    }
    void reader() {
        QFETCH(QString, source);
        QFETCH(qint64, limit);
        QFETCH(bool, ok);
        QFETCH(int, bytesRead);
        QTemporaryDir here;
        QString path = source.startsWith('/') ? source : here.filePath(source);
        if (source == "ten") put(path, "0123456789");
        if (source == "fifo") path = makeFifo(here, source);
        const FileReadResult r = readRegularFile(path, limit, Language::Russian);
        QCOMPARE(r.ok(), ok);
        // The result's value is looked at only after success; a failure counts as 0 bytes.
        QCOMPARE(int(r.ok() ? r->bytes.size() : 0), bytesRead);
        // The size is that of the whole file even when the limit cuts the content: with a limit of
        // 4, bytes holds 4 and size is still 10.
        if (ok) QCOMPARE(r->size, qint64(10));
    }

    void firmwareImages_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("ok");
        QTest::newRow("empty") << qint64(0) << false;
        QTest::newRow("one byte") << qint64(1) << true;
        // The limit is inclusive: this size is accepted and one byte more is refused, as is an
        // empty file.
        QTest::newRow("largest") << MaxFirmwareImageBytes << true;
        QTest::newRow("too large") << MaxFirmwareImageBytes + 1 << false;
    }
    void firmwareImages() {
        QFETCH(qint64, size);
        QFETCH(bool, ok);
        QTemporaryDir here;
        const QString path = here.filePath(QStringLiteral("fw.rom"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The added length reads as zero bytes, so the rows differ in size alone.
        QVERIFY(f.resize(size)); // sparse: no need to write it
        f.close();
        const FileReadResult image = readFirmwareImage(path, Language::Russian);
        QCOMPARE(image.ok(), ok);
        QCOMPARE(image.ok() ? image->bytes.size() : 0, ok ? size : 0);
    }

    // A stream (standard input) is read to the limit and one byte past it, whatever it holds.
    void streams_data() {
        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("size");
        QTest::newRow("empty") << QByteArray() << qint64(505) << qint64(0);
        QTest::newRow("short") << QByteArray("0123456789") << qint64(505) << qint64(10);
        QTest::newRow("exactly the limit") << QByteArray(505, 'x') << qint64(505) << qint64(505);
        // One byte past the limit is enough to tell a longer stream from one that just fits: 505
        // held gives size 505, while 100000 held gives 506, not 100000.
        QTest::newRow("longer") << QByteArray(100000, 'x') << qint64(505) << qint64(506);
        QTest::newRow("a large limit") << QByteArray(200000, 'y') << qint64(1 << 20) << qint64(200000);
    }
    void streams() {
        QFETCH(QByteArray, held);
        QFETCH(qint64, limit);
        QFETCH(qint64, size);
        QTemporaryDir here;
        const QString path = here.filePath(QStringLiteral("stream"));
        put(path, held);
        // An ordinary file's descriptor takes the place of standard input. The test opens it and
        // closes it itself, before the checks that could return early.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        const FileReadResult r = readStream(fd, limit, Language::Russian);
        ::close(fd);
        QVERIFY(r.ok());
        QCOMPARE(r->size, size);
        // The extra byte is counted in size but left out of bytes: for the longer stream size is
        // 506 and bytes holds the first 505.
        QCOMPARE(r->bytes, held.left(qsizetype(limit)));
    }

    // The everyday reasons in both languages, from an errno or from the words Qt gave for it;
    // any other reason as the system words it.
    void systemReasons_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        QTest::newRow("no such file") << ENOENT << "нет такого файла или папки"
                                      << "No such file or directory";
        QTest::newRow("permission") << EACCES << "доступ запрещён"
                                    << "Permission denied";
        QTest::newRow("no space") << ENOSPC << "на устройстве не осталось места"
                                  << "No space left on device";
        QTest::newRow("a folder") << EISDIR << "это папка"
                                  << "Is a directory";
        QTest::newRow("read-only") << EROFS << "файловая система только для чтения"
                                   << "Read-only file system";
        // An error outside the translated set: the expected text is the system's own in both
        // languages.
        QTest::newRow("another") << EMLINK << qt_error_string(EMLINK) << qt_error_string(EMLINK);
    }
    void systemReasons() {
        QFETCH(int, error);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        QCOMPARE(systemErrorText(error, Language::Russian), russian);
        QCOMPARE(systemErrorText(error, Language::English), english);
        // Here the words go in instead of the number, and they must lead to the same Russian text;
        // for the untranslated error they come back unchanged.
        QCOMPARE(systemErrorText(qt_error_string(error), Language::Russian), russian);
    }

    // What the reader and the writer tell, in the language asked for.
    void failuresInTheRunsLanguage() {
        const FileReadResult missing = readRegularFile(dir.filePath("missing"), 505, Language::Russian);
        QVERIFY(!missing);
        QCOMPARE(missing.reason(), QStringLiteral("нет такого файла или папки"));
        // The target is an existing folder, so the reason must be about the folder itself; the
        // next write fails because its parent folders do not exist.
        const Result<> folder = writeWholeFile(dir.path(), "x", Language::Russian);
        QVERIFY(!folder);
        QCOMPARE(folder.reason(), QStringLiteral("это папка"));
        const Result<> nowhere = writeWholeFile(dir.filePath("no/such/folder"), "x", Language::Russian);
        QVERIFY(!nowhere);
        QCOMPARE(nowhere.reason(), QStringLiteral("нет такого файла или папки"));
    }
};

// Supplies main(), which creates the application object and runs the slots. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFiles)
#include "test_files.moc"
