#pragma once

#include <QString>
#include <QStringList>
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

// The value under `key` when it is there and not null, else nullptr.
const Json *present(const Json &object, std::string_view key);
// The value under `key`, else under `other`, when either is there and not null.
const Json *either(const Json &object, std::string_view key, std::string_view other);

// True when `key` holds exactly the JSON string `expected`; only a string has that text form.
bool isText(const Json &object, std::string_view key, std::string_view expected);
// True (false) only when `key` holds the JSON boolean true (false); anything else is neither.
bool isTrue(const Json &object, std::string_view key);
bool isFalse(const Json &object, std::string_view key);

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

// The text of a JSON document; anything that does not parse gives null.
Json parsedOrNull(const QString &text);

// Readers for JSON the terminal wrote itself (the journal's records): nothing is converted, and a
// value of another type than the one asked for reads as absent.
namespace Stored {

// A string, else the null text.
QString text(const Json &object, std::string_view key);
// A string, else none.
std::optional<QString> optionalText(const Json &object, std::string_view key);
// A number, else 0.
double number(const Json &object, std::string_view key);
// An integer, else 0.
int integer(const Json &object, std::string_view key);
// The strings of a list; other items and anything but a list are left out.
QStringList texts(const Json &object, std::string_view key);

} // namespace Stored

} // namespace JsonRead

// The pieces every JSON value the terminal writes is built from.
namespace JsonWrite {

std::string utf8(const QString &text);
// The text, or null for none.
Json textOrNull(const std::optional<QString> &text);
// A list of strings.
Json textList(const QStringList &texts);
// The value as compact JSON text.
QString toText(const Json &value);

} // namespace JsonWrite
