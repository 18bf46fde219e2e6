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
