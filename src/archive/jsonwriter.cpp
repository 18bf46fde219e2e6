// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/jsonwriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace json {

// The shortest digits that read back as the value are the same whoever finds them; where Qt
// writes them as a plain decimal (the point within the digits: 0.5, 55.757812) they are written
// here, and any other fraction (with an exponent or padding zeros) is left to Qt itself.
void appendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // A whole number JavaScript holds exactly is written as an integer (negative zero as 0).
    constexpr double MaxSafeInteger = 9007199254740991.0; // 2^53 - 1
    if (std::trunc(value) == value && std::fabs(value) <= MaxSafeInteger) {
        char text[24];
        if (value < 0) out += '-';
        out.append(text,
                   size_t(std::to_chars(text, text + sizeof text, uint64_t(std::fabs(value))).ptr - text));
        return;
    }
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    if (error == std::errc()) {
        const char* p = text;
        const bool negative = *p == '-';
        if (negative) ++p;
        const char* e = std::find(p, static_cast<const char*>(end), 'e');
        char digits[32];
        int count = 0;
        for (const char* d = p; d < e && count < 32; ++d)
            if (*d != '.') digits[count++] = *d;
        int exponent = 0;
        if (e < end) std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
        const int point = exponent + 1; // digits before the decimal point
        if (point > 0 && point <= count) {
            if (negative) out += '-';
            out.append(digits, size_t(point));
            if (point < count) {
                out += '.';
                out.append(digits + point, size_t(count - point));
            }
            return;
        }
    }
    const QByteArray qt = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    out.append(qt.constData(), size_t(qt.size()));
}

namespace {

bool plain(char16_t c) {
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

// What QJsonDocument writes for a string this writer does not write itself.
void appendEscapedByQt(std::string& out, const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    out.append(array.constData() + 1, size_t(array.size() - 2)); // without [ ]
}

} // namespace

void appendString(std::string& out, QStringView text) {
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return plain(c.unicode()); })) {
        appendEscapedByQt(out, text.toString());
        return;
    }
    out += '"';
    for (const QChar c : text)
        out += char(c.unicode());
    out += '"';
}

void appendString(std::string& out, const char* latin1) {
    appendString(out, QString::fromLatin1(latin1));
}

namespace {
bool sameKey(const char* a, const char* b) {
    return a == b || (a[0] == b[0] && std::strcmp(a, b) == 0);
}
} // namespace

// Keys are mostly set in the order of the last object: then a key is known to be new without
// comparing it with every key set before it (a key set again leaves that order as it was).
std::string& Object::slot(const char* key) {
    const size_t next = count_;
    if (asLast_ && next < lastKeys_.size() && lastKeys_[next] == key) return add(key);
    for (size_t i = 0; i < count_; ++i)
        if (sameKey(members_[i].key, key)) {
            members_[i].value.clear();
            return members_[i].value;
        }
    asLast_ = false;
    return add(key);
}

std::string& Object::add(const char* key) {
    if (count_ == members_.size()) members_.push_back({key, {}});
    Member& m = members_[count_++];
    m.key = key;
    m.value.clear();
    return m.value;
}

void Object::set(const char* key, long long value) {
    std::string& s = slot(key);
    char text[24];
    s.append(text, size_t(std::to_chars(text, text + sizeof text, value).ptr - text));
}

void Object::set(const char* key, double value) {
    appendNumber(slot(key), value);
}

void Object::set(const char* key, bool value) {
    slot(key) = value ? "true" : "false";
}

void Object::set(const char* key, QStringView text) {
    appendString(slot(key), text);
}

void Object::setText(const char* key, const char* latin1) {
    std::string& s = slot(key);
    const size_t length = std::strlen(latin1);
    if (std::all_of(latin1, latin1 + length, [](char c) { return plain(char16_t(uint8_t(c))); })) {
        s += '"';
        s.append(latin1, length);
        s += '"';
    } else {
        appendString(s, latin1);
    }
}

void Object::remove(const char* key) {
    asLast_ = false;
    for (size_t i = 0; i < count_; ++i)
        if (sameKey(members_[i].key, key)) {
            // Moved to the end of the object and left out of it, its room kept.
            std::rotate(members_.begin() + std::ptrdiff_t(i), members_.begin() + std::ptrdiff_t(i) + 1,
                        members_.begin() + std::ptrdiff_t(count_));
            --count_;
            return;
        }
}

// QJsonObject keeps its keys sorted; the keys here are ASCII, where that order is strcmp's. One
// writer's objects mostly have the same keys set in the same order, so the last order is reused.
void Object::writeTo(std::string& out) {
    const auto end = members_.begin() + std::ptrdiff_t(count_);
    const bool sameAsLast = count_ == lastKeys_.size() &&
                            std::equal(members_.begin(), end, lastKeys_.begin(),
                                       [](const Member& m, const char* key) { return m.key == key; });
    if (!sameAsLast) {
        lastKeys_.clear();
        for (auto m = members_.begin(); m != end; ++m)
            lastKeys_.push_back(m->key);
        std::vector<size_t> sorted(count_);
        for (size_t i = 0; i < sorted.size(); ++i)
            sorted[i] = i;
        std::sort(sorted.begin(), sorted.end(),
                  [this](size_t a, size_t b) { return std::strcmp(members_[a].key, members_[b].key) < 0; });
        order_.clear();
        for (const size_t i : sorted)
            order_.push_back({i, (order_.empty() ? "\"" : ",\"") + std::string(members_[i].key) + "\":"});
    }
    out += '{';
    for (const Written& w : order_) {
        out += w.prefix;
        out += members_[w.member].value;
    }
    out += '}';
}

} // namespace json
