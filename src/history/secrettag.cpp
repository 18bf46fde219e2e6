// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/secrettag.h"

#include "settings/editormodel.h"

#include "io/fileread.h"
#include "io/filewrite.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <mutex>

using namespace field;

// The order is the bits' in stored histories: never change it. Width, key and kind come from the
// settings' one description.
const std::array<RecordSecret, 5> RecordSecrets = [] {
    std::array<RecordSecret, 5> secrets{};
    const int offsets[5] = {ControlPassword, Sim1ApnPassword, Sim1Pin, Sim2ApnPassword, Sim2Pin};
    for (size_t i = 0; i < secrets.size(); ++i) {
        // Each offset must be one the lookup finds, since its result is used straight away.
        const Setting* s = editor::settingAt(offsets[i]);
        // A setting stored as U16 is taken as a number, any other as text; valueOf and secretsSet
        // read the bytes by this flag.
        secrets[i] = {offsets[i], s->place.width, s->key, s->place.stored == Stored::U16};
    }
    return secrets;
}();

namespace {

// A tag is the first half of a 32-byte SHA-256 result, so a record's five tags take 80 bytes.
constexpr int KeySize = 32, TagSize = 16;

// A text's bytes up to its end; a PIN's two bytes.
QByteArray valueOf(const SettingsRecord& record, const RecordSecret& s) {
    const char* start = reinterpret_cast<const char*>(record.data() + s.offset);
    // A text that fills its field has no ending zero, so the width bounds the search. Bytes after
    // the ending zero are left out: the same text gives the same tag whatever follows it.
    return s.number ? QByteArray(start, s.width) : QByteArray(start, qstrnlen(start, size_t(s.width)));
}

} // namespace

int secretsSet(const SettingsRecord& record) {
    int bits = 0;
    for (size_t i = 0; i < RecordSecrets.size(); ++i) {
        const RecordSecret& s = RecordSecrets[i];
        // The first byte alone decides for a text. With only the control password and the first
        // SIM's PIN set, bits 0 and 2 give 1 + 4 = 5.
        const bool set = s.number ? record.u16(s.offset) != 0 : record.u8(s.offset) != 0;
        if (set) bits |= 1 << i;
    }
    return bits;
}

SettingsRecord withoutSecrets(const SettingsRecord& record) {
    SettingsRecord copy = record;
    // The whole width is zeroed, not just the text up to its end, so remains of a longer earlier
    // value go too.
    for (const RecordSecret& s : RecordSecrets)
        std::fill_n(copy.data() + s.offset, s.width, uint8_t(0));
    return copy;
}

QString benchKeyPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Trovik/history.key"));
}

std::optional<BenchKey> benchKey() {
    // Made once for the process, by whichever thread asks first.
    static std::mutex mutex;
    static std::optional<BenchKey> made;
    // Held through the reading and writing of the file, so two threads cannot each make a key. A
    // failure leaves `made` empty, and the next call tries again.
    const std::lock_guard lock(mutex);
    if (made) return made;
    const QString path = benchKeyPath();
    QByteArray key;
    // One byte more than a key is asked for, and `size` is the whole file's: only a file of
    // exactly 32 bytes is taken.
    if (const auto file = readRegularFile(path, KeySize + 1, Language::English);
        file && file->size == KeySize)
        key = file->bytes;
    if (key.isEmpty()) {
        if (QFileInfo::exists(path)) return std::nullopt; // not ours to replace
        key.resize(KeySize);
        // The range is counted in 32-bit words, 32 / 4 = 8, so KeySize must stay a multiple of 4.
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(key.data()), KeySize / 4);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A key that could not be stored is not used: the next run would make another, and tags
        // made under this one could never be matched.
        if (!writeWholeFile(path, key, Language::English, FileAccess::OwnerOnly)) return std::nullopt;
    }
    const QByteArray id =
        QMessageAuthenticationCode::hash("trovik history key", key, QCryptographicHash::Sha256).left(8);
    made = BenchKey{key, QString::fromLatin1(id.toHex())};
    return made;
}

QByteArray secretTags(const BenchKey& key, int64_t imei, const SettingsRecord& record) {
    QByteArray tags;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, key.key);
    // The tag covers "imei:key:value", so equal values in two settings also differ. An empty value
    // still gets its tag, which keeps tag i at byte i * 16 for tagsDiffer.
    for (size_t i = 0; i < RecordSecrets.size(); ++i) {
        mac.reset();
        mac.addData(QByteArray::number(qint64(imei)) + ':' + RecordSecrets[i].key + ':');
        mac.addData(valueOf(record, RecordSecrets[i]));
        tags += mac.result().left(TagSize);
    }
    return tags;
}

// Meaningful only for tags made under the same key and IMEI. A difference in bytes 32 to 47 alone
// is tag 2 and gives 1 << 2 = 4. A tag missing from one side counts as different, from both as
// equal.
int tagsDiffer(const QByteArray& a, const QByteArray& b) {
    int bits = 0;
    for (size_t i = 0; i < RecordSecrets.size(); ++i)
        if (a.mid(qsizetype(i) * TagSize, TagSize) != b.mid(qsizetype(i) * TagSize, TagSize)) bits |= 1 << i;
    return bits;
}
