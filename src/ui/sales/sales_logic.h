#pragma once

// The rules of the sales screen that do not need a screen: layout sizes, which products show, the
// basket's sums and labels, and how typed amounts are read.

#include "domain/cart.h"
#include "domain/models.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// From this width on (1000 itself included) the sales screen shows categories, menu and basket side
// by side; below it, one column with chips and a basket bar.
inline constexpr double salesWideWidth = 1000.0;

bool isWideSales(double width);
// The category column of the wide layout: 19 % of the screen's width.
double categoryColumnWidth(double width);
// The basket of the wide layout: 31 % of the screen's width, kept between 340 and 480.
double basketColumnWidth(double width);
// Columns of the product grid: as many as fit with tiles at most 170 wide and 8 apart.
int productColumns(double gridWidth);

// The menu prepared for filtering: the catalogue with its product names lower-cased once, so a
// search per keystroke only compares.
class MenuIndex
{
public:
    MenuIndex() = default;
    explicit MenuIndex(Catalog catalog);

    const Catalog &catalog() const { return _catalog; }
    // The current category: the first whose id is `selectedId`, else the catalogue's first; empty
    // when there are no categories.
    QString currentCategoryId(const QString &selectedId) const;
    // Positions in catalog().products, in catalogue order: with a query, every product whose name
    // or category name contains it (both lower-cased), whatever its category ("piz" finds the
    // pizzas); without one, the category's products.
    QList<int> visible(const QString &categoryId, const QString &query) const;

private:
    Catalog _catalog;
    QStringList _lowerNames;
    // For each product, its category's name lower-cased (shared between the products of one).
    QStringList _lowerCategoryNames;
};

// The price line of a product tile: "from " before the price of the first size when there is a
// size choice, then the price before add-ons for the service type.
QString productPriceText(const Product &product, ServiceType service);

// One row of the basket's sums above the total.
struct SumRow
{
    QString label; // translated
    double amount = 0;
};

// "Discount 13%": the percentage without decimals, halves rounded up.
QString discountLabel(double percent);
// Subtotal, discount, extra and tips, each only when it applies; none at all while the discount
// amount, the extra charge and the tips are all zero.
QList<SumRow> sumRows(const Cart &cart);
// The same rows for screens: [{label: "Subtotal", amount: "£24.00"}].
QVariantList sumRowList(const Cart &cart);

// The customer under the basket header: the non-empty ones of name, phone and address joined by
// " · ", shown only when there is a name or a phone; otherwise empty.
QString customerLine(const QString &name, const QString &phone, const QString &address);
// The customer button takes the brand colour once a name is entered.
bool customerIconActive(const QString &name);
// "Table T4", translated; empty without a table.
QString tableChipText(const std::optional<QString> &tableName);
// The narrow layout's basket bar: "Basket (3)  ·  £12.50" (with an invisible left-to-right mark
// before the amount in right-to-left languages).
QString basketBarLabel(int itemCount, double total);

// The text an amount dialog starts with: empty for 0, else the plain decimal form (2.5, 10.0).
QString amountStartText(double value);
// A typed amount: the number, or 0 when the text is not a finite decimal number. Persian and
// Arabic-Indic digits (and the Arabic decimal separator) are read like ASCII ones.
double parseAmount(const QString &text);
// A discount percentage kept within 0 ... 100.
double clampDiscount(double percent);
