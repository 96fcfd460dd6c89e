/*
 * Drives the sales and basket models against a real Cart and, in most tests, a demo AppState, and
 * checks the signals they send as closely as their values. Taps and service choices go through
 * SalesModel into the cart, and changes of the cart come back as row and label updates, also when
 * something else made them. The signal counts matter because a view keeps its row objects and
 * scroll position only if rows are inserted, removed or refreshed without a model reset.
 * DemoFixture connects the models first; its startDemo() must then succeed before there are any
 * products to use.
 */
#include "data/demo_data.h"
#include "l10n/strings.h"
#include "state/app_state.h"
#include "support/test_config.h"
#include "support/test_support.h"
#include "ui/sales/basket_model.h"
#include "ui/sales/sales_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// The product has no sizes or option groups. Its name is the id in capitals, "a" giving "A", which
// is what keysOf() reads back.
Product plainProduct(const QString &id, double price)
{
    Product p;
    p.id = id;
    p.name = id.toUpper();
    p.categoryId = QStringLiteral("c");
    p.price = price;
    return p;
}

// A demo session in a temporary settings folder, with no agent.
struct DemoFixture
{
    // The order of the members matters, as they are destroyed in reverse: the testers and models
    // go first, then the state they point into, then the configuration the state was built from,
    // and last the folder with the settings file.
    QTemporaryDir dir;
    std::unique_ptr<AppConfig> config;
    std::unique_ptr<AppState> state;
    SalesModel sales;
    // Every change of the product grid is checked against the item-model rules.
    QAbstractItemModelTester productsTester{sales.products(), QAbstractItemModelTester::FailureReportingMode::QtTest};

    DemoFixture()
    {
        config = offlineConfig(dir.filePath(QStringLiteral("settings.ini")));
        state = std::make_unique<AppState>(*config);
        // The sales model is given plain pointers to the session and cart obtained from the state,
        // and to the state itself for commands.
        sales.setSession(&state->data());
        sales.setCart(&state->cart());
        sales.setCommands(state.get());
    }

    // Also requires that the state is no longer busy, so a test does not begin while a command is
    // still running.
    bool startDemo()
    {
        const auto outcome = await(state->startDemo());
        return outcome.ok() && !state->busy();
    }

    // Looks the product up by id, not by its display name. An unknown id ends the whole run
    // through qFatal(), so the result needs no check.
    const Product &productNamed(const QString &id) const
    {
        for (const Product &product : state->catalog().products) {
            if (product.id == id)
                return product;
        }
        qFatal("No product %s", qPrintable(id));
    }

    QStringList shownIds() const
    {
        QStringList ids;
        // The cast only lets this const method call products(); the loop below does nothing but
        // read rows.
        ProductListModel *products = const_cast<SalesModel &>(sales).products();
        for (int row = 0; row < products->rowCount(); ++row)
            ids.append(products->data(products->index(row), ProductListModel::ProductIdRole).toString());
        return ids;
    }
};

QStringList keysOf(const BasketLinesModel &model)
{
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys.append(model.data(model.index(row), BasketLinesModel::NameRole).toString());
    return keys;
}

} // namespace

class TestSalesModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Strings::setCurrentLocale(QStringLiteral("en")); }

    void linesFollowTheBasketRowByRow()
    {
        Cart cart;
        BasketModel basket;
        basket.setCart(&cart);
        BasketLinesModel &lines = *basket.lines();
        QAbstractItemModelTester tester(&lines, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Counts resets over the whole test and must still be 0 at the end.
        QSignalSpy resets(&lines, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&lines, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&lines, &QAbstractItemModel::rowsRemoved);

        for (const char *id : {"a", "b", "c"})
            cart.add(ItemSelection(plainProduct(QString::fromLatin1(id), 2)));
        QCOMPARE(inserted.count(), 3);
        QCOMPARE(keysOf(lines), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));

        // A line being swiped keeps its row object when another line goes.
        const QPersistentModelIndex third(lines.index(2));
        cart.remove(1);
        QCOMPARE(removed.count(), 1);
        // Arguments 1 and 2 of rowsRemoved are the first and last row; both are 1, so exactly one
        // row went.
        QCOMPARE(removed.at(0).at(1).toInt(), 1);
        QCOMPARE(removed.at(0).at(2).toInt(), 1);
        QVERIFY(third.isValid());
        QCOMPARE(third.row(), 1);

        // Merging raises the quantity in place.
        cart.add(ItemSelection(plainProduct(QStringLiteral("c"), 2)));
        // Still 3 insertions: the equal selection joined the existing line, which now has quantity
        // 2 at £2, so £4.00.
        QCOMPARE(inserted.count(), 3);
        QCOMPARE(lines.data(lines.index(1), BasketLinesModel::QtyRole).toInt(), 2);
        QCOMPARE(lines.data(lines.index(1), BasketLinesModel::AmountTextRole).toString(),
                 QStringLiteral("£4.00"));

        // Re-pricing for another service touches no rows.
        cart.setService(ServiceType::collection);
        // Brings "A" to quantity 2, which is why two minus steps follow: the first leaves 1, the
        // second removes the line.
        cart.changeQty(0, 1);
        QCOMPARE(inserted.count(), 3);
        QCOMPARE(removed.count(), 1);

        // Minus at quantity 1 removes only that line.
        cart.changeQty(0, -1);
        cart.changeQty(0, -1);
        QCOMPARE(keysOf(lines), QStringList{QStringLiteral("C")});
        QCOMPARE(removed.count(), 2);

        cart.clear();
        QCOMPARE(lines.rowCount(), 0);
        // Emptying the basket did not reset the model either.
        QCOMPARE(resets.count(), 0);
    }

    void lineRolesDescribeTheItem()
    {
        DemoFixture f;
        QVERIFY(f.startDemo());
        ItemSelection pizza(f.productNamed(QStringLiteral("margherita")));
        pizza.sizeId = QStringLiteral("l");
        pizza.note = QStringLiteral("well done");
        // A copy, so that the group passed to setQty() is not part of the selection passed along
        // with it.
        const AddonGroup toppings = pizza.product.groups.at(2);
        f.state->cart().engine().setQty(pizza, toppings, toppings.addons.at(0),
                                        2); // mushrooms, not a default
        f.state->cart().add(pizza);
        BasketModel basket;
        // Connected after the line was added, so the model has to read what the cart already holds
        // and not only follow later changes.
        basket.setCart(&f.state->cart());
        const BasketLinesModel &lines = *basket.lines();
        const QModelIndex row = lines.index(0);
        QCOMPARE(lines.data(row, BasketLinesModel::NameRole).toString(), QStringLiteral("Margherita"));
        QCOMPARE(lines.data(row, BasketLinesModel::SizeNameRole).toString(), QStringLiteral("Large 14\""));
        QCOMPARE(lines.data(row, BasketLinesModel::NoteRole).toString(), QStringLiteral("well done"));
        // Compared with the cart's own pricing result, so the wording of the extras is not fixed
        // here. The check that follows rules out two empty lists being equal.
        QCOMPARE(lines.data(row, BasketLinesModel::AddedRole).toStringList(),
                 f.state->cart().lines().first().priced.added);
        QVERIFY(!lines.data(row, BasketLinesModel::AddedRole).toStringList().isEmpty());
    }

    void basketLabelsAndAdjustments()
    {
        Cart cart;
        BasketModel basket;
        basket.setCart(&cart);
        // Attached after setCart(), so only changes made from here on are counted.
        QSignalSpy changes(&basket, &BasketModel::changed);
        QVERIFY(basket.isEmpty());
        QCOMPARE(basket.barLabel(), QStringLiteral("Basket (0)  ·  £0.00"));

        cart.add(ItemSelection(plainProduct(QStringLiteral("a"), 8)));
        cart.add(ItemSelection(plainProduct(QStringLiteral("a"), 8)));
        // One signal for each add, even though the second add only raises the quantity. The item
        // count adds up quantities, not lines.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(basket.itemCount(), 2);
        QVERIFY(basket.sumRowList().isEmpty());
        QCOMPARE(basket.totalText(), QStringLiteral("£16.00"));

        // A number that does not read as one removes the amount; the discount is clamped.
        basket.setAmount(BasketModel::Amount::Discount, basket.parseAmount(QStringLiteral("150")));
        QCOMPARE(cart.discountPercent(), 100.0);
        basket.setAmount(BasketModel::Amount::Discount, basket.parseAmount(QStringLiteral("12.5")));
        QCOMPARE(cart.discountPercent(), 12.5);
        basket.setAmount(BasketModel::Amount::Tips, basket.parseAmount(QStringLiteral("2")));
        basket.setAmount(BasketModel::Amount::Extra, basket.parseAmount(QStringLiteral("-1.5")));
        QCOMPARE(cart.extraCharge(), -1.5); // not clamped: stored as typed
        // Three rows: subtotal, discount and tips. The negative extra charge gets no row.
        const QVariantList rows = basket.sumRowList();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(1).toMap().value(QStringLiteral("label")).toString(),
                 QStringLiteral("Discount 13%"));
        QCOMPARE(rows.at(1).toMap().value(QStringLiteral("amount")).toString(), QStringLiteral("-£2.00"));
        QCOMPARE(rows.at(2).toMap().value(QStringLiteral("label")).toString(), QStringLiteral("Tips"));
        // 16 less 12.5% is 14; the extra of -1.50 and the tips of 2 make £14.50. The extra counts
        // towards the total although it has no row.
        QCOMPARE(basket.totalText(), QStringLiteral("£14.50"));
        basket.setAmount(BasketModel::Amount::Discount, basket.parseAmount(QStringLiteral("abc")));
        QCOMPARE(cart.discountPercent(), 0.0);
        QCOMPARE(basket.startText(cart.tips()), QStringLiteral("2.0"));

        basket.setNote(QStringLiteral("  no onions "));
        // The note is stored as typed, blanks included.
        QCOMPARE(cart.note(), QStringLiteral("  no onions "));
        basket.setCustomer(QString(), QStringLiteral("0770"), QStringLiteral("1 High St"));
        QCOMPARE(basket.customerLineText(), QStringLiteral("0770 · 1 High St"));
        QVERIFY(!basket.customerActive());
        cart.selectTable(QStringLiteral("T4"));
        QVERIFY(basket.hasTable());
        QCOMPARE(basket.tableText(), QStringLiteral("Table T4"));
        basket.clearTable();
        QVERIFY(!basket.hasTable());
        // Clearing the table does not undo the switch to dine-in that came with choosing it.
        QCOMPARE(cart.service(), ServiceType::dineIn);

        // A new language re-reads the labels.
        Tr texts;
        basket.setTexts(&texts);
        // Cleared after setTexts(), so the count of 1 below belongs to the language change alone.
        changes.clear();
        Strings::setCurrentLocale(QStringLiteral("fa"));
        texts.refresh();
        QCOMPARE(changes.count(), 1);
        QCOMPARE(basket.barLabel().left(Strings::t(QStringLiteral("Basket")).size()),
                 Strings::t(QStringLiteral("Basket")));
    }

    void categoriesAndSearch()
    {
        DemoFixture f;
        // Until the demo has started there is no menu to show.
        QCOMPARE(f.sales.view(), SalesModel::View::Empty);
        QVERIFY(f.startDemo());
        QCOMPARE(f.sales.view(), SalesModel::View::Menu);
        QCOMPARE(f.sales.categories().size(), DemoData::catalog().categories.size());
        QCOMPARE(f.sales.currentCategoryId(), QStringLiteral("pizza"));
        const QStringList pizzas = f.shownIds();
        QCOMPARE(pizzas.size(), 6);

        // The pizzas by their category's name, the meal deal by its own.
        f.sales.setQuery(QStringLiteral("PIZ"));
        // The results stay in catalogue order, with the deal after the pizzas.
        QCOMPARE(f.shownIds(), pizzas + QStringList{QStringLiteral("pizzadeal")});
        f.sales.setQuery(QStringLiteral("chi"));
        QCOMPARE(f.shownIds(), (QStringList{QStringLiteral("bbqchicken"), QStringLiteral("chickenfillet"),
                                            QStringLiteral("chickenshish"), QStringLiteral("chips"),
                                            QStringLiteral("cheesychips"), QStringLiteral("wings"),
                                            QStringLiteral("pizzadeal")}));

        // A chip (narrow) moves the highlight but keeps the search results.
        QSignalSpy resets(f.sales.products(), &QAbstractItemModel::modelReset);
        f.sales.selectCategory(QStringLiteral("hot"), false);
        QCOMPARE(f.sales.currentCategoryId(), QStringLiteral("hot"));
        QCOMPARE(f.sales.query(), QStringLiteral("chi"));
        QCOMPARE(f.shownIds().size(), 7);
        // A search ignores the category, so the same seven products stay and the grid must not be
        // rebuilt.
        QCOMPARE(resets.count(), 0);

        // A category tile (wide) ends the search.
        f.sales.selectCategory(QStringLiteral("hot"), true);
        QCOMPARE(f.sales.query(), QString());
        QCOMPARE(f.shownIds(),
                 (QStringList{QStringLiteral("tea"), QStringLiteral("coffee"), QStringLiteral("latte")}));

        // Placing an order reloads the orders, and a refresh reloads the same menu: the grid is
        // not rebuilt, so it keeps its scroll position.
        resets.clear();
        f.state->cart().add(ItemSelection(f.productNamed(QStringLiteral("tea"))));
        // Both commands are awaited, so any reset they cause has been counted by the time it is
        // checked.
        QVERIFY(await(f.state->placeOrder(false, QStringLiteral("Unpaid"))).ok());
        QVERIFY(await(f.state->refreshAll()).ok());
        QCOMPARE(resets.count(), 0);
        QCOMPARE(f.shownIds().size(), 3);
    }

    void serviceRepricesTilesInPlace()
    {
        DemoFixture f;
        QVERIFY(f.startDemo());
        ProductListModel *products = f.sales.products();
        QSignalSpy resets(products, &QAbstractItemModel::modelReset);
        QSignalSpy refreshed(products, &QAbstractItemModel::dataChanged);
        QCOMPARE(products->data(products->index(0), ProductListModel::PriceTextRole).toString(),
                 QStringLiteral("from £7.50"));
        QVERIFY(products->data(products->index(0), ProductListModel::HasOptionsRole).toBool());

        f.sales.setService(static_cast<int>(ServiceType::takeaway));
        QCOMPARE(f.state->cart().service(), ServiceType::takeaway);
        QCOMPARE(f.sales.service(), 3);
        // One dataChanged signal re-prices the tiles, and the rows themselves stay.
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(resets.count(), 0);

        // Another screen changing the basket's service is followed too.
        f.state->cart().selectTable(QStringLiteral("T1"));
        // Choosing a table switches the cart to dine-in, service 2, without going through the
        // sales model, which has to notice and refresh the prices again.
        QCOMPARE(f.sales.service(), 2);
        QCOMPARE(refreshed.count(), 2);

        // Out of range: nothing.
        f.sales.setService(7);
        QCOMPARE(f.sales.service(), 2);
    }

    void tapsAndSelections()
    {
        DemoFixture f;
        QVERIFY(f.startDemo());
        Cart &cart = f.state->cart();
        QSignalSpy details(&f.sales, &SalesModel::detailsRequested);

        // Chips have nothing to choose, so a tap puts them straight into the basket, and the
        // second tap raises the same line to 2.
        f.sales.tapProduct(QStringLiteral("chips"));
        f.sales.tapProduct(QStringLiteral("chips"));
        QCOMPARE(cart.lineCount(), 1);
        QCOMPARE(cart.itemCount(), 2);
        QCOMPARE(details.count(), 0);

        f.sales.setService(static_cast<int>(ServiceType::collection));
        // A product with options is not added by the tap. The model asks for the details page
        // instead, passing the product id and the current service, and the basket keeps its one
        // line.
        f.sales.tapProduct(QStringLiteral("margherita"));
        QCOMPARE(details.count(), 1);
        QCOMPARE(details.at(0).at(0).toString(), QStringLiteral("margherita"));
        QCOMPARE(details.at(0).at(1).toInt(), static_cast<int>(ServiceType::collection));
        QCOMPARE(cart.lineCount(), 1);

        // What the details page closes with.
        QVERIFY(!f.sales.addSelection(QVariant()));
        QVERIFY(!f.sales.addSelection(QVariant(42)));
        QCOMPARE(cart.lineCount(), 1);
        ItemSelection large(f.productNamed(QStringLiteral("margherita")));
        large.sizeId = QStringLiteral("l");
        QVERIFY(f.sales.addSelection(QVariant::fromValue(large)));
        QCOMPARE(cart.lineCount(), 2);
        QCOMPARE(cart.lines().at(1).sizeName(), QStringLiteral("Large 14\""));

        // An unknown id is ignored: the count stays at 2 chips and 1 pizza.
        f.sales.tapProduct(QStringLiteral("no-such-product"));
        QCOMPARE(cart.itemCount(), 3);
    }

    void orderIsPlacedOnceAndReportsItsNumber()
    {
        DemoFixture f;
        QVERIFY(f.startDemo());
        QSignalSpy placed(&f.sales, &SalesModel::placed);
        QVERIFY(!f.sales.canOrder());
        f.sales.placeUnpaid(); // an empty basket places nothing
        QCOMPARE(placed.count(), 0);

        f.sales.tapProduct(QStringLiteral("chips"));
        QVERIFY(f.sales.canOrder());
        f.sales.placeUnpaid();
        // placeUnpaid() returns no result. The outcome arrives later through placed(), so the
        // check is retried until the signal comes.
        QTRY_COMPARE(placed.count(), 1);
        QCOMPARE(placed.at(0).at(0).toString(), QString::number(DemoData::firstOrderNumber));
        // After placed() the model is ready for the next order: it is no longer placing, and the
        // basket is empty.
        QVERIFY(!f.sales.placing());
        QVERIFY(f.state->cart().isEmpty());
        // The new order stands at the front of the list.
        QCOMPARE(f.state->orders().first().paymentMethod, QStringLiteral("Unpaid"));
    }
};

QTEST_GUILESS_MAIN(TestSalesModels)
#include "tst_sales_models.moc"
