/*
 * Turns the packaged JSON into a list of brands and picks the one the program runs as. load()
 * reads the embedded file and hands its bytes to parse(), which checks the outer shape, builds the
 * entries through Brand::fromJson() and settles the default id; resolve() then chooses from that
 * result. Shape errors throw BrandError, while an absent or null field inside an entry quietly
 * takes a fallback. Names and colours are both reduced to optional text first, so they share the
 * same rules for absent and null.
 */
#include "brand.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cctype>
#include <cmath>

namespace {

// The text form of a JSON value as the brand file may write it: strings as they are, numbers in
// decimal, booleans as words; absent and null give nothing.
std::optional<QString> textOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers that fit in 64 bits are written as integers. The range is checked first:
        // converting a larger one (a file may hold 1e59) to an integer is undefined behaviour.
        constexpr double integerLimit = 9223372036854775808.0; // 2^63
        // The upper bound is exclusive because 2^63 itself does not fit in qint64, while -2^63
        // does. So 5 gives "5" here, and 1.5 falls through to the general form.
        if (number >= -integerLimit && number < integerLimit && number == std::trunc(number))
            return QString::number(static_cast<qint64>(number));
        // Seventeen significant digits are enough to read back the same double.
        return QString::number(number, 'g', 17);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument::fromVariant(value.toVariant()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return std::nullopt;
}

QString stringOr(const QJsonObject &object, const char *key, const QString &fallback)
{
    // An empty string in the file counts as a value, so the fallback applies just to absent or
    // null keys.
    return textOf(object.value(QLatin1String(key))).value_or(fallback);
}

QColor colourOr(const QJsonObject &object, const char *key, const QColor &fallback)
{
    const auto text = textOf(object.value(QLatin1String(key)));
    return text ? Brand::parseHexColor(*text, fallback) : fallback;
}

} // namespace

Brand Brand::fromJson(const QJsonObject &object)
{
    Brand brand;
    brand.id = stringOr(object, "id", QString());
    // The id must be read first: displayName falls back to it, and shortName to its first two
    // characters, so "olvento" gives "OL".
    brand.displayName = stringOr(object, "displayName", brand.id);
    // An id shorter than two characters gives what it has, upper-cased.
    brand.shortName = stringOr(object, "shortName", brand.id.left(2).toUpper());
    brand.tagline = stringOr(object, "tagline", QString());
    brand.applicationId = stringOr(object, "applicationId", QString());
    brand.primaryColor = colourOr(object, "primaryColor", defaultPrimaryColor());
    brand.accentColor = colourOr(object, "accentColor", defaultAccentColor());
    brand.darkColor = colourOr(object, "darkColor", defaultDarkColor());
    brand.defaultApiBaseUrl = stringOr(object, "defaultApiBaseUrl", QString());
    brand.defaultTenancyName = stringOr(object, "defaultTenancyName", QString());
    brand.websiteUrl = stringOr(object, "websiteUrl", QString());
    brand.supportEmail = stringOr(object, "supportEmail", QString());
    brand.poweredBy = stringOr(object, "poweredBy", QString());
    brand.logoAsset = stringOr(object, "logoAsset", QString());
    return brand;
}

QColor Brand::parseHexColor(const QString &text, const QColor &fallback)
{
    QString hex = text.trimmed();
    const qsizetype hash = hex.indexOf(QLatin1Char('#'));
    // Going before the length test, this lets "#0A6CFF" count as six digits; a second '#' stays in
    // and fails the digit test.
    if (hash >= 0)
        hex.remove(hash, 1);
    // Six digits carry no alpha, so FF is put in front: "0A6CFF" becomes "FF0A6CFF", opaque in the
    // ARGB order fromRgba() expects.
    if (hex.size() == 6)
        hex.prepend(QLatin1String("FF"));
    if (hex.isEmpty())
        return fallback;
    // Only hexadecimal digits: no sign, no "0x", no blanks inside.
    for (const QChar c : std::as_const(hex)) {
        // ASCII first: isxdigit is only defined for values an unsigned char can hold.
        if (c.unicode() > 0x7f || !isxdigit(c.toLatin1()))
            return fallback;
    }
    bool ok = false;
    const qulonglong value = hex.toULongLong(&ok, 16);
    if (!ok)
        return fallback;
    return QColor::fromRgba(static_cast<QRgb>(value & 0xFFFFFFFFull));
}

BrandRegistry BrandRegistry::load()
{
    QFile file(QString::fromLatin1(assetPath));
    if (!file.open(QIODevice::ReadOnly))
        throw BrandError(QStringLiteral("Brand file %1 cannot be read: %2")
                             .arg(QString::fromLatin1(assetPath), file.errorString()));
    return parse(file.readAll());
}

BrandRegistry BrandRegistry::parse(const QByteArray &text)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw BrandError(QStringLiteral("Brand file is not valid JSON: %1 at offset %2")
                             .arg(parseError.errorString())
                             .arg(parseError.offset));
    if (!document.isObject())
        throw BrandError(QStringLiteral("Brand file must hold a JSON object"));
    const QJsonObject top = document.object();
    const QJsonValue brandsValue = top.value(QLatin1String("brands"));
    if (!brandsValue.isArray())
        throw BrandError(QStringLiteral("Brand file must hold a \"brands\" array"));

    BrandRegistry registry;
    const QJsonArray array = brandsValue.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // One entry that is not an object rejects the whole file; the index in the message counts
        // from 0.
        if (!array.at(i).isObject())
            throw BrandError(QStringLiteral("Brand entry %1 is not an object").arg(i));
        registry.brands.append(Brand::fromJson(array.at(i).toObject()));
    }
    // An empty list passes here and is refused in resolve(). A default that names no listed brand
    // passes too.
    const auto defaultText = textOf(top.value(QLatin1String("defaultBrand")));
    if (defaultText)
        registry.defaultBrand = *defaultText;
    else if (!registry.brands.isEmpty())
        registry.defaultBrand = registry.brands.first().id;
    return registry;
}

// Ids are compared case-sensitively, and when two entries share one, the earlier wins.
Brand BrandRegistry::resolve() const
{
    const QString buildId = QString::fromLatin1(buildBrandId);
    for (const Brand &brand : brands) {
        if (brand.id == buildId)
            return brand;
    }
    for (const Brand &brand : brands) {
        if (brand.id == defaultBrand)
            return brand;
    }
    // Both loops pass over an empty list, so this check must come before first(), which needs an
    // element.
    if (brands.isEmpty())
        throw BrandError(QStringLiteral("Brand file lists no brands"));
    return brands.first();
}
