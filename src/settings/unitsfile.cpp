// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/unitsfile.h"

#include "language/uilanguage.h"
#include "settings/editormodel.h"

#include <QStringDecoder>

namespace {

// An id cell as digits without leading zeros ("0" for zero); empty when the cell is empty,
// nothing when it is not a number of at most `digits` digits.
std::optional<QString> idOf(const QString& cell, int digits) {
    const QString text = cell.trimmed();
    if (text.isEmpty()) return QString();
    // Only ASCII digits pass; a sign, a letter or a blank between digits makes the whole cell
    // invalid.
    for (const QChar c : text)
        if (c < '0' || c > '9') return std::nullopt;
    qsizetype zeros = 0;
    // Stopping one short of the end keeps the last digit, so "000" becomes "0" and not the empty
    // text that means no id was given.
    while (zeros < text.size() - 1 && text.at(zeros) == '0')
        ++zeros;
    // The limit counts digits after the zeros are dropped: with a limit of 10, "0001234567890" is
    // accepted as "1234567890".
    if (text.size() - zeros > digits) return std::nullopt;
    return text.mid(zeros);
}

constexpr int ImeiDigits = 15, DeviceIdDigits = 10;

} // namespace

Result<std::vector<CsvRow>> parseCsv(const QString& text, Language language) {
    enum class At { Start, Plain, Quoted, AfterQuote } at = At::Start;
    std::vector<CsvRow> rows;
    QStringList row;
    QString cell;
    int line = 1, rowLine = 1, quoteLine = 1;
    const auto endCell = [&] {
        row << cell;
        cell.clear();
        at = At::Start;
    };
    const auto endRow = [&] {
        endCell();
        if (!(row.size() == 1 && row[0].isEmpty())) rows.push_back({rowLine, row});
        row.clear();
    };
    const auto refused = [language](int where, const char* ru, const char* en) {
        return fail(BiText{ru, en}.text(language).arg(where));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isNull()) return refused(line, "строка %1: байт NUL", "line %1: a NUL byte");
        if (at == At::Quoted) {
            if (c == '"' && i + 1 < text.size() && text.at(i + 1) == '"') {
                cell += c;
                ++i;
            } else if (c == '"') {
                at = At::AfterQuote;
            } else {
                if (c == '\n') ++line;
                cell += c;
            }
        } else if (c == ',') {
            endCell();
        } else if (c == '\n' || (c == '\r' && (i + 1 == text.size() || text.at(i + 1) == '\n'))) {
            if (c == '\r') ++i; // CR LF, or a CR that ends the text
            endRow();
            rowLine = ++line;
        } else if (at == At::AfterQuote) {
            return refused(line, "строка %1: текст после закрывающей кавычки значения",
                           "line %1: text after the closing quote of a value");
        } else if (c == '"') {
            if (at == At::Plain)
                return refused(line, "строка %1: кавычка внутри значения, которое начинается не с кавычки",
                               "line %1: a quote inside a value that does not start with one");
            at = At::Quoted;
            quoteLine = line;
        } else {
            cell += c;
            at = At::Plain;
        }
    }
    if (at == At::Quoted)
        return refused(quoteLine, "строка %1: открытая здесь кавычка не закрыта до конца файла",
                       "line %1: the quote opened here is not closed before the end of the file");
    if (at != At::Start || !cell.isEmpty() || !row.isEmpty()) endRow();
    return rows;
}

// A parse failure gives an empty list, which the caller cannot tell from empty text.
std::vector<QStringList> csvRows(const QString& text) {
    Result<std::vector<CsvRow>> rows = parseCsv(text, Language::English);
    std::vector<QStringList> cells;
    if (!rows) return cells;
    for (CsvRow& r : *rows)
        cells.push_back(std::move(r.cells));
    return cells;
}

QString csvLine(const QStringList& cells) {
    QStringList quoted;
    for (const QString& c : cells) {
        // Blanks at the ends need no quotes, since parseCsv() keeps them. A cell a"b is written as
        // "a""b" with the outer quotes included.
        if (c.contains(',') || c.contains('"') || c.contains('\n') || c.contains('\r'))
            quoted << '"' + QString(c).replace(QLatin1String("\""), QLatin1String("\"\"")) + '"';
        else
            quoted << c;
    }
    return quoted.join(',') + QStringLiteral("\r\n");
}

Result<> UnitsFile::parse(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return fail(BiText{"файл трекеров не в UTF-8 (сохраните его как CSV UTF-8)",
                           "the units file is not UTF-8 text (save it as CSV UTF-8)"}
                        .text(language_));
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const Result<std::vector<CsvRow>> parsed = parseCsv(text, language_);
    if (!parsed)
        return fail(BiText{"файл трекеров, %1", "the units file, %1"}.text(language_).arg(parsed.reason()));
    const std::vector<CsvRow>& rows = *parsed;
    if (rows.empty())
        return fail(BiText{"файл трекеров пуст; его первая строка называет столбцы",
                           "the units file is empty; its first line names the columns"}
                        .text(language_));
    header_.clear();
    for (const QString& h : rows.front().cells)
        header_ << h.trimmed();
    const qsizetype imeiColumn = header_.indexOf("imei"), idColumn = header_.indexOf("device_id");
    if (imeiColumn < 0 && idColumn < 0)
        return fail(BiText{"в файле трекеров нужен столбец imei или device_id",
                           "the units file needs an imei or a device_id column"}
                        .text(language_));
    for (qsizetype c = 0; c < header_.size(); ++c) {
        const QString& column = header_[c];
        if (c != imeiColumn && c != idColumn && !editor::setting(column))
            return fail(BiText{
                "в файле трекеров столбец \"%1\", это не ключ настройки (см. trovik-cli settings keys)",
                "the units file has a column \"%1\" that is not a setting key "
                "(see trovik-cli settings keys)"}
                            .text(language_)
                            .arg(column.left(80)));
        if (header_.indexOf(column) != c)
            return fail(BiText{"в файле трекеров столбец \"%1\" назван дважды",
                               "the units file names the column \"%1\" twice"}
                            .text(language_)
                            .arg(column));
    }
    rows_.clear();
    for (size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& csv = rows[r];
        if (csv.cells.size() != header_.size())
            return fail(BiText{"строка %1 файла трекеров: ячеек %2, а первая строка называет %3",
                               "line %1 of the units file has %2 cells where the first line names %3"}
                            .text(language_)
                            .arg(csv.line)
                            .arg(csv.cells.size())
                            .arg(header_.size()));
        Row row{csv.line, csv.cells, {}, {}};
        const auto id = [&](qsizetype column, int digits, QString* into) {
            if (column < 0) return true;
            const std::optional<QString> value = idOf(csv.cells[column], digits);
            if (value) *into = *value;
            return bool(value);
        };
        if (!id(imeiColumn, ImeiDigits, &row.imei) || !id(idColumn, DeviceIdDigits, &row.deviceId))
            return fail(
                BiText{"строка %1 файла трекеров: imei — до 15 цифр, device_id — до 10 цифр",
                       "line %1 of the units file: an imei is up to 15 digits, a device_id up to 10 digits"}
                    .text(language_)
                    .arg(csv.line));
        for (const Row& earlier : rows_) {
            const bool sameImei = !row.imei.isEmpty() && earlier.imei == row.imei;
            if (sameImei || (!row.deviceId.isEmpty() && earlier.deviceId == row.deviceId))
                return fail(BiText{"строки %1 и %2 файла трекеров называют один трекер (%3 %4)",
                                   "lines %1 and %2 of the units file name the same unit (%3 %4)"}
                                .text(language_)
                                .arg(earlier.line)
                                .arg(row.line)
                                .arg(sameImei ? QStringLiteral("imei") : QStringLiteral("device_id"),
                                     sameImei ? row.imei : row.deviceId));
        }
        rows_.push_back(std::move(row));
    }
    return {};
}

Result<std::optional<UnitValues>> UnitsFile::rowFor(const QString& imei, const QString& deviceId) const {
    const QString unitImei = idOf(imei, ImeiDigits).value_or(QString());
    const QString unitId = idOf(deviceId, DeviceIdDigits).value_or(QString());
    const Row* found = nullptr;
    for (const Row& row : rows_) {
        const bool byImei = !row.imei.isEmpty() && row.imei == unitImei;
        const bool byId = !row.deviceId.isEmpty() && row.deviceId == unitId;
        if (!byImei && !byId) continue;
        if (found)
            return fail(BiText{"строки %1 и %2 файла трекеров называют этот трекер",
                               "lines %1 and %2 of the units file both name this unit"}
                            .text(language_)
                            .arg(found->line)
                            .arg(row.line));
        found = &row;
    }
    if (!found) return std::optional<UnitValues>();
    if ((!found->imei.isEmpty() && found->imei != unitImei) ||
        (!found->deviceId.isEmpty() && found->deviceId != unitId))
        return fail(
            BiText{"строка %1 файла трекеров называет IMEI %2 и ID %3, а у этого трекера IMEI %4 и ID %5",
                   "line %1 of the units file names IMEI %2 with device ID %3, but this unit is IMEI %4, "
                   "device ID %5"}
                .text(language_)
                .arg(found->line)
                .arg(found->imei, found->deviceId, imei, deviceId));
    UnitValues values;
    for (qsizetype c = 0; c < header_.size(); ++c)
        if (header_[c] != "imei" && header_[c] != "device_id" && !found->cells[c].isEmpty())
            values.emplace_back(header_[c], found->cells[c]);
    return std::optional<UnitValues>(std::move(values));
}
