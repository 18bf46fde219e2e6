// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/bundle.h"

#include "device/reports.h"
#include "replay/exchange.h"

#include <QCborArray>
#include <QCborValue>
#include <algorithm>

namespace {

constexpr uint8_t SelfDescribed[] = {0xd9, 0xd9, 0xf7}; // tag 55799

QCborValue bytesValue(const QByteArray& b) {
    return QCborValue(b);
}

QCborArray byteList(const std::vector<QByteArray>& list) {
    QCborArray a;
    for (const QByteArray& b : list)
        a.append(bytesValue(b));
    return a;
}

// Qt converts a double to an integer without a range check; a field meant to be whole is read
// only when it is.
qint64 wholeNumber(const QCborValue& v) {
    return v.isInteger() ? v.toInteger() : 0;
}

QString bad(const BiText& what, Language language) {
    return BiText{"пакет поддержки повреждён: %1", "the support bundle is damaged: %1"}.text(language).arg(
        what.text(language));
}

// A list of byte strings, each exactly `length` bytes starting with `id`, at most `most` of them.
bool readByteList(const QCborValue& v, qsizetype length, uint8_t id, size_t most,
                  std::vector<QByteArray>& out) {
    if (v.isUndefined()) return true;
    if (!v.isArray() || size_t(v.toArray().size()) > most) return false;
    for (const QCborValue& item : v.toArray()) {
        const QByteArray b = item.toByteArray();
        if (!item.isByteArray() || b.size() != length || uint8_t(b[0]) != id) return false;
        out.push_back(b);
    }
    return true;
}

// Where the tracker did not answer: at most a few, each a report ID and a count of replies before it.
bool readUnanswered(const QCborValue& v, std::vector<UnansweredRequest>& out) {
    if (v.isUndefined()) return true;
    if (!v.isArray() || v.toArray().size() > bundle::MaxUnanswered) return false;
    for (const QCborValue& item : v.toArray()) {
        const QCborValue report = item.toMap().value(QLatin1String("report"));
        const QCborValue after = item.toMap().value(QLatin1String("after"));
        if (!report.isInteger() || report.toInteger() < 0 || report.toInteger() > 255 || !after.isInteger() ||
            after.toInteger() < 0 || after.toInteger() > reports::FlashBlockCount)
            return false;
        out.push_back({uint8_t(report.toInteger()), int(after.toInteger())});
    }
    return true;
}

} // namespace

QByteArray encodeBundle(const Bundle& b) {
    QCborMap m;
    m[QLatin1String("format")] = QLatin1String(bundle::Format);
    m[QLatin1String("version")] = bundle::Version;
    m[QLatin1String("created")] = b.created;
    m[QLatin1String("program")] = b.program;
    m[QLatin1String("system")] = b.system;
    QCborMap identity;
    identity[QLatin1String("deviceId")] = b.deviceId;
    identity[QLatin1String("imei")] = b.imei;
    identity[QLatin1String("firmware")] = b.firmware;
    m[QLatin1String("identity")] = identity;
    m[QLatin1String("seconds")] = b.seconds;
    QCborArray reports;
    for (const ReplayScript::Input& r : b.reports) {
        QCborMap one;
        one[QLatin1String("ms")] = r.ms;
        one[QLatin1String("bytes")] = bytesValue(r.bytes);
        reports.append(one);
    }
    m[QLatin1String("reports")] = reports;
    m[QLatin1String("log")] = QCborArray::fromStringList(b.log);
    if (!b.settings.isEmpty()) m[QLatin1String("settings")] = bytesValue(b.settings);
    m[QLatin1String("recent")] = byteList(b.recent);
    m[QLatin1String("flash")] = byteList(b.flash);
    if (!b.unanswered.empty()) {
        QCborArray unanswered;
        for (const UnansweredRequest& u : b.unanswered) {
            QCborMap one;
            one[QLatin1String("report")] = u.reportId;
            one[QLatin1String("after")] = u.after;
            unanswered.append(one);
        }
        m[QLatin1String("unanswered")] = unanswered;
    }
    m[QLatin1String("diagnosis")] = b.diagnosis;
    return QByteArray(reinterpret_cast<const char*>(SelfDescribed), 3) + QCborValue(m).toCbor();
}

bool looksLikeBundle(const QByteArray& bytes) {
    return bytes.startsWith(QByteArray(reinterpret_cast<const char*>(SelfDescribed), 3));
}

Result<Bundle> decodeBundle(const QByteArray& bytes, Language language) {
    if (!looksLikeBundle(bytes))
        return fail(
            BiText{"это не пакет поддержки Trovik", "it is not a Trovik support bundle"}.text(language));
    QCborParserError error;
    QCborValue top = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError)
        return fail(
            bad({"данные CBOR обрываются или испорчены", "its CBOR data is cut short or corrupt"}, language));
    if (top.isTag()) top = top.taggedValue();
    const QCborMap m = top.toMap();
    if (!top.isMap() || m.value(QLatin1String("format")).toString() != QLatin1String(bundle::Format))
        return fail(
            BiText{"это не пакет поддержки Trovik", "it is not a Trovik support bundle"}.text(language));
    const QCborValue version = m.value(QLatin1String("version"));
    if (!version.isInteger() || version.toInteger() < 1)
        return fail(bad({"версия формата не годится", "its format version is not valid"}, language));
    if (version.toInteger() > bundle::Version)
        return fail(BiText{"пакет сделан более новой версией Trovik (формат %1, эта версия читает до %2)",
                           "the bundle was made by a newer Trovik (format %1, this one reads up to %2)"}
                        .text(language)
                        .arg(version.toInteger())
                        .arg(bundle::Version));
    Bundle b;
    b.created = m.value(QLatin1String("created")).toString();
    b.program = m.value(QLatin1String("program")).toString();
    b.system = m.value(QLatin1String("system")).toMap();
    const QCborMap identity = m.value(QLatin1String("identity")).toMap();
    b.deviceId = int32_t(wholeNumber(identity.value(QLatin1String("deviceId"))));
    b.imei = wholeNumber(identity.value(QLatin1String("imei")));
    b.firmware = identity.value(QLatin1String("firmware")).toString();
    b.seconds = m.value(QLatin1String("seconds")).toDouble();
    const QCborValue reports = m.value(QLatin1String("reports"));
    if (!reports.isArray() || reports.toArray().size() > bundle::MaxReports)
        return fail(bad({"нет списка отчётов", "its list of reports is missing or too long"}, language));
    qint64 last = 0;
    for (const QCborValue& item : reports.toArray()) {
        const QCborMap one = item.toMap();
        const QCborValue ms = one.value(QLatin1String("ms"));
        const QByteArray data = one.value(QLatin1String("bytes")).toByteArray();
        if (!ms.isInteger() || ms.toInteger() < last || data.isEmpty() || data.size() > reports::InputLength)
            return fail(bad({"отчёт не годится", "a report is not valid"}, language));
        last = ms.toInteger();
        b.reports.push_back({last, int(data.size()), data});
    }
    for (const QCborValue& line : m.value(QLatin1String("log")).toArray())
        b.log << line.toString();
    const QCborValue settings = m.value(QLatin1String("settings"));
    if (!settings.isUndefined()) {
        b.settings = settings.toByteArray();
        if (!settings.isByteArray() || b.settings.size() != reports::SettingsLength ||
            uint8_t(b.settings[0]) != reports::Settings)
            return fail(bad({"запись настроек не годится", "its settings record is not valid"}, language));
        Exchange e{0, Exchange::Kind::Get, reports::Settings, int(b.settings.size()), b.settings};
        blankControlPassword(e);
        b.settings = e.bytes;
    }
    if (!readByteList(m.value(QLatin1String("recent")), reports::RecentRecordLength, reports::RecentRecord,
                      size_t(reports::RecentRecordRequests), b.recent))
        return fail(bad({"последние записи не годятся", "its recent records are not valid"}, language));
    if (!readByteList(m.value(QLatin1String("flash")), reports::FlashBlockLength, reports::FlashBlock,
                      size_t(reports::FlashBlockCount), b.flash))
        return fail(bad({"блоки флеш-памяти не годятся", "its flash blocks are not valid"}, language));
    if (!readUnanswered(m.value(QLatin1String("unanswered")), b.unanswered))
        return fail(
            bad({"запросы без ответа не годятся", "its unanswered requests are not valid"}, language));
    b.diagnosis = m.value(QLatin1String("diagnosis")).toMap();
    return b;
}

ReplayScript bundleScript(const Bundle& b) {
    ReplayScript s;
    s.inputs = b.reports;
    if (!b.settings.isEmpty()) s.replies[reports::Settings].push_back({int(b.settings.size()), b.settings});
    for (const QByteArray& r : b.recent)
        s.replies[reports::RecentRecord].push_back({int(r.size()), r});
    for (const QByteArray& f : b.flash)
        s.replies[reports::FlashBlock].push_back({int(f.size()), f});
    // The request the tracker left unanswered fails where it did, not on a reply the bundle never had.
    for (const UnansweredRequest& u : b.unanswered) {
        std::vector<ReplayScript::Reply>& list = s.replies[u.reportId];
        list.insert(list.begin() + std::min<qsizetype>(u.after, qsizetype(list.size())), {-1, {}});
    }
    return s;
}

QString requestName(const UnansweredRequest& u, Language language) {
    switch (u.reportId) {
    case reports::Settings:
        return BiText{"запись настроек", "the settings record"}.text(language);
    case reports::RecentRecord:
        return BiText{"недавняя запись %1", "recent record %1"}.text(language).arg(u.after);
    case reports::FlashBlock:
        return BiText{"блок флеш-памяти %1", "flash block %1"}.text(language).arg(u.after);
    }
    return BiText{"отчёт %1 после ответов: %2", "report %1 after %2 replies"}
        .text(language)
        .arg(u.reportId)
        .arg(u.after);
}

QStringList bundleSummary(const Bundle& b, Language language) {
    const auto t = [language](const BiText& text) { return text.text(language); };
    int statuses = 0, texts = 0;
    for (const ReplayScript::Input& r : b.reports)
        (uint8_t(r.bytes[0]) == reports::Status ? statuses : texts) += 1;
    QStringList lines;
    lines << t({"Трекер: ID %1, IMEI %2, ПО %3", "Tracker: ID %1, IMEI %2, firmware %3"})
                 .arg(b.deviceId)
                 .arg(b.imei)
                 .arg(b.firmware.isEmpty() ? QStringLiteral("?") : b.firmware);
    lines << t({"Отчёты о состоянии: %1, текстовые отчёты: %2 (строк журнала: %3) за %4 с",
                "Status reports: %1, text reports: %2 (log lines: %3) over %4 s"})
                 .arg(statuses)
                 .arg(texts)
                 .arg(b.log.size())
                 .arg(b.seconds);
    lines << (b.settings.isEmpty() ? t({"Запись настроек: не прочитана", "Settings record: not read"})
                                   : t({"Запись настроек: %1 байт, без пароля управления",
                                        "Settings record: %1 bytes, without the control password"})
                                         .arg(b.settings.size()));
    lines << t({"Архив: последних записей %1, блоков флеш-памяти %2",
                "Archive: %1 recent records, %2 flash blocks"})
                 .arg(b.recent.size())
                 .arg(b.flash.size());
    for (const UnansweredRequest& u : b.unanswered)
        lines << t({"Трекер не ответил на запрос: %1", "The tracker did not answer: %1"})
                     .arg(requestName(u, language));
    lines << t({"Диагностика: %1", "Diagnosis: %1"})
                 .arg(b.diagnosis.value(QLatin1String("usable")).toBool()
                          ? t({"трекер готов к работе", "the tracker is usable"})
                          : t({"трекер недоступен", "the tracker cannot be used"}));
    lines << t({"Программа: %1; система: %2", "Program: %1; system: %2"})
                 .arg(b.program, b.system.value(QLatin1String("name")).toString());
    return lines;
}
