// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A history database of its own for a test, on either engine: an SQLite file in a temporary
// folder, or a fresh database in the PostgreSQL cluster TROVIK_TEST_PG_URL names (its user may
// create databases; scripts/pg-test-cluster.sh start gives one), dropped again at the end.
#include "history/historyplace.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <unistd.h>

inline QString testPgUrl() {
    return qEnvironmentVariable("TROVIK_TEST_PG_URL");
}

// Every test of both engines begins so: without a cluster the PostgreSQL case says why it is left out.
#define SKIP_WITHOUT_ENGINE(postgres)                                                                        \
    if ((postgres) && testPgUrl().isEmpty())                                                                 \
        QSKIP("TROVIK_TEST_PG_URL is not set: the PostgreSQL case is skipped (scripts/pg-test-cluster.sh "   \
              "start prints one)");

// Another bench's connection to a PostgreSQL history that holds tables locked (as a merge that
// takes long holds its rows) until it goes; and the backends of this program waiting on it, to be
// stopped as a frozen server's are.
class PgTableLock {
  public:
    PgTableLock(const HistoryPlace& p, const QStringList& tables) {
        for (const QString& name : {Name, Watch}) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(p.host);
            if (p.port > 0) db.setPort(p.port);
            db.setUserName(p.user);
            db.setPassword(p.password);
            db.setDatabaseName(p.database);
            db.open();
        }
        QSqlDatabase db = QSqlDatabase::database(Name, false);
        locked_ = db.isOpen() && QSqlQuery(db).exec(QStringLiteral("BEGIN"));
        for (const QString& t : tables)
            locked_ = locked_ && QSqlQuery(db).exec(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(t));
    }
    ~PgTableLock() {
        release();
        QSqlDatabase::database(Watch, false).close();
        QSqlDatabase::removeDatabase(Name);
        QSqlDatabase::removeDatabase(Watch);
    }
    bool locked() const { return locked_; }
    void release() {
        QSqlDatabase db = QSqlDatabase::database(Name, false);
        if (!db.isOpen()) return;
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    // The process ids of this program's backends (application_name trovik) waiting for a lock.
    QList<qint64> waiting() const {
        QList<qint64> pids;
        // Not within the lock's transaction: that would see the activity as it began.
        QSqlQuery q(QSqlDatabase::database(Watch, false));
        if (q.exec(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE application_name = 'trovik' "
                                  "AND wait_event_type = 'Lock' ORDER BY pid")))
            while (q.next())
                pids << q.value(0).toLongLong();
        return pids;
    }

  private:
    const QString Name = QStringLiteral("other-bench-pg"), Watch = QStringLiteral("other-bench-pg-watch");
    bool locked_ = false;
};

class TestDatabase {
  public:
    explicit TestDatabase(bool postgres) : postgres_(postgres) {
        if (!postgres_) return;
        static int counter = 0;
        name_ = QStringLiteral("trovik_t%1_%2").arg(getpid()).arg(++counter);
        admin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name_));
        admin(QStringLiteral("CREATE DATABASE %1").arg(name_));
    }
    ~TestDatabase() {
        if (postgres_) admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    }
    // For --database and historyPlace.
    QString url() const {
        if (!postgres_) return dir_.filePath(QStringLiteral("history.sqlite"));
        QUrl url(testPgUrl());
        url.setPath('/' + name_);
        return url.toString();
    }
    HistoryPlace place() const { return *historyPlace(url(), Language::English); }
    QString folder() const { return dir_.path(); }

  private:
    void admin(const QString& sql) const {
        const HistoryPlace p = *historyPlace(testPgUrl(), Language::English);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
            db.setHostName(p.host);
            if (p.port > 0) db.setPort(p.port);
            db.setUserName(p.user);
            db.setPassword(p.password);
            db.setDatabaseName(p.database);
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    }

    bool postgres_;
    QString name_;
    QTemporaryDir dir_;
};
