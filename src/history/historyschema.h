// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history's tables, one schema for SQLite and PostgreSQL, as a list of migrations: step N
// takes a database from version N-1 to N. A database records its version in `schema_version`;
// opening applies the steps it lacks. A step once released is never changed, only followed by
// another.
#include <QStringList>

// The version this program writes.
int historySchemaVersion();

// The statements of step `version` (1 = the first schema) for the engine.
QStringList migrationStatements(int version, bool postgres);

// The step after whose statements the archive records already held are checked
// (CheckArchiveRecord) and those that fail are marked: no statement can compute the CRC.
int recheckStep();

// The step after whose statements the settings records held have their APN passwords and PINs
// blanked, and whether each was set and changed noted (scrubSecrets).
int scrubStep();
