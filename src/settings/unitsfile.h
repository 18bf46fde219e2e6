// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The units file of a provisioning line: a CSV table whose `imei` or `device_id` column names a
// tracker and whose other columns are setting keys with that tracker's own values.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

class UnitsFile {
  public:
    // Reads the table (UTF-8, comma-separated, double quotes around values that need them).
    // False, with `error` naming the line or column, for a table a line cannot use.
    bool parse(const QByteArray& bytes, QString* error);

    // The key=value pairs of the row for a tracker, by its IMEI or device ID; empty cells are
    // left out (the template's value stays). Nothing when no row names the tracker.
    std::optional<std::vector<std::pair<QString, QString>>> rowFor(const QString& imei,
                                                                   const QString& deviceId) const;
    int rows() const { return int(rows_.size()); }

  private:
    QStringList header_;
    std::vector<QStringList> rows_;
};

// Splits CSV text into rows of cells (RFC 4180 quoting; CR LF or LF line ends).
std::vector<QStringList> csvRows(const QString& text);
// One CSV line with the cells quoted where needed, ending in CR LF.
QString csvLine(const QStringList& cells);
