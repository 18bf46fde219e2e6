// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SQLite file of a history as this bench may use it. It holds what passes over the bench, so:
//  - the path is a regular file or nothing: a device (/dev/null), a pipe, a folder, a link to any
//    of them, or a link to a file that is not an SQLite database is refused, saying why (SQLite
//    would put its journal beside the device, or make the other file a database);
//  - a new file is made owner-only (0600) in folders made owner-only (0700), and SQLite gives its
//    journals the file's modes; the default file of this bench and its folder are made so too;
//  - a file this bench cannot write (a read-only folder or file) is opened only to read, so its
//    history is still shown and each entry fails as not kept.
#include "history/historyplace.h"
#include "io/result.h"
#include "language/uilanguage.h"

#include <QString>

struct SqliteOpening {
    QString databaseName;  // what the driver is given: the path, or a file: URI
    bool readOnly = false; // opened only to read (asked for, or the file cannot be written)
    bool uri = false;      // databaseName is a URI (QSQLITE_OPEN_URI)
};

Result<SqliteOpening> prepareSqliteFile(const HistoryPlace& place, Language language);
