// SPDX-License-Identifier: GPL-3.0-or-later
// A support bundle read within bounds. The CBOR is walked as a stream, not made into one value
// first: each section is counted against its limit as it is read, and each entry checked before
// the next one is taken, so a file made to take memory (millions of empty entries well within
// the size limit) is refused having kept little, and a valid one takes about what it holds.
#include "device/reports.h"
#include "replay/bundle.h"

#include <QCborStreamReader>
#include <QCborValue>
#include <limits>
#include <optional>

namespace {

constexpr int MaxDepth = 16;            // nothing of a bundle nests deeper
constexpr qint64 MaxValues = 2'000'000; // a bundle of 100,000 reports holds some 600,000
constexpr qint64 MaxSmallItems = 10000; // values of a small map (identity, system, diagnosis, secrets)
constexpr qsizetype MaxKeyBytes = 64;
constexpr qsizetype MaxTextBytes = 4096;     // `created`, `program`
constexpr qsizetype MaxLogLineBytes = 65536; // a line of the event log
constexpr qint64 MaxReportValues = 16;       // values of one report's map (ms and bytes, and room)

const BiText NotABundle{"это не пакет поддержки Trovik", "it is not a Trovik support bundle"};
const BiText Corrupt{"данные CBOR обрываются или испорчены", "its CBOR data is cut short or corrupt"};

QString bad(const BiText& what, Language language) {
    return BiText{"пакет поддержки повреждён: %1", "the support bundle is damaged: %1"}.text(language).arg(
        what.text(language));
}

bool clean(QCborStreamReader& r) {
    return r.lastError() == QCborError::NoError;
}

// Moves past the value at hand keeping nothing. False on bad CBOR, nesting deeper than `depth`
// or more than `most` values counted in `count`.
bool skipValue(QCborStreamReader& r, int depth, qint64& count, qint64 most) {
    while (r.isTag())
        if (!r.next()) return false;
    if (++count > most) return false;
    if (r.isContainer()) {
        if (depth <= 0 || !r.enterContainer()) return false;
        while (clean(r) && r.hasNext())
            if (!skipValue(r, depth - 1, count, most)) return false;
        return clean(r) && r.leaveContainer();
    }
    if (r.type() == QCborStreamReader::Invalid) return false;
    return r.next();
}

bool skipValue(QCborStreamReader& r) {
    qint64 count = 0;
    return skipValue(r, MaxDepth, count, std::numeric_limits<qint64>::max());
}

// The whole of a text or byte string of at most `most` bytes; false when it is longer (nothing
// more of it is read) or bad.
bool readChunks(QCborStreamReader& r, qsizetype most, QByteArray& out) {
    out.clear();
    for (;;) {
        const qsizetype size = r.currentStringChunkSize();
        if (size < 0 || size > most - out.size()) return false;
        const qsizetype at = out.size();
        out.resize(at + size);
        const auto chunk = r.readStringChunk(out.data() + at, size);
        if (chunk.status == QCborStreamReader::EndOfString) {
            out.resize(at);
            return true;
        }
        if (chunk.status != QCborStreamReader::Ok) return false;
        out.resize(at + chunk.data);
    }
}

bool readText(QCborStreamReader& r, qsizetype most, QString& out) {
    if (!r.isString()) return false;
    QByteArray utf8;
    if (!readChunks(r, most, utf8)) return false;
    out = QString::fromUtf8(utf8);
    return true;
}

bool readBytes(QCborStreamReader& r, qsizetype most, QByteArray& out) {
    return r.isByteArray() && readChunks(r, most, out);
}

// A key of a map: a short text, or empty for any other (its value is then passed over); none
// when the CBOR is bad.
std::optional<QString> readKey(QCborStreamReader& r) {
    QString key;
    if (r.isString() && readText(r, MaxKeyBytes, key)) return key;
    if (!clean(r) || !skipValue(r)) return std::nullopt;
    return QString();
}

// A small map of any content, counted before it is made into a value; an empty map for another
// kind of value. False when it is larger than a bundle's small maps are.
bool readSmallMap(QCborStreamReader& r, const QByteArray& bytes, QCborMap& out) {
    const qint64 from = r.currentOffset();
    const bool isMap = r.isMap();
    qint64 count = 0;
    if (!skipValue(r, 8, count, MaxSmallItems)) return false;
    if (isMap) out = QCborValue::fromCbor(bytes.mid(from, r.currentOffset() - from)).toMap();
    return true;
}

bool readNumber(QCborStreamReader& r, double& out) {
    if (r.isDouble())
        out = r.toDouble();
    else if (r.isFloat())
        out = double(r.toFloat());
    else if (r.isFloat16())
        out = double(float(r.toFloat16()));
    else if (r.isInteger())
        out = double(r.toInteger());
    return skipValue(r);
}

// An array of at most `most` entries, each taken by `entry` as it comes; false when it is not an
// array, is longer, or an entry is refused.
template <typename Entry> bool readArray(QCborStreamReader& r, size_t most, Entry entry) {
    if (!r.isArray()) return false;
    if (r.isLengthKnown() && r.length() > most) return false; // said before a byte of it is read
    if (!r.enterContainer()) return false;
    size_t count = 0;
    while (clean(r) && r.hasNext()) {
        if (++count > most || !entry()) return false;
    }
    return clean(r) && r.leaveContainer();
}

// What a section may still take when it has `held` entries (a key given twice adds to them).
size_t roomFor(size_t held, size_t most) {
    return held < most ? most - held : 0;
}

// One status or text report: {ms, bytes}, its time never before the one before it.
bool readReport(QCborStreamReader& r, qint64& last, std::vector<ReplayScript::Input>& reports) {
    if (!r.isMap() || (r.isLengthKnown() && r.length() > quint64(MaxReportValues / 2)) || !r.enterContainer())
        return false;
    std::optional<qint64> ms;
    QByteArray data;
    qint64 values = 0;
    while (clean(r) && r.hasNext()) {
        const QString key = readKey(r).value_or(QString());
        if (!clean(r)) return false;
        if (key == QLatin1String("ms") && r.isInteger()) {
            ms = r.toInteger();
            if (!r.next()) return false;
        } else if (key == QLatin1String("bytes") && r.isByteArray()) {
            if (!readBytes(r, reports::InputLength, data)) return false;
        } else if (!skipValue(r, 4, values, MaxReportValues)) {
            return false;
        }
    }
    if (!clean(r) || !r.leaveContainer()) return false;
    if (!ms || *ms < last || data.isEmpty()) return false;
    last = *ms;
    reports.push_back({last, int(data.size()), data});
    return true;
}

// A list of byte strings, each exactly `length` bytes starting with `id`, at most `most` of them.
bool readByteList(QCborStreamReader& r, qsizetype length, uint8_t id, size_t most,
                  std::vector<QByteArray>& out) {
    return readArray(r, roomFor(out.size(), most), [&] {
        QByteArray b;
        if (!readBytes(r, length, b) || b.size() != length || uint8_t(b[0]) != id) return false;
        out.push_back(b);
        return true;
    });
}

struct Head {
    bool cbor = false; // the whole file is well-formed CBOR of a bundle's depth
    bool small = true; // it holds no more values than a bundle does
    bool deep = false; // it nests deeper than a bundle does
    bool map = false;
    QString format;
    std::optional<qint64> version;
};

// The first walk: the whole file checked as CBOR, keeping only its format and version, so that a
// damaged file, another kind of file and a newer bundle are told as such before any section is.
Head headOf(const QByteArray& bytes) {
    Head head;
    QCborStreamReader r(bytes);
    qint64 values = 0;
    const auto skip = [&] {
        if (skipValue(r, MaxDepth, values, MaxValues)) return true;
        head.small = values <= MaxValues;
        head.deep = head.small && clean(r);
        return false;
    };
    while (r.isTag())
        if (!r.next()) return head;
    head.map = r.isMap();
    if (!head.map) {
        head.cbor = skip();
        return head;
    }
    if (!r.enterContainer()) return head;
    while (clean(r) && r.hasNext()) {
        const std::optional<QString> key = readKey(r);
        if (!key) return head;
        if (*key == QLatin1String("format") && r.isString()) {
            if (!readText(r, MaxKeyBytes, head.format) && !(clean(r) && skip())) return head;
        } else if (*key == QLatin1String("version") && r.isInteger()) {
            head.version = r.toInteger();
            if (!r.next()) return head;
        } else if (!skip()) {
            return head;
        }
    }
    head.cbor = clean(r) && r.leaveContainer();
    return head;
}

} // namespace

Result<Bundle> decodeBundle(const QByteArray& bytes, Language language) {
    if (!looksLikeBundle(bytes)) return fail(NotABundle.text(language));
    const Head head = headOf(bytes);
    if (!head.small)
        return fail(
            bad({"в нём больше записей, чем бывает в пакете", "it holds more entries than a bundle does"},
                language));
    if (head.deep)
        return fail(bad({"данные вложены глубже, чем в пакете", "its data is nested deeper than a bundle's"},
                        language));
    if (!head.cbor) return fail(bad(Corrupt, language));
    if (!head.map || head.format != QLatin1String(bundle::Format)) return fail(NotABundle.text(language));
    if (!head.version || *head.version < 1)
        return fail(bad({"версия формата не годится", "its format version is not valid"}, language));
    if (*head.version > bundle::Version)
        return fail(BiText{"пакет сделан более новой версией Trovik (формат %1, эта версия читает до %2)",
                           "the bundle was made by a newer Trovik (format %1, this one reads up to %2)"}
                        .text(language)
                        .arg(*head.version)
                        .arg(bundle::Version));

    Bundle b;
    QCborStreamReader r(bytes);
    while (r.isTag())
        r.next();
    r.enterContainer();
    bool reportsSeen = false;
    QCborMap identity, secrets;
    const auto refuse = [&](const BiText& what) { return fail(bad(what, language)); };
    while (clean(r) && r.hasNext()) {
        const std::optional<QString> named = readKey(r);
        if (!named) return refuse(Corrupt);
        const QString& key = *named;
        if (key == QLatin1String("created") || key == QLatin1String("program")) {
            QString& text = key == QLatin1String("created") ? b.created : b.program;
            if (r.isString() ? !readText(r, MaxTextBytes, text) : !skipValue(r))
                return refuse({"текст слишком длинный", "a text is too long"});
        } else if (key == QLatin1String("system") || key == QLatin1String("identity") ||
                   key == QLatin1String("diagnosis") || key == QLatin1String("secrets")) {
            QCborMap& map = key == QLatin1String("system")     ? b.system
                            : key == QLatin1String("identity") ? identity
                            : key == QLatin1String("secrets")  ? secrets
                                                               : b.diagnosis;
            if (!readSmallMap(r, bytes, map))
                return fail(
                    bad({"в разделе %1 слишком много данных", "its section %1 holds too much"}, language)
                        .arg(key));
        } else if (key == QLatin1String("seconds")) {
            if (!readNumber(r, b.seconds)) return refuse(Corrupt);
        } else if (key == QLatin1String("reports")) {
            reportsSeen = true;
            const size_t room = roomFor(b.reports.size(), size_t(bundle::MaxReports));
            qint64 last = b.reports.empty() ? 0 : b.reports.back().ms;
            bool valid = true;
            if (!readArray(r, room, [&] { return valid = readReport(r, last, b.reports); }))
                return refuse(valid
                                  ? BiText{"нет списка отчётов", "its list of reports is missing or too long"}
                                  : BiText{"отчёт не годится", "a report is not valid"});
        } else if (key == QLatin1String("log")) {
            const size_t room = roomFor(size_t(b.log.size()), size_t(bundle::MaxLogLines));
            const bool taken = !r.isArray() ? skipValue(r) : readArray(r, room, [&] {
                QString line;
                // As a reader of the first version did: anything but a text is an empty line.
                if (r.isString() ? !readText(r, MaxLogLineBytes, line) : !skipValue(r)) return false;
                b.log << line;
                return true;
            });
            if (!taken) return refuse({"журнал слишком длинный", "its log is too long"});
        } else if (key == QLatin1String("settings")) {
            QByteArray record;
            if (!readBytes(r, reports::SettingsLength, record) || record.size() != reports::SettingsLength ||
                uint8_t(record[0]) != reports::Settings)
                return refuse({"запись настроек не годится", "its settings record is not valid"});
            // A bundle of an earlier build holds the APN passwords and PINs: told as set, then blanked.
            keepSettingsRecord(b, record);
        } else if (key == QLatin1String("recent")) {
            if (!readByteList(r, reports::RecentRecordLength, reports::RecentRecord,
                              size_t(reports::RecentRecordRequests), b.recent))
                return refuse({"последние записи не годятся", "its recent records are not valid"});
        } else if (key == QLatin1String("flash")) {
            if (!readByteList(r, reports::FlashBlockLength, reports::FlashBlock,
                              size_t(reports::FlashBlockCount), b.flash))
                return refuse({"блоки флеш-памяти не годятся", "its flash blocks are not valid"});
        } else if (key == QLatin1String("unanswered")) {
            // A few small maps: counted before they are made into values.
            const qint64 from = r.currentOffset();
            qint64 values = 0;
            if (!skipValue(r, 4, values, 8 * bundle::MaxUnanswered + 1) ||
                !readUnansweredRequests(QCborValue::fromCbor(bytes.mid(from, r.currentOffset() - from)),
                                        b.unanswered))
                return refuse({"запросы без ответа не годятся", "its unanswered requests are not valid"});
        } else if (!skipValue(r)) {
            return refuse(Corrupt);
        }
    }
    if (!clean(r)) return fail(bad(Corrupt, language));
    if (!reportsSeen) return refuse({"нет списка отчётов", "its list of reports is missing or too long"});
    // Qt converts a double to an integer without a range check; a field meant to be whole is
    // read only when it is.
    const auto whole = [](const QCborValue& v) { return v.isInteger() ? v.toInteger() : 0; };
    b.deviceId = int32_t(whole(identity.value(QLatin1String("deviceId"))));
    b.imei = whole(identity.value(QLatin1String("imei")));
    b.firmware = identity.value(QLatin1String("firmware")).toString();
    for (auto it = b.secretsSet.begin(); it != b.secretsSet.end(); ++it)
        if (const QCborValue told = secrets.value(it.key()); told.isBool())
            it.value() = it.value() || told.toBool();
    return b;
}
