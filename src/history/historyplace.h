// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the workshop memory lives: an SQLite file on this bench (the default), or a PostgreSQL
// database a team shares, named by a URL. A URL may carry a password; it is used to connect and
// never shown (shownName leaves it out), ~/.pgpass being the better place for it.
#include "io/result.h"
#include "language/uilanguage.h"

#include <QString>

struct HistoryPlace {
    enum class Engine { Sqlite, Postgres };
    Engine engine = Engine::Sqlite;
    QString path; // SQLite: the file
    // PostgreSQL: what libpq is given; a host beginning with '/' is a unix socket's folder.
    QString host, user, password, database;
    int port = -1;
    // SQLite: how long a write waits for another bench's before its entry is given up.
    // PostgreSQL: how long a lock is waited for (another bench's transaction) the same way.
    int busyTimeoutMs = 10000;
    // PostgreSQL: how long a statement may take; one the server has not answered a second after
    // that (a stopped backend, a network gone quiet) is cut off, its entry given up.
    int answerTimeoutMs = 10000;
    // SQLite: opened only to read (the whole history read beside the window's own connection).
    bool readOnly = false;

    // For messages: the file, or the URL without its password.
    QString shownName() const;
    // `text` with the password, should a driver's reason ever carry it, blotted out.
    QString withoutPassword(const QString& text) const;
};

// `postgresql://user[:password]@host[:port]/database` (also `postgres://`, the scheme in any
// case; `?host=/socket/dir`, `?port=N`, `?user=NAME` as libpq takes them), `sqlite:PATH` or a
// plain file path; blanks around it are left out. Any other `scheme://` text is refused, and no
// reason repeats the URL (it may hold a password).
Result<HistoryPlace> historyPlace(const QString& url, Language language);

// ~/.local/share/Trovik/history.sqlite (XDG_DATA_HOME is followed).
QString defaultHistoryPath();

// The settings file both programs read (~/.config/Trovik/Trovik.conf): whether the history is
// kept (`history/enabled`, default yes) and where (`history/database`, default the SQLite file).
struct HistoryChoice {
    bool enabled = true;
    QString url; // empty: the default file
};
HistoryChoice historyChoiceFromSettings();
