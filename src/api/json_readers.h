#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

// Every JSON value the terminal reads from or writes to the back office. The ordered form keeps keys
// in the order they were written, writes whole doubles as 12.0 and keeps 64-bit integers exact.
using Json = nlohmann::ordered_json;

// The tolerant readers for server answers, shared by every caller so that a field means the same
// wherever it is read. A missing key and a JSON null are both "absent", except where a text without
// a default is read: that gives "null", as the server's own tools print it.
namespace JsonRead {

// "a list", "an object", "text", "a number", "true or false" or "nothing", for error messages.
QString kindOf(const Json &value);

// Throws ApiTypeError: `what` should be `expected` but is the kind of `value`.
[[noreturn]] void wrongShape(const QString &what, const QString &expected, const Json &value);

// The value's text form: a string as it is, a number in decimal form (12, 12.5, 12.0), true or false
// as words, null as "null"; lists and objects as compact JSON.
QString textOf(const Json &value);

// The value under `key` when `object` is an object that has it (null included), else nullptr.
const Json *find(const Json &object, std::string_view key);

// The text form of `key`; a missing key gives "null".
QString text(const Json &object, std::string_view key);
// The text form of `key`; a missing or null value gives the fallback.
QString text(const Json &object, std::string_view key, const QString &fallback);

// A number leniently: a JSON number as it is; anything else through its text form (absent is the
// empty text), parsed as a decimal number with surrounding blanks allowed; what does not parse
// gives 0. Text that spells an infinity or NaN gives 0 too: no amount can be either.
double number(const Json &value);
double number(const Json &object, std::string_view key);

// An integer field: absent (missing or null) gives none; a JSON number is cut towards zero; any
// other value throws ApiTypeError.
std::optional<qint64> integer(const Json &object, std::string_view key);
qint64 integer(const Json &object, std::string_view key, qint64 fallback);

// A list field: absent gives the empty list; anything but a list throws ApiTypeError.
const Json &list(const Json &object, std::string_view key);
// An object field: absent gives nullptr; anything but an object throws ApiTypeError.
const Json *object(const Json &object, std::string_view key);

// Throws ApiTypeError unless `value` is an object.
void requireObject(const Json &value, const QString &what);

} // namespace JsonRead
