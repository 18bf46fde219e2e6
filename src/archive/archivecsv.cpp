// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV export. Each row's cells are written straight into the file's bytes: a full archive has
// some 1.5 million cells, and the table's texts (FormatArchiveRow) would build a QString each.
// The cells are those texts exactly, in Windows-1251; the tests hold the two side by side.
#include "archive/archivedownload.h"

#include "archive/exportbuffer.h"
#include "device/cformat.h"
#include "device/cp1251.h"
#include "device/timetext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

bool needsQuotes(QStringView cell) {
    return std::any_of(cell.begin(), cell.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == ' ' || (u >= 1 && u <= 31) || u == '"' || u == ',';
    });
}

// The same test on a cell's Windows-1251 bytes, in one pass with whether it holds a quote: the
// code page keeps ASCII as it is and writes no other character as an ASCII byte, so the answer
// is the text's.
void appendCell(std::string& out, const std::string& cell) {
    bool quoted = false, quote = false;
    for (const char c : cell) {
        const auto u = uint8_t(c);
        quote |= u == '"';
        quoted |= (u >= 1 && u <= ' ') || u == '"' || u == ',';
    }
    if (!quoted) {
        out += cell;
        return;
    }
    out += '"';
    if (!quote) {
        out += cell;
    } else {
        for (const char c : cell) {
            if (c == '"') out += '"';
            out += c;
        }
    }
    out += '"';
}

// csvCell's text encoded straight into the file (the titles).
void appendCsvCell(QByteArray& out, const QString& cell) {
    if (!needsQuotes(cell)) {
        appendCp1251(out, cell);
    } else if (cell.contains(QLatin1Char('"'))) {
        appendCp1251(out, csvCell(cell));
    } else {
        out.append('"');
        appendCp1251(out, cell);
        out.append('"');
    }
}

// The pieces of the cells, as the table's texts write them.
void number(std::string& s, long long value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    s.append(text, size_t(end - text));
}
// printf's "%.*f" (cFixed), with its spelling of an infinity or NaN.
void fixed(std::string& s, double value, int decimals) {
    char text[400];
    if (std::isfinite(value)) {
        const auto [end, error] =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
        if (error == std::errc()) {
            s.append(text, size_t(end - text));
            return;
        }
    }
    s += cFixed(value, decimals).toStdString();
}
// The text of `write` right-justified to `width` with `fill` (never cut).
template <class Write> void padded(std::string& s, size_t width, char fill, Write write) {
    const size_t start = s.size();
    write(s);
    const size_t length = s.size() - start;
    if (length < width) s.insert(start, width - length, fill);
}
void hex4(std::string& s, unsigned value) {
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value, 16).ptr;
    for (auto n = end - text; n < 4; ++n)
        s += '0';
    s.append(text, size_t(end - text));
}

// A row's cells, each built in `cell` and then written out with its quoting.
class RowWriter {
  public:
    RowWriter(std::string& out, Language language) : out_(out), times_(language) {}

    void row(const uint8_t* r, bool sim2InUse) {
        first_ = true;
        cell().append([&] { number(cell_, recordNumber(r)); });
        timeText_.resize(0);
        times_.append(timeText_, recordTime(r));
        cell_.clear();
        appendCp1251Text(timeText_);
        put();
        cell().append([&] {
            fixed(cell_, batteryVolts(r), 2);
            cell_ += " V";
        });
        cell().append([&] {
            number(cell_, temperatureCelsius(r));
            cell_ += " \xB0\x43"; // " °C"
        });
        cell().append([&] {
            padded(cell_, 3, ' ', [&](std::string& s) { number(s, sessionSeconds(r)); });
            cell_ += " s";
        });
        cell().append([&] { appendArchiveFlagText(cell_, r); });
        cell().append([&] { appendArchiveReasonText(cell_, r); });
        cell().append([&] { appendArchiveErrorText(cell_, r); });
        if (!gpsFailed(r)) {
            cell().append([&] { padded(cell_, 2, ' ', [&](std::string& s) { fixed(s, latitude(r), 6); }); });
            cell().append([&] { padded(cell_, 3, ' ', [&](std::string& s) { fixed(s, longitude(r), 6); }); });
            cell().append([&] { padded(cell_, 4, ' ', [&](std::string& s) { number(s, altitude(r)); }); });
            cell().append([&] { padded(cell_, 3, ' ', [&](std::string& s) { fixed(s, velocity(r), 1); }); });
            cell().append([&] { padded(cell_, 3, ' ', [&](std::string& s) { fixed(s, course(r), 1); }); });
            cell().append([&] {
                padded(cell_, 2, ' ', [&](std::string& s) { number(s, satellitesInView(r)); });
                cell_ += " (";
                number(cell_, glonassSatellites(r));
                cell_ += ')';
            });
        } else {
            empty(6);
        }
        sim(r, 1, !simFailed(r, 1));
        sim(r, 2, !simFailed(r, 2) && sim2InUse);
        cell().append([&] {
            switch (sentMark(r)) {
            case archivefield::SentToBoth:
                cell_ += "1,2";
                break;
            case archivefield::SentToServer2:
                cell_ += '2';
                break;
            case archivefield::SentToServer1:
                cell_ += '1';
                break;
            default:
                break;
            }
        });
        out_ += "\r\n";
    }

    void emptyRow() {
        first_ = true;
        empty(ArchiveColumns);
        out_ += "\r\n";
    }

  private:
    // Starts the next cell: `append(write)` fills it and puts it out.
    struct Next {
        RowWriter& w;
        template <class Write> void append(Write write) {
            w.cell_.clear();
            write();
            w.put();
        }
    };
    Next cell() { return {*this}; }

    void put() {
        if (!first_) out_ += ',';
        first_ = false;
        appendCell(out_, cell_);
    }
    void empty(int count) {
        cell_.clear();
        for (int i = 0; i < count; ++i)
            put();
    }
    void appendCp1251Text(const QString& text) {
        scratch_.resize(0);
        appendCp1251(scratch_, text);
        cell_.append(scratch_.constData(), size_t(scratch_.size()));
    }
    // A SIM's three cells: signal quality, "MCC,MNC", "LAC,CID" in hexadecimal; empty when not shown.
    void sim(const uint8_t* r, int which, bool shown) {
        if (!shown) {
            empty(3);
            return;
        }
        const SimFields f = simFields(r, which);
        cell().append([&] { number(cell_, f.csq); });
        cell().append([&] {
            padded(cell_, 3, '0', [&](std::string& s) { number(s, f.mcc); });
            cell_ += ',';
            padded(cell_, 2, '0', [&](std::string& s) { number(s, f.mnc); });
        });
        cell().append([&] {
            hex4(cell_, unsigned(f.lac));
            cell_ += ',';
            hex4(cell_, unsigned(f.cid));
        });
    }

    std::string& out_;
    DeviceTimeText times_;
    std::string cell_;
    QString timeText_;
    QByteArray scratch_;
    bool first_ = true;
};

} // namespace

QString csvCell(const QString& cell) {
    if (!needsQuotes(cell)) return cell;
    QString quoted = cell;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray archiveCsv(const ArchiveTable& table, Language language) {
    std::vector<int> rows(size_t(table.rowCount()));
    for (size_t row = 0; row < rows.size(); ++row)
        rows[row] = int(row);
    return archiveCsv(table, rows, language);
}

QByteArray archiveCsv(const ArchiveTable& table, const std::vector<int>& rows, Language language) {
    QByteArray titles;
    const QStringList texts = archiveTitles(language);
    for (int i = 0; i < texts.size(); ++i) {
        if (i) titles.append(',');
        appendCsvCell(titles, texts.at(i));
    }
    titles.append("\r\n", 2);
    // A row with both SIMs shown is some 180 bytes.
    ExportBuffer out(size_t(titles.size()) + rows.size() * 190);
    out.text().append(titles.constData(), size_t(titles.size()));
    RowWriter writer(out.text(), language);
    for (const int row : rows) {
        if (row >= 0 && size_t(row) < table.records.size())
            writer.row(table.records[size_t(row)].data(), table.sim2InUse);
        else
            writer.emptyRow();
        out.piece();
    }
    return out.take();
}
