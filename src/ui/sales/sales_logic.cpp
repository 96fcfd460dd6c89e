/*
 * Stateless calculations for the sales screen, plus the searchable menu. The free functions turn
 * widths, carts and typed text into column sizes, labels and numbers, with labels translated
 * through Strings and prices formatted by money(). MenuIndex takes its catalogue once and keeps
 * lower-cased name lists in step with the product list; visible() answers with positions that are
 * valid only for that catalogue.
 */
#include "sales_logic.h"

#include "l10n/strings.h"
#include "ui/formats.h"

#include <QHash>
#include <QLocale>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

bool isWideSales(double width)
{
    return width >= salesWideWidth;
}

double categoryColumnWidth(double width)
{
    return width * 0.19;
}

// The bounds take over below about 1097 and above about 1548: a width of 1000 gives 310, raised to
// 340, and 1600 gives 496, cut to 480.
double basketColumnWidth(double width)
{
    return std::clamp(width * 0.31, 340.0, 480.0);
}

// Adding one gap to the width pairs every tile with a gap: 704 gives 712 / 178 = 4 columns of
// exactly 170, while 705 rounds up to 5 narrower ones.
int productColumns(double gridWidth)
{
    constexpr double maxTile = 170;
    constexpr double gap = 8;
    // The negated test also catches NaN, which must not reach the cast to int.
    if (!(gridWidth > 0))
        return 1;
    // The fewest columns whose tiles, n of them with n - 1 gaps, are each at most maxTile wide.
    return std::max(1, static_cast<int>(std::ceil((gridWidth + gap) / (maxTile + gap))));
}

// Both lists get exactly one entry per product, in product order, because visible() reads them by
// product index. An unknown category id yields an empty name, which no query can match.
MenuIndex::MenuIndex(Catalog catalog)
    : _catalog(std::move(catalog))
{
    QHash<QString, QString> categoryNames;
    for (const Category &category : std::as_const(_catalog.categories))
        categoryNames.insert(category.id, category.name.toLower());
    _lowerNames.reserve(_catalog.products.size());
    _lowerCategoryNames.reserve(_catalog.products.size());
    for (const Product &product : std::as_const(_catalog.products)) {
        _lowerNames.append(product.name.toLower());
        _lowerCategoryNames.append(categoryNames.value(product.categoryId));
    }
}

QString MenuIndex::currentCategoryId(const QString &selectedId) const
{
    if (_catalog.categories.isEmpty())
        return QString();
    // A selected id that is not in the catalogue, for example after a reload, falls through to the
    // first category.
    if (!selectedId.isEmpty()) {
        for (const Category &category : _catalog.categories) {
            if (category.id == selectedId)
                return category.id;
        }
    }
    return _catalog.categories.constFirst().id;
}

QList<int> MenuIndex::visible(const QString &categoryId, const QString &query) const
{
    QList<int> rows;
    const qsizetype count = _catalog.products.size();
    if (!query.isEmpty()) {
        const QString needle = query.toLower();
        for (qsizetype i = 0; i < count; ++i) {
            if (_lowerNames.at(i).contains(needle) || _lowerCategoryNames.at(i).contains(needle))
                rows.append(static_cast<int>(i));
        }
        return rows;
    }
    if (categoryId.isEmpty())
        return rows;
    for (qsizetype i = 0; i < count; ++i) {
        if (_catalog.products.at(i).categoryId == categoryId)
            rows.append(static_cast<int>(i));
    }
    return rows;
}

QString productPriceText(const Product &product, ServiceType service)
{
    const QString price = money(product.basePrice(service, std::nullopt));
    return product.sizes.size() > 1 ? QStringLiteral("from ") + price : price;
}

QString discountLabel(double percent)
{
    // std::round takes halves away from zero: 12.5 shows as 13.
    const double whole = std::round(percent);
    return Strings::t(QStringLiteral("Discount")) + QLatin1Char(' ') + QString::number(whole, 'f', 0) +
           QLatin1Char('%');
}

QList<SumRow> sumRows(const Cart &cart)
{
    const double discount = cart.discount();
    // Written as "not above zero", so negative and NaN amounts count as absent too.
    if (!(discount > 0) && !(cart.extraCharge() > 0) && !(cart.tips() > 0))
        return {};
    QList<SumRow> rows;
    rows.append({Strings::t(QStringLiteral("Subtotal")), cart.subtotal()});
    if (discount > 0)
        rows.append({discountLabel(cart.discountPercent()), -discount});
    if (cart.extraCharge() > 0)
        rows.append({Strings::t(QStringLiteral("Extra")), cart.extraCharge()});
    if (cart.tips() > 0)
        rows.append({Strings::t(QStringLiteral("Tips")), cart.tips()});
    return rows;
}

QVariantList sumRowList(const Cart &cart)
{
    QVariantList list;
    for (const SumRow &row : sumRows(cart))
        list.append(QVariantMap{{QStringLiteral("label"), row.label}, {QStringLiteral("amount"), money(row.amount)}});
    return list;
}

QString customerLine(const QString &name, const QString &phone, const QString &address)
{
    if (name.isEmpty() && phone.isEmpty())
        return QString();
    QStringList parts;
    for (const QString &part : {name, phone, address}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QStringLiteral(" · "));
}

bool customerIconActive(const QString &name)
{
    return !name.isEmpty();
}

QString tableChipText(const std::optional<QString> &tableName)
{
    if (!tableName)
        return QString();
    return Strings::t(QStringLiteral("Table")) + QLatin1Char(' ') + *tableName;
}

QString basketBarLabel(int itemCount, double total)
{
    // Inside right-to-left text the pound sign would drift behind the number; a left-to-right mark
    // keeps the amount reading "£12.50".
    const QString amount =
        Strings::isRightToLeft(Strings::currentLocale()) ? QChar(0x200E) + money(total) : money(total);
    return Strings::t(QStringLiteral("Basket")) + QStringLiteral(" (") + QString::number(itemCount) +
           QStringLiteral(")  ·  ") + amount;
}

QString amountStartText(double value)
{
    if (value == 0 || !std::isfinite(value))
        return QString();
    // The shortest text that reads back as the same double. Very large values come out with an
    // exponent, and the check for "e" keeps ".0" from being added behind it.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // A whole number keeps one decimal, as a decimal amount is written: 10.0, not 10.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

double parseAmount(const QString &text)
{
    // Each digit is mapped by its offset from its own zero, so "۱۲٫۵" becomes "12.5". A comma is
    // left alone: "12,5" fails to convert and gives 0.
    QString ascii = text;
    for (QChar &c : ascii) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9) // Persian digits
            c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669) // Arabic-Indic digits
            c = QChar(u'0' + (u - 0x0660));
        else if (u == 0x066B) // Arabic decimal separator
            c = QLatin1Char('.');
    }
    bool ok = false;
    const double value = ascii.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

double clampDiscount(double percent)
{
    // std::clamp would hand NaN back unchanged, because comparisons with NaN are false.
    if (std::isnan(percent))
        return 0;
    return std::clamp(percent, 0.0, 100.0);
}
