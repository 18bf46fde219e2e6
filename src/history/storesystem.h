// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the history store asks of the system: the libpq the PostgreSQL driver has loaded, cutting
// a connection's socket, and whether an SQLite journal belongs to a live connection.
#include <QString>

// A function of the libpq already loaded by Qt's driver (nothing more to build against); null
// when none is loaded.
void* loadedLibpqFunction(const char* name);
// Ends both directions of a connection's socket, so that a read blocked on it returns.
void cutSocket(int socket);
// Whether a journal beside the SQLite file was left by a run that has ended (or by something
// else): a live connection holds the lock SQLite takes on its index (-shm, byte 128) while it
// is open. Asked only when this process has not the file open.
bool journalLeftOver(const QString& path);
