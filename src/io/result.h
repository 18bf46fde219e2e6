// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a call that can fail gives back: its value, or why there is none. The reason is a text
// for the person, already in the language of the texts (it may be empty when the failure was
// told already). Where callers act differently on the kind of failure (an exit code, a state
// the window shows), the kind says which; otherwise there is one kind.
//
//     const Result<QString> password = passwordFromFileStart(start, size);
//     if (!password) return showRefusal(password.reason());
//     use(*password);
#include <QString>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// The kind of every failure of a call whose callers need not tell failures apart.
enum class AnyFailure { Failed };

template <typename Kind = AnyFailure> struct Failure {
    QString reason;
    Kind kind{};
};

inline Failure<> fail(QString reason) {
    return {std::move(reason)};
}
template <typename Kind> Failure<Kind> fail(Kind kind, QString reason = {}) {
    return {std::move(reason), kind};
}

// What a successful result is made from: anything its value converts from (none for a call
// without a value, whose success is Result<>{}).
template <typename U, typename Value>
concept ValueOf = !std::is_same_v<Value, std::monostate> && std::is_convertible_v<U&&, Value>;

template <typename T = void, typename Kind = AnyFailure> class [[nodiscard]] Result {
  public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    // Success of a call that gives no value.
    Result() requires std::is_void_v<T> : value_(std::in_place) {}
    // Success with its value (or what converts to it, such as a derived class's pointer).
    template <typename U>
    requires ValueOf<U, Value> Result(U&& value) : value_(std::forward<U>(value)) {}
    Result(Failure<Kind> failure) : failure_(std::move(failure)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // The value; only after success.
    const Value& value() const& { return *value_; }
    Value& value() & { return *value_; }
    Value&& value() && { return std::move(*value_); }
    const Value& operator*() const& { return *value_; }
    Value& operator*() & { return *value_; }
    Value&& operator*() && { return std::move(*value_); }
    Value value_or(Value fallback) const { return ok() ? *value_ : std::move(fallback); }
    const Value* operator->() const { return &*value_; }
    Value* operator->() { return &*value_; }

    // Why it failed, and how; only after a failure.
    const QString& reason() const { return failure_.reason; }
    Kind kind() const { return failure_.kind; }
    const Failure<Kind>& failure() const { return failure_; }

  private:
    std::optional<Value> value_;
    Failure<Kind> failure_;
};
