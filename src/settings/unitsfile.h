// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The units file of a provisioning line: a CSV table whose `imei` or `device_id` column names a
// tracker and whose other columns are setting keys with that tracker's own values.
#include "language/uilanguage.h"

#include "io/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

using UnitValues = std::vector<std::pair<QString, QString>>;

class UnitsFile {
  public:
    // Its refusals are told in `language`.
    explicit UnitsFile(Language language) : language_(language) {}
    // Reads the table (UTF-8, comma-separated, RFC 4180 quoting) and checks every row. A failure,
    // naming the line or column, for a table the line cannot use without guessing: a quote left
    // open, a NUL byte, an id that is not a number, a unit named by two rows.
    Result<> parse(const QByteArray& bytes);

    // The key=value pairs of the row for a tracker; empty cells are left out (the template's
    // value stays). Ids are compared as numbers written in digits, so a leading zero does not
    // matter. Nothing when no row names the tracker; a failure saying why when the file names it
    // ambiguously (two rows, or a row whose IMEI and device ID are of different trackers).
    Result<std::optional<UnitValues>> rowFor(const QString& imei, const QString& deviceId) const;
    int rows() const { return int(rows_.size()); }

  private:
    Language language_;
    struct Row {
        int line = 0; // where it starts in the file, from 1 (the column names)
        QStringList cells;
        QString imei, deviceId; // as digits without leading zeros; empty: not given
    };
    QStringList header_;
    std::vector<Row> rows_;
};

// A row of CSV text and the line (from 1) where it starts.
struct CsvRow {
    int line = 0;
    QStringList cells;
};
// Splits CSV text into rows of cells by RFC 4180 (CR LF or LF line ends; blank lines skipped).
// A failure naming the line, in `language`, for a quote left open, text after a closing quote, a
// quote inside a value that does not start with one, or a NUL.
Result<std::vector<CsvRow>> parseCsv(const QString& text, Language language);
// The cells of every row, for text known to be well-formed (the program's own lines).
std::vector<QStringList> csvRows(const QString& text);
// One CSV line with the cells quoted where needed, ending in CR LF.
QString csvLine(const QStringList& cells);
