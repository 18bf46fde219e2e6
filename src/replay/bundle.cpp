// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/bundle.h"

#include "device/reports.h"
#include "settings/editormodel.h"
#include "settings/recordfields.h"

#include <QCborArray>
#include <QCborValue>
#include <algorithm>

namespace {

// Turns a support bundle into the forms others use: CBOR bytes, a script that replays the tracker,
// and a summary in either language. keepSettingsRecord has to see a settings record before it is
// blanked, because its flags of which secrets were set cannot be worked out afterwards.
// encodeBundle writes those flags beside the blanked record, and decodeBundle merges them back.
// The order of the archive replies matters throughout, since an unanswered request is placed by
// how many replies came before it.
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

// The record with every secret's bytes zero (the control password's as recordings blank it).
QByteArray withoutSecrets(QByteArray record) {
    // A record cut short is blanked as far as it goes: a field of 8 bytes at offset 10 in a
    // 12-byte record loses bytes 10 and 11. The parameter is a copy, so the caller's record keeps
    // its bytes.
    for (const RecordField& f : record::secretFields())
        for (int i = f.offset; i < f.offset + f.width && i < record.size(); ++i)
            record[i] = '\0';
    return record;
}

// decodeBundle looks up the file's flags under these same keys, so changing one loses that flag
// for bundles already written.
QString keyOf(const RecordField& f) {
    return f.setting ? QLatin1String(f.setting->key) : QLatin1String(f.name);
}

} // namespace

// Where the tracker did not answer: at most a few, each a report ID and a count of replies before it.
bool readUnansweredRequests(const QCborValue& v, std::vector<UnansweredRequest>& out) {
    if (v.isUndefined()) return true;
    if (!v.isArray() || v.toArray().size() > bundle::MaxUnanswered) return false;
    for (const QCborValue& item : v.toArray()) {
        const QCborValue report = item.toMap().value(QLatin1String("report"));
        const QCborValue after = item.toMap().value(QLatin1String("after"));
        // The range is checked before the ID is narrowed to a byte, where 261 would turn into 5.
        // An item that is not a map has neither value and is refused here too.
        if (!report.isInteger() || report.toInteger() < 0 || report.toInteger() > 255 || !after.isInteger() ||
            after.toInteger() < 0 || after.toInteger() > reports::FlashBlockCount)
            return false;
        // Entries taken before a bad one stay in `out`, so a caller that gets false has to drop
        // the list, as decodeBundle does with the whole bundle.
        out.push_back({uint8_t(report.toInteger()), int(after.toInteger())});
    }
    return true;
}

void keepSettingsRecord(Bundle& b, const QByteArray& record) {
    // gatherBundle can call this a second time for the same bundle, so flags from the earlier
    // record must not linger.
    b.secretsSet.clear();
    for (const RecordField& f : record::secretFields()) {
        // A field the record does not wholly hold gets no entry at all, which differs from being
        // told as not set. The check also keeps the two-byte read below within the record.
        if (record.size() < f.offset + f.width) continue;
        // As the editor reads them: a text is set when its first byte is, a PIN when it is not 0.
        const bool set = f.setting->place.stored == Stored::U16 ? record[f.offset] || record[f.offset + 1]
                                                                : record[f.offset] != '\0';
        b.secretsSet[keyOf(f)] = set;
    }
    b.settings = withoutSecrets(record);
}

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
        // Reports have to be in time order: decodeBundle refuses one whose time is before the
        // previous one's.
        one[QLatin1String("ms")] = r.ms;
        one[QLatin1String("bytes")] = bytesValue(r.bytes);
        reports.append(one);
    }
    m[QLatin1String("reports")] = reports;
    m[QLatin1String("log")] = QCborArray::fromStringList(b.log);
    // An unread record is left out, not written empty, because decodeBundle accepts only a record
    // of full length.
    if (!b.settings.isEmpty()) m[QLatin1String("settings")] = bytesValue(withoutSecrets(b.settings));
    // The blanked record reads as having no secret set, so without these flags a reopened bundle
    // would tell each one as not set.
    if (!b.secretsSet.isEmpty()) {
        QCborMap secrets;
        for (auto it = b.secretsSet.cbegin(); it != b.secretsSet.cend(); ++it)
            secrets[it.key()] = it.value();
        m[QLatin1String("secrets")] = secrets;
    }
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
    // The length is given because the tag bytes have no terminating zero. The tag and the map
    // after it form one tagged CBOR item.
    return QByteArray(reinterpret_cast<const char*>(SelfDescribed), 3) + QCborValue(m).toCbor();
}

// Other self-described CBOR passes as well; decodeBundle tells it apart by the format name.
bool looksLikeBundle(const QByteArray& bytes) {
    return bytes.startsWith(QByteArray(reinterpret_cast<const char*>(SelfDescribed), 3));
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
        // Indexing makes an empty list for a report with no replies, so its first request fails.
        std::vector<ReplayScript::Reply>& list = s.replies[u.reportId];
        // With 50 recent records and `after` 50 the failure goes at index 50, and the 51st request
        // gets it. A count beyond the list is cut to its end, as an iterator past that would be
        // invalid.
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
    // A bundle's list may name any report ID from 0 to 255, so the other IDs need a wording too.
    return BiText{"отчёт %1 после ответов: %2", "report %1 after %2 replies"}
        .text(language)
        .arg(u.reportId)
        .arg(u.after);
}

QStringList bundleSummary(const Bundle& b, Language language) {
    const auto t = [language](const BiText& text) { return text.text(language); };
    int statuses = 0, texts = 0;
    // Each report must hold at least one byte, its ID; decodeBundle refuses empty ones. Whatever
    // is not a status report counts as text.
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
    lines << (b.settings.isEmpty()
                  ? t({"Запись настроек: не прочитана", "Settings record: not read"})
                  : t({"Запись настроек: %1 байт, без пароля управления, паролей APN и PIN-кодов",
                       "Settings record: %1 bytes, without the control password, the APN "
                       "passwords and the PINs"})
                        .arg(b.settings.size()));
    lines << t({"Архив: последних записей %1, блоков флеш-памяти %2",
                "Archive: %1 recent records, %2 flash blocks"})
                 .arg(b.recent.size())
                 .arg(b.flash.size());
    for (const UnansweredRequest& u : b.unanswered)
        lines << t({"Трекер не ответил на запрос: %1", "The tracker did not answer: %1"})
                     .arg(requestName(u, language));
    // A diagnosis without a boolean `usable` reads as false, so the tracker is then told as one
    // that cannot be used.
    lines << t({"Диагностика: %1", "Diagnosis: %1"})
                 .arg(b.diagnosis.value(QLatin1String("usable")).toBool()
                          ? t({"трекер готов к работе", "the tracker is usable"})
                          : t({"трекер недоступен", "the tracker cannot be used"}));
    // Both texts go in with one call, so a "%2" inside the program's name is not taken for the
    // second placeholder.
    lines << t({"Программа: %1; система: %2", "Program: %1; system: %2"})
                 .arg(b.program, b.system.value(QLatin1String("name")).toString());
    return lines;
}
