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
// QJsonObject::insert does) and written with the keys in QJsonObject's order. Keys are string
// literals: they are told apart by address first, and a key's text is kept for the next object.
class Object {
  public:
    void set(const char* key, long long value);
    void set(const char* key, int value) { set(key, static_cast<long long>(value)); }
    void set(const char* key, double value);
    void set(const char* key, bool value);
    void set(const char* key, QStringView text);
    void setText(const char* key, const char* latin1);
    // Where a value written as JSON (a time, an array) goes, empty; good until the next set or
    // remove.
    std::string& slotOf(const char* key) { return slot(key); }
    void remove(const char* key);
    // Empties the object; its members' texts keep their room for the next object's values.
    void clear() {
        count_ = 0;
        asLast_ = true;
    }
    void writeTo(std::string& out);

  private:
    std::string& slot(const char* key);
    std::string& add(const char* key);
    struct Member {
        const char* key;
        std::string value;
    };
    struct Written {
        size_t member;
        std::string prefix; // `"key":`, and the comma before it after the first
    };
    std::vector<Member> members_; // the first count_ are the object's
    size_t count_ = 0;
    std::vector<const char*> lastKeys_; // the keys of the last object written, as set
    std::vector<Written> order_;        // and their written order
    // Every key set since clear() is the last object's key at its place: a key found there is new.
    bool asLast_ = true;
};

} // namespace json
