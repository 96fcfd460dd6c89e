/*
 * Checks the calculations and texts behind the sales page as plain values, without a window:
 * column widths, product search, prices, basket rows, the customer line and the reading of typed
 * amounts. Most checks are pairs, where a _data function fills a table and Qt Test runs the slot
 * of the same name once for each row. Many results depend on the locale held by Strings, which
 * outlives a single test, so it is set back before each run. Where a slot shares its name with the
 * function under test, the leading :: is needed to reach the function.
 */
#include "domain/cart.h"
#include "l10n/strings.h"
#include "ui/sales/sales_logic.h"

#include <QTest>
#include <cmath>
#include <limits>

namespace {

// The product has no sizes and no service prices, so its base price applies unless a test adds
// them.
Product product(const QString &id, const QString &name, const QString &categoryId, double price = 5)
{
    Product p;
    p.id = id;
    p.name = name;
    p.categoryId = categoryId;
    p.price = price;
    return p;
}

// Three categories (one without products) and products whose names test the search.
Catalog menu()
{
    Catalog catalog;
    catalog.categories = {Category{QStringLiteral("pizza"), QStringLiteral("Pizzas"), 1},
                          Category{QStringLiteral("sides"), QStringLiteral("Sides"), 2},
                          Category{QStringLiteral("empty"), QStringLiteral("Nothing here"), 3}};
    // The two pizzas stand at rows 0 and 3 with sides between them, so a category list shows both
    // the filtering and the kept order. "Spizzico" has "piz" inside the word, "PIZZA Bread" has it
    // in capitals and in another category, and "Pepperoni" does not have it in its name.
    catalog.products = {
        product(QStringLiteral("marg"), QStringLiteral("Margherita Pizza"), QStringLiteral("pizza")),
        product(QStringLiteral("chips"), QStringLiteral("Chips"), QStringLiteral("sides")),
        product(QStringLiteral("bread"), QStringLiteral("PIZZA Bread"), QStringLiteral("sides")),
        product(QStringLiteral("pep"), QStringLiteral("Pepperoni"), QStringLiteral("pizza")),
        product(QStringLiteral("spiz"), QStringLiteral("Spizzico"), QStringLiteral("sides")),
    };
    return catalog;
}

// visible() answers with row numbers into the catalogue's product list. They are only meaningful
// for the index that produced them, so the same index must be passed here.
QStringList idsOf(const MenuIndex &index, const QList<int> &rows)
{
    QStringList ids;
    for (const int row : rows)
        ids.append(index.catalog().products.at(row).id);
    return ids;
}

// The base price of 99 is a decoy: it appears in no expected text, so a price taken from the
// product instead of its first size shows up at once.
Product withSizes()
{
    Product p = product(QStringLiteral("marg"), QStringLiteral("Margherita"), QStringLiteral("pizza"), 99);
    p.sizes = {ProductSize{QStringLiteral("s"), QStringLiteral("Small"), 7.5},
               ProductSize{QStringLiteral("l"), QStringLiteral("Large"), 10.5}};
    return p;
}

} // namespace

class TestSalesLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row. The tests that switch to
    // Persian rely on it and do not switch back.
    void init() { Strings::setCurrentLocale(QStringLiteral("en")); }

    // The category column is 19% of the width: 1300 gives 247. The basket takes 31%, held between
    // 340 and 480: 1000 gives 310 and is raised to 340, 1300 gives 403, and 2000 gives 620 and is
    // cut to 480. At 1548.4 the share is 480.004, just over the top.
    void layout_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<double>("categories");
        QTest::addColumn<double>("basket");
        QTest::addRow("999 is narrow") << 999.0 << false << 189.81 << 340.0;
        QTest::addRow("1000 is wide, basket clamped up") << 1000.0 << true << 190.0 << 340.0;
        QTest::addRow("1300 within the clamp") << 1300.0 << true << 247.0 << 403.0;
        QTest::addRow("1548 reaches the top") << 1548.4 << true << 294.196 << 480.0;
        QTest::addRow("2000 clamped down") << 2000.0 << true << 380.0 << 480.0;
    }

    void layout()
    {
        QFETCH(double, width);
        QFETCH(bool, wide);
        QFETCH(double, categories);
        QFETCH(double, basket);
        QCOMPARE(isWideSales(width), wide);
        // A tolerance is needed because shares such as 19% of 1548.4 have no exact binary value.
        QVERIFY(std::fabs(categoryColumnWidth(width) - categories) < 1e-9);
        QVERIFY(std::fabs(basketColumnWidth(width) - basket) < 1e-9);
    }

    // Tiles are at most 170 wide with gaps of 8, and the count is the smallest that keeps to this,
    // never below 1. Two full tiles take 170 + 8 + 170 = 348, so 349 needs a third column. At
    // 1000, five columns would be (1000 - 32) / 5 = 193.6 wide, so there are six.
    void productColumns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::addRow("not laid out yet") << 0.0 << 1;
        QTest::addRow("narrower than a tile") << 120.0 << 1;
        QTest::addRow("exactly one tile") << 170.0 << 1;
        QTest::addRow("a pixel more needs a second column") << 171.0 << 2;
        QTest::addRow("exactly two tiles and a gap") << 348.0 << 2;
        QTest::addRow("three") << 349.0 << 3;
        QTest::addRow("wide grid") << 1000.0 << 6;
    }

    void productColumns()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        // For a width of 171 the count is 2, and the check below works out (171 - 8) / 2 = 81.5
        // for each tile.
        const int count = ::productColumns(width);
        QCOMPARE(count, columns);
        // No tile is wider than 170 once the gaps are taken out.
        if (width > 0)
            QVERIFY((width - 8 * (count - 1)) / count <= 170 + 1e-9);
    }

    // A selection is only a wish: if it is empty or no longer on the menu, the first category
    // takes its place, so a menu that has categories has a current one.
    void currentCategory_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("current");
        QTest::addRow("nothing chosen: the first") << QString() << QStringLiteral("pizza");
        QTest::addRow("a known one") << QStringLiteral("sides") << QStringLiteral("sides");
        QTest::addRow("one the menu no longer has: the first")
            << QStringLiteral("gone") << QStringLiteral("pizza");
    }

    void currentCategory()
    {
        QFETCH(QString, selected);
        QFETCH(QString, current);
        QCOMPARE(MenuIndex(menu()).currentCategoryId(selected), current);
    }

    void currentCategoryOfEmptyMenu()
    {
        // With no categories there is no first one to fall back on. The result is empty, not the
        // id that was asked for.
        QCOMPARE(MenuIndex().currentCategoryId(QStringLiteral("pizza")), QString());
    }

    // An empty query lists the chosen category. Any other query searches the whole catalogue and
    // matches a product by its own name or by the name of its category.
    void visibleProducts_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        QTest::addRow("category in catalogue order")
            << QStringLiteral("pizza") << QString()
            << QStringList{QStringLiteral("marg"), QStringLiteral("pep")};
        QTest::addRow("another category")
            << QStringLiteral("sides") << QString()
            << QStringList{QStringLiteral("chips"), QStringLiteral("bread"), QStringLiteral("spiz")};
        QTest::addRow("a category without products") << QStringLiteral("empty") << QString() << QStringList{};
        // "Pepperoni" is found through its category, "Pizzas".
        QTest::addRow("search ignores the category, any case")
            << QStringLiteral("empty") << QStringLiteral("piz")
            << QStringList{QStringLiteral("marg"), QStringLiteral("bread"), QStringLiteral("pep"), QStringLiteral("spiz")};
        QTest::addRow("upper-case query")
            << QStringLiteral("pizza") << QStringLiteral("PIZ")
            << QStringList{QStringLiteral("marg"), QStringLiteral("bread"), QStringLiteral("pep"), QStringLiteral("spiz")};
        // No product name contains "side"; all three are found through "Sides".
        QTest::addRow("category name only")
            << QStringLiteral("pizza") << QStringLiteral("side")
            << QStringList{QStringLiteral("chips"), QStringLiteral("bread"), QStringLiteral("spiz")};
        // The query matches the category "Nothing here", but the search returns products and that
        // category has none.
        QTest::addRow("a category without products finds nothing")
            << QStringLiteral("pizza") << QStringLiteral("nothing") << QStringList{};
        QTest::addRow("no match") << QStringLiteral("pizza") << QStringLiteral("xyz") << QStringList{};
        // The query is not trimmed. Only "Margherita Pizza" and "PIZZA Bread" contain a blank.
        QTest::addRow("a blank is a real query")
            << QStringLiteral("sides") << QStringLiteral(" ")
            << QStringList{QStringLiteral("marg"), QStringLiteral("bread")};
    }

    void visibleProducts()
    {
        QFETCH(QString, category);
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        const MenuIndex index(menu());
        QCOMPARE(idsOf(index, index.visible(category, query)), ids);
    }

    // Both the stored text and the query have to be lower-cased with Unicode rules: "crème" must
    // meet "CRÈME", and "BRÛ" must meet "Brû". Folding only A to Z would leave È and Û different
    // from è and û.
    void searchComparesLowerCasedBeyondAscii()
    {
        Catalog catalog = menu();
        catalog.products.append(
            product(QStringLiteral("creme"), QStringLiteral("CRÈME Brûlée"), QStringLiteral("sides")));
        const MenuIndex index(catalog);
        QCOMPARE(idsOf(index, index.visible(QString(), QStringLiteral("crème"))),
                 QStringList{QStringLiteral("creme")});
        QCOMPARE(idsOf(index, index.visible(QString(), QStringLiteral("BRÛ"))),
                 QStringList{QStringLiteral("creme")});
    }

    void priceText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("service");
        QTest::addColumn<QString>("text");
        // kind 0: two sizes; 1: one size; 2: no sizes with a collection price
        QTest::addRow("sizes: from the first size") << 0 << 0 << QStringLiteral("from £7.50");
        // A single size shows its own price, £6.00, not the base price of 99. "from" appears only
        // when there is a choice.
        QTest::addRow("one size: no from") << 1 << 0 << QStringLiteral("£6.00");
        QTest::addRow("plain: base price") << 2 << 0 << QStringLiteral("£4.00");
        // The price set for the service wins over the base price. Service 0 has none set, so the
        // row above falls back to £4.00.
        QTest::addRow("plain: service price") << 2 << 1 << QStringLiteral("£3.50");
    }

    void priceText()
    {
        QFETCH(int, kind);
        QFETCH(int, service);
        QFETCH(QString, text);
        Product p = withSizes();
        if (kind == 1) {
            p.sizes = {ProductSize{QStringLiteral("r"), QStringLiteral("Regular"), 6}};
        } else if (kind == 2) {
            // The sizes have to go, or their prices would be shown before the base and service
            // prices set below.
            p.sizes.clear();
            p.price = 4;
            p.servicePrices.insert(ServiceType::collection, 3.5);
        }
        QCOMPARE(productPriceText(p, static_cast<ServiceType>(service)), text);
    }

    // Halves round away from zero, so 12.5 gives 13, where rounding to the even neighbour would
    // give 12. Only the label is rounded; the amount is worked out from the exact percentage.
    void discountLabel_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("label");
        QTest::addRow("half rounds up") << 12.5 << QStringLiteral("Discount 13%");
        QTest::addRow("below half rounds down") << 12.4 << QStringLiteral("Discount 12%");
        QTest::addRow("small half") << 0.5 << QStringLiteral("Discount 1%");
        QTest::addRow("whole") << 10.0 << QStringLiteral("Discount 10%");
        QTest::addRow("everything") << 100.0 << QStringLiteral("Discount 100%");
    }

    void discountLabel()
    {
        QFETCH(double, percent);
        QFETCH(QString, label);
        QCOMPARE(::discountLabel(percent), label);
    }

    void discountLabelIsTranslated()
    {
        Strings::setCurrentLocale(QStringLiteral("fa"));
        // Takes the word from the same string table, so a reworded translation does not break the
        // test. The next check makes sure a translation exists, since a fallback to English would
        // pass this one.
        QCOMPARE(::discountLabel(12.5), Strings::t(QStringLiteral("Discount")) + QStringLiteral(" 13%"));
        QVERIFY(!::discountLabel(12.5).startsWith(QLatin1String("Discount")));
    }

    // A row appears only for an adjustment that changes something, and the subtotal only together
    // with such a row. The total itself is not among the rows.
    void sumRows_data()
    {
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("extra");
        QTest::addColumn<double>("tips");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<double>>("amounts");
        // Subtotal 20.00 in every row.
        QTest::addRow("nothing added: total only") << 0.0 << 0.0 << 0.0 << QStringList{} << QList<double>{};
        QTest::addRow("tips only") << 0.0 << 0.0 << 2.0
                                   << QStringList{QStringLiteral("Subtotal"), QStringLiteral("Tips")}
                                   << QList<double>{20, 2};
        // 12.5% of 20 is 2.50. Had the rounded 13% been used, the amount would be 2.60.
        QTest::addRow("discount from 12.5 percent, label rounded")
            << 12.5 << 0.0 << 0.0 << QStringList{QStringLiteral("Subtotal"), QStringLiteral("Discount 13%")}
            << QList<double>{20, -2.5};
        // The order is fixed: subtotal, discount, extra, tips. The discount is the one given as a
        // negative amount, here 10% of 20 as -2.
        QTest::addRow("all three in order")
            << 10.0 << 1.5 << 3.0
            << QStringList{QStringLiteral("Subtotal"), QStringLiteral("Discount 10%"),
                           QStringLiteral("Extra"), QStringLiteral("Tips")}
            << QList<double>{20, -2, 1.5, 3};
        // 0.01% of 20 is 0.002, which is £0.00 in whole pence, so not even the subtotal is listed.
        QTest::addRow("a discount worth nothing shows nothing")
            << 0.01 << 0.0 << 0.0 << QStringList{} << QList<double>{};
        QTest::addRow("negative extra and tips are not shown")
            << 0.0 << -1.0 << -2.0 << QStringList{} << QList<double>{};
    }

    void sumRows()
    {
        QFETCH(double, discount);
        QFETCH(double, extra);
        QFETCH(double, tips);
        QFETCH(QStringList, labels);
        QFETCH(QList<double>, amounts);
        Cart cart;
        cart.add(ItemSelection(product(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("c"), 8)));
        cart.add(ItemSelection(product(QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("c"), 6)));
        // Raises the second line to quantity 2, which makes 8 + 2 × 6 = 20. The check below guards
        // this sum, because every expected amount rests on it.
        cart.changeQty(1, 1);
        QCOMPARE(cart.subtotal(), 20.0);
        cart.setAdjustments(discount, extra, std::nullopt, tips);
        const QList<SumRow> rows = ::sumRows(cart);
        QStringList gotLabels;
        QList<double> gotAmounts;
        for (const SumRow &row : rows) {
            gotLabels.append(row.label);
            gotAmounts.append(row.amount);
        }
        QCOMPARE(gotLabels, labels);
        QCOMPARE(gotAmounts, amounts);
    }

    // The parts that are not empty are joined with " · ". An address alone gives no line, though
    // it is added after a name or a phone. The icon depends on the name only.
    void customerLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("active");
        QTest::addRow("nothing") << QString() << QString() << QString() << QString() << false;
        QTest::addRow("only an address: no line")
            << QString() << QString() << QStringLiteral("1 High St") << QString() << false;
        QTest::addRow("only a phone: line, grey icon")
            << QString() << QStringLiteral("0770") << QString() << QStringLiteral("0770") << false;
        QTest::addRow("phone and address")
            << QString() << QStringLiteral("0770") << QStringLiteral("1 High St")
            << QStringLiteral("0770 · 1 High St") << false;
        QTest::addRow("name: brand colour")
            << QStringLiteral("Ana") << QString() << QString() << QStringLiteral("Ana") << true;
        QTest::addRow("all three in order")
            << QStringLiteral("Ana") << QStringLiteral("0770") << QStringLiteral("1 High St")
            << QStringLiteral("Ana · 0770 · 1 High St") << true;
        // Nothing is trimmed, so a single blank counts as a name and also lights the icon.
        QTest::addRow("blanks count as text")
            << QStringLiteral(" ") << QString() << QString() << QStringLiteral(" ") << true;
    }

    void customerLine()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, address);
        QFETCH(QString, line);
        QFETCH(bool, active);
        QCOMPARE(::customerLine(name, phone, address), line);
        QCOMPARE(customerIconActive(name), active);
    }

    void labels()
    {
        QCOMPARE(tableChipText(std::nullopt), QString());
        QCOMPARE(tableChipText(QStringLiteral("T4")), QStringLiteral("Table T4"));
        QCOMPARE(basketBarLabel(0, 0), QStringLiteral("Basket (0)  ·  £0.00"));
        QCOMPARE(basketBarLabel(3, 1234.5), QStringLiteral("Basket (3)  ·  £1,234.50"));
        Strings::setCurrentLocale(QStringLiteral("fa"));
        // In Persian the amount follows a left-to-right mark (U+200E), which keeps "£2.00" in
        // reading order within right-to-left text. The comparison starts at the bracket because
        // the word before it is translated.
        QVERIFY(basketBarLabel(3, 2).endsWith(QStringLiteral(")  ·  \u200E£2.00")));
    }

    // The text an amount field opens with. Zero gives an empty field, and parseAmount() reads an
    // empty text as 0, so leaving the field alone changes nothing. Other values use the shortest
    // form that keeps at least one decimal.
    void amountStartText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addRow("zero: empty") << 0.0 << QString();
        QTest::addRow("decimal") << 2.5 << QStringLiteral("2.5");
        QTest::addRow("whole keeps a decimal") << 10.0 << QStringLiteral("10.0");
        QTest::addRow("shortest form") << 0.1 << QStringLiteral("0.1");
        QTest::addRow("three decimals") << 12.345 << QStringLiteral("12.345");
        QTest::addRow("negative") << -3.0 << QStringLiteral("-3.0");
    }

    void amountStartText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(::amountStartText(value), text);
    }

    // Text that is not a finite number gives 0 instead of an error, so a caller cannot tell "abc"
    // from "0".
    void parseAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addRow("decimal") << QStringLiteral("12.5") << 12.5;
        QTest::addRow("whole") << QStringLiteral("150") << 150.0;
        QTest::addRow("negative") << QStringLiteral("-2") << -2.0;
        QTest::addRow("surrounding blanks") << QStringLiteral(" 3.25 ") << 3.25;
        QTest::addRow("empty") << QString() << 0.0;
        QTest::addRow("letters") << QStringLiteral("abc") << 0.0;
        // A comma is not taken as a decimal point, nor skipped as a thousands separator: the
        // result is 0, not 2.5 or 25.
        QTest::addRow("decimal comma") << QStringLiteral("2,5") << 0.0;
        QTest::addRow("infinity") << QStringLiteral("inf") << 0.0;
        QTest::addRow("not a number") << QStringLiteral("nan") << 0.0;
        // 1e400 is beyond the range of a double, which ends near 1.8e308.
        QTest::addRow("overflow") << QStringLiteral("1e400") << 0.0;
        // Persian and Arabic-Indic digits are read like Latin ones, and the Arabic decimal
        // separator (٫) like a point.
        QTest::addRow("Persian digits") << QStringLiteral("۱۲٫۵") << 12.5;
        QTest::addRow("Arabic-Indic digits") << QStringLiteral("١٠") << 10.0;
    }

    void parseAmount()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(::parseAmount(text), value);
    }

    void clampDiscount_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("clamped");
        QTest::addRow("within") << 12.5 << 12.5;
        QTest::addRow("above") << 150.0 << 100.0;
        QTest::addRow("below") << -5.0 << 0.0;
        // NaN compares false with both limits, so range comparisons alone would let it through.
        QTest::addRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    }

    void clampDiscount()
    {
        QFETCH(double, percent);
        QFETCH(double, clamped);
        QCOMPARE(::clampDiscount(percent), clamped);
    }
};

// Creates only a core application, so nothing tested here may need a window or fonts.
QTEST_GUILESS_MAIN(TestSalesLogic)
#include "tst_sales_logic.moc"
