// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JSON written straight into the output, byte for byte as QJsonDocument's compact form writes
// the same values (an object's keys sorted, numbers in their shortest form, no NaN), without a
// QJsonObject per record: a full archive's JSON is some 70,000 objects.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace json {

// A number as QJsonDocument writes a double: a whole number up to 2^53 as an integer, any other
// in its shortest form, null when not finite.
void appendNumber(std::string& out, double value);
// A string in quotes, escaped as QJsonDocument escapes it.
void appendString(std::string& out, QStringView text);
void appendString(std::string& out, const char* latin1);

// An object's members, set in any order (a key set again replaces its value, as
// QJsonObject::insert does) and written with the keys in QJsonObject's order.
class Object {
  public:
    void set(const char* key, long long value);
    void set(const char* key, int value) { set(key, static_cast<long long>(value)); }
    void set(const char* key, double value);
    void set(const char* key, bool value);
    void set(const char* key, QStringView text);
    void setText(const char* key, const char* latin1);
    // A value already written as JSON (an array, an object).
    void setRaw(const char* key, std::string json);
    void remove(const char* key);
    void clear() { members_.clear(); }
    void writeTo(std::string& out);

  private:
    std::string& slot(const char* key);
    struct Member {
        const char* key;
        std::string value;
    };
    std::vector<Member> members_;
    std::vector<const char*> lastKeys_; // the keys of the last object written, as set
    std::vector<size_t> order_;         // and their written order
};

} // namespace json
