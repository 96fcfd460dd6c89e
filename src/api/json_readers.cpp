/*
 * Reads fields out of JSON values and builds the ones to be written. Nearly every keyed reader
 * goes through find(), which answers nullptr for a missing key and for a value that is not an
 * object, so chained reads need no checks of their own. On top of it the server readers either
 * convert a value or throw through wrongShape(), while those in Stored never convert or throw for
 * a wrong type. Readers that return a pointer or reference point into the caller's value, which
 * must outlive the result.
 */
#include "json_readers.h"

#include "api_exception.h"

#include <cmath>
#include <limits>

namespace JsonRead {

namespace {

QString quoted(std::string_view key)
{
    return QLatin1Char('"') + QString::fromUtf8(key.data(), qsizetype(key.size())) + QLatin1Char('"');
}

// Static, so that list() can return a reference that stays valid after the call.
const Json &emptyList()
{
    static const Json empty = Json::array();
    return empty;
}

} // namespace

QString kindOf(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::array:
        return QStringLiteral("a list");
    case Json::value_t::object:
        return QStringLiteral("an object");
    case Json::value_t::string:
        return QStringLiteral("text");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return QStringLiteral("a number");
    case Json::value_t::boolean:
        return QStringLiteral("true or false");
    default:
        return QStringLiteral("nothing");
    }
}

void wrongShape(const QString &what, const QString &expected, const Json &value)
{
    // The three-argument arg() fills all places in one pass, so a "%2" inside a key is not
    // replaced by mistake.
    throw ApiTypeError(QStringLiteral("The server's answer has the wrong shape: %1 should be %2, but is %3.")
                           .arg(what, expected, kindOf(value)));
}

QString textOf(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    if (value.is_null())
        return QStringLiteral("null");
    // dump() would put quotes around a string, which is why strings are returned before this
    // point.
    return QString::fromStdString(value.dump());
}

const Json *find(const Json &object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    // The ordered object keeps its members in a vector, so adding or erasing a key may leave this
    // pointer dangling.
    return it == object.end() ? nullptr : &*it;
}

const Json *present(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    return value && !value->is_null() ? value : nullptr;
}

const Json *either(const Json &object, std::string_view key, std::string_view other)
{
    // A null under the first key counts as absent: {"a": null, "b": 5} asked for "a" or "b" gives
    // 5.
    const Json *value = present(object, key);
    return value ? value : present(object, other);
}

bool isText(const Json &object, std::string_view key, std::string_view expected)
{
    const Json *value = find(object, key);
    return value && value->is_string() && value->get_ref<const std::string &>() == expected;
}

bool isTrue(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    return value && value->is_boolean() && value->get<bool>();
}

bool isFalse(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    return value && value->is_boolean() && !value->get<bool>();
}

QString text(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    return value ? textOf(*value) : QStringLiteral("null");
}

QString text(const Json &object, std::string_view key, const QString &fallback)
{
    // An empty string is present, so it is returned as it is and does not give the fallback.
    const Json *value = find(object, key);
    return value && !value->is_null() ? textOf(*value) : fallback;
}

double number(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_null())
        return 0; // absent reads as the empty text, which does not parse
    bool ok = false;
    const double parsed = textOf(value).trimmed().toDouble(&ok);
    return ok && std::isfinite(parsed) ? parsed : 0;
}

double number(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    return value ? number(*value) : 0;
}

std::optional<qint64> integer(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    // is_number_integer() is true for unsigned values too. One above the signed range is capped,
    // since a plain conversion would turn it negative: 18446744073709551615 gives
    // 9223372036854775807.
    if (value->is_number_integer())
        return value->is_number_unsigned() &&
                       value->get<quint64>() > quint64(std::numeric_limits<qint64>::max())
                   ? std::numeric_limits<qint64>::max()
                   : value->get<qint64>();
    // trunc() cuts towards zero, so 2.7 gives 2 and -2.7 gives -2. Converting a double outside the
    // 64-bit range is undefined, so values from 9.2e18 outwards, just inside that range, go to the
    // limit instead.
    if (value->is_number_float()) {
        const double d = std::trunc(value->get<double>());
        if (d >= 9.2e18)
            return std::numeric_limits<qint64>::max();
        if (d <= -9.2e18)
            return std::numeric_limits<qint64>::min();
        return qint64(d);
    }
    wrongShape(quoted(key), QStringLiteral("a number"), *value);
}

qint64 integer(const Json &object, std::string_view key, qint64 fallback)
{
    // The fallback replaces only an absent value; text under the key still throws.
    return integer(object, key).value_or(fallback);
}

const Json &list(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    if (!value || value->is_null())
        return emptyList();
    if (!value->is_array())
        wrongShape(quoted(key), QStringLiteral("a list"), *value);
    return *value;
}

const Json *object(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    if (!value || value->is_null())
        return nullptr;
    if (!value->is_object())
        wrongShape(quoted(key), QStringLiteral("an object"), *value);
    return value;
}

void requireObject(const Json &value, const QString &what)
{
    // Stricter than object(): null is refused here as well.
    if (!value.is_object())
        wrongShape(what, QStringLiteral("an object"), value);
}

Json parsedOrNull(const QString &text)
{
    // The last argument turns parse exceptions off; a failure comes back as a discarded value,
    // which must be swapped for null before anyone reads it. The valid text "null" gives the same
    // result.
    Json value = Json::parse(text.toStdString(), nullptr, false);
    return value.is_discarded() ? Json() : value;
}

namespace Stored {

namespace {

const Json *string(const Json &object, std::string_view key)
{
    // A number under the key gives nullptr here, where JsonRead::text() would turn it into text.
    const Json *value = find(object, key);
    return value && value->is_string() ? value : nullptr;
}

} // namespace

QString text(const Json &object, std::string_view key)
{
    const Json *value = string(object, key);
    return value ? QString::fromStdString(value->get<std::string>()) : QString();
}

std::optional<QString> optionalText(const Json &object, std::string_view key)
{
    // Tells a stored empty string, which is returned, from a missing one.
    const Json *value = string(object, key);
    if (!value)
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

double number(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    return value && value->is_number() ? value->get<double>() : 0.0;
}

int integer(const Json &object, std::string_view key)
{
    // Only whole-number JSON types count: 12 gives 12, but 12.0 is a floating-point value and
    // gives 0.
    const Json *value = find(object, key);
    return value && value->is_number_integer() ? value->get<int>() : 0;
}

QStringList texts(const Json &object, std::string_view key)
{
    QStringList texts;
    const Json *value = find(object, key);
    if (value && value->is_array()) {
        // Order and duplicates are kept: ["a", 5, "a"] gives "a", "a".
        for (const Json &item : *value) {
            if (item.is_string())
                texts.append(QString::fromStdString(item.get<std::string>()));
        }
    }
    return texts;
}

} // namespace Stored

} // namespace JsonRead

namespace JsonWrite {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

Json textOrNull(const std::optional<QString> &text)
{
    return text ? Json(utf8(*text)) : Json();
}

Json textList(const QStringList &texts)
{
    Json list = Json::array();
    for (const QString &text : texts)
        list.push_back(utf8(text));
    return list;
}

QString toText(const Json &value)
{
    // dump() throws on a string that is not valid UTF-8, so text should enter a value through
    // utf8().
    return QString::fromStdString(value.dump());
}

} // namespace JsonWrite
