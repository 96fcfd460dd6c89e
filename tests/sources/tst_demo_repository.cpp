/*
 * Pins down the built-in demo data and the behaviour of the repository that serves it. The first
 * tests read DemoData directly and compare its catalogue, orders and tables with written-out
 * values, so a change to the demo data means a change here. The others drive a DemoRepository
 * through its asynchronous calls, waiting for each with testsupport::await(): drafts are
 * submitted, the orders loaded again, and the resulting summaries compared. Every such test
 * creates its own repository, because order numbers and statuses change with use.
 */
#include "data/demo_data.h"
#include "data/demo_repository.h"
#include "domain/cart.h"
#include "support/test_support.h"

#include <QSet>
#include <QTest>

namespace {

// Reads the bytes as Latin-1, which is right for the plain ASCII texts used here; a UTF-8
// character beyond ASCII would come out as several wrong ones.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// Returns a reference into the given catalogue, so the caller must keep that catalogue in a
// variable; passing a temporary would leave the reference dangling. An unknown id ends the whole
// program through qFatal(), which is why no return follows.
const Product &productOf(const Catalog &catalog, const char *id)
{
    for (const Product &p : catalog.products) {
        if (p.id == QLatin1String(id))
            return p;
    }
    qFatal("no demo product %s", id);
}

// The reference points into the product, and so into the catalogue that owns it. The first group
// with the id is returned.
const AddonGroup &groupOf(const Product &product, const char *id)
{
    for (const AddonGroup &g : product.groups) {
        if (g.id == QLatin1String(id))
            return g;
    }
    qFatal("no group %s", id);
}

// Keeps the order of the list, so comparisons against it check the order as well as the contents.
QStringList idsOf(const QList<Addon> &addons)
{
    QStringList ids;
    for (const Addon &a : addons)
        ids << a.id;
    return ids;
}

QStringList groupIds(const Product &product)
{
    QStringList ids;
    for (const AddonGroup &g : product.groups)
        ids << g.id;
    return ids;
}

// The table alone decides the service: with one the order is dine-in, without one collection. The
// paid flag and payment method are passed separately so that they can disagree, as in the "pay by
// link" row.
OrderDraft draft(std::optional<QString> table, const QString &customer, bool paid, const QString &payment)
{
    OrderDraft d;
    d.service = table ? ServiceType::dineIn : ServiceType::collection;
    d.tableName = std::move(table);
    d.customerName = customer;
    d.phone = s("07700 900555");
    d.address = s("9 Sample Row");
    d.note = s("buzz at gate");
    d.paid = paid;
    d.paymentMethod = payment;
    // These amounts deliberately do not follow from the lines, which come to 3 x 0.1 + 17.8 =
    // 18.1. A repository that worked out the total again would therefore not arrive at 12.34.
    d.subtotal = 10;
    d.total = 12.34;
    OrderDraftLine line;
    // This line has a note and additions but no size and nothing removed; the pizza below has a
    // size and both kinds of change but no note. Together they cover each piece of the text that
    // orderLines() checks.
    line.productId = s("wings");
    line.name = s("Chicken Wings (6)");
    line.qty = 3;
    line.unitPrice = 0.1; // 3 x 0.1 is not 0.3 in binary: the line total is kept as computed
    line.added = {s("2x BBQ Dip")};
    line.removed = {};
    line.note = s("crispy");
    OrderDraftLine pizza;
    pizza.productId = s("pepperoni");
    pizza.name = s("Pepperoni");
    pizza.qty = 1;
    pizza.unitPrice = 17.8;
    pizza.sizeId = s("l");
    pizza.size = s("Large 14\"");
    pizza.removed = {s("Classic Crust")};
    pizza.added = {s("Stuffed Crust"), s("2x Mushrooms")};
    d.lines = {line, pizza};
    return d;
}

// Returns the number given to the new order. A failure ends the program, since QVERIFY leaves with
// a plain return and does not fit a function that has a value to give back.
QString submit(DemoRepository &repo, const OrderDraft &d)
{
    const auto outcome = testsupport::await(repo.submitOrder(d));
    if (!outcome.ok())
        qFatal("submitOrder threw: %s", qPrintable(outcome.errorText()));
    return *outcome.value;
}

// Gives the orders as they stand at this moment and expects the load to succeed;
// answersOfTheSource() is where that is checked.
QList<OrderSummary> load(DemoRepository &repo)
{
    return *testsupport::await(repo.loadOrders()).value;
}

} // namespace

class TestDemoRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // These read DemoData directly and need no repository, apart from the pricing engine used for
    // new selections.
    void catalogueShape();
    void productsAndGroups();
    void optionFlags();
    void toppingsList();
    void newSelectionsOnDemoProducts();
    void demoOrders();
    void floorPlan();

    // These go through a DemoRepository created in each test, so they can run in any order or
    // alone.
    void answersOfTheSource();
    void numbersOrdersFrom1043();
    void orderFromDraft_data();
    void orderFromDraft();
    void orderLines();
    void statusChangesInPlace();
    void loadedListsAreSnapshots();
};

void TestDemoRepository::catalogueShape()
{
    const Catalog catalog = DemoData::catalog();
    QCOMPARE(catalog.categories.size(), 9);
    QCOMPARE(catalog.products.size(), 37);

    QStringList categories;
    for (const Category &c : catalog.categories)
        categories << c.id + QLatin1Char('/') + c.name + QLatin1Char('/') + QString::number(c.order);
    QCOMPARE(categories,
             (QStringList{s("pizza/Pizzas/1"), s("burger/Burgers/2"), s("kebab/Kebabs/3"), s("sides/Sides/4"),
                          s("salad/Salads/5"), s("dessert/Desserts/6"), s("soft/Soft Drinks/7"),
                          s("hot/Hot Drinks/8"), s("deals/Meal Deals/9")}));

    QList<int> perCategory;
    // The counts add up to 37, the number of products, so no product sits under a category that is
    // not listed. The cast turns the list's wider size type into the int that the expected list
    // holds.
    for (const Category &c : catalog.categories)
        perCategory << static_cast<int>(catalog.productsOf(c.id).size());
    QCOMPARE(perCategory, (QList<int>{6, 5, 4, 6, 3, 3, 4, 3, 3}));

    QSet<QString> ids;
    for (const Product &p : catalog.products) {
        // A repeated id would be stored once and leave the set smaller than 37. Unique ids matter
        // because productOf() stops at the first match.
        ids.insert(p.id);
        QVERIFY2(p.servicePrices.isEmpty(), qPrintable(p.id));
    }
    QCOMPARE(ids.size(), 37);
}

void TestDemoRepository::productsAndGroups()
{
    const Catalog catalog = DemoData::catalog();

    const Product &pepperoni = productOf(catalog, "pepperoni");
    QCOMPARE(pepperoni.price, 9.9);
    QCOMPARE(pepperoni.sizes.size(), 3);
    QCOMPARE(pepperoni.sizes.at(0).name, s("Small 10\""));
    QCOMPARE(pepperoni.sizes.at(1).name, s("Medium 12\""));
    QCOMPARE(pepperoni.sizes.at(2).name, s("Large 14\""));
    QCOMPARE(pepperoni.sizes.at(2).price, 11.9);
    QCOMPARE(groupIds(pepperoni), (QStringList{s("base"), s("sauce"), s("toppings"), s("dips")}));
    // The defaults are add-on ids, not names: "cheese" is the add-on shown as "Extra Cheese" in
    // toppingsList().
    QCOMPARE(groupOf(pepperoni, "toppings").defaults, (QStringList{s("cheese"), s("pepperoni")}));
    QCOMPARE(groupOf(pepperoni, "toppings").maxChanges, std::optional<int>(2));

    const AddonGroup &base = groupOf(pepperoni, "base");
    QCOMPARE(base.mode, AddonMode::single);
    QVERIFY(base.required);
    QCOMPARE(base.defaults, QStringList{s("classic")});
    QCOMPARE(idsOf(base.addons), (QStringList{s("classic"), s("thin"), s("deep"), s("stuffed")}));
    // The plain price stays 0 because the crust is priced by size: 2.5 for a large pizza.
    // Comparing with 0.0 is exact, since the tolerance QCOMPARE allows for doubles shrinks with
    // the values.
    QCOMPARE(base.addons.at(3).price, 0.0);
    QCOMPARE(base.addons.at(3).priceFor(s("l")), 2.5);
    QCOMPARE(base.addons.at(2).priceFor(s("m")), 1.5);

    const AddonGroup &dips = groupOf(pepperoni, "dips");
    QCOMPARE(dips.mode, AddonMode::multiple);
    QCOMPARE(dips.addons.last().name, s("Ketchup"));
    QCOMPARE(dips.addons.last().price, 0.5);

    const Product &cheeseburger = productOf(catalog, "cheeseburger");
    QCOMPARE(groupIds(cheeseburger), (QStringList{s("cooking"), s("salad"), s("extras")}));
    const AddonGroup &extras = groupOf(cheeseburger, "extras");
    QCOMPARE(extras.mode, AddonMode::custom);
    QCOMPARE(extras.maxSelect, std::optional<int>(3));
    QCOMPARE(extras.defaults, QStringList{s("cslice")});
    QCOMPARE(extras.addons.at(1).kind, AddonKind::meat);      // bacon
    QCOMPARE(extras.addons.at(3).kind, AddonKind::vegetable); // jalapenos
    QCOMPARE(extras.addons.at(4).kind, AddonKind::meat);      // patty
    // An add-on that is neither meat nor vegetable has the kind none, here the cheese slice.
    QCOMPARE(extras.addons.at(0).kind, AddonKind::none);
    QCOMPARE(cheeseburger.sizes.at(1).id, s("x"));
    QCOMPARE(cheeseburger.sizes.at(1).name, s("Large"));
    QCOMPARE(cheeseburger.sizes.at(1).price, 9.5);

    const AddonGroup &ksauce = groupOf(productOf(catalog, "donerwrap"), "ksauce");
    QCOMPARE(ksauce.mode, AddonMode::custom);
    QVERIFY(ksauce.required);
    // One sauce is preselected and two are allowed, so the required group starts out satisfied and
    // still has room for another choice.
    QCOMPARE(ksauce.maxSelect, std::optional<int>(2));
    QCOMPARE(ksauce.defaults, QStringList{s("kgarlic")});

    const AddonGroup &wdips = groupOf(productOf(catalog, "wings"), "wdips");
    QCOMPARE(wdips.freeCount, 1);
    QCOMPARE(wdips.name, s("Dips"));

    const Product &deal = productOf(catalog, "pizzadeal");
    const AddonGroup &dealtop = groupOf(deal, "dealtop");
    QCOMPARE(dealtop.freeCount, 2);
    QCOMPARE(dealtop.addons.size(), 9);
    QCOMPARE(dealtop.addons.last().id, s("chicken"));
    QCOMPARE(groupOf(deal, "drink").name, s("Choose Your Drink"));
    QVERIFY(groupOf(deal, "drink").required);
    // Required but with nothing preselected, so the drink has to be picked before the deal is
    // complete.
    QVERIFY(groupOf(deal, "drink").defaults.isEmpty());

    const Product &meal = productOf(catalog, "burgermeal");
    QCOMPARE(groupIds(meal), (QStringList{s("cooking"), s("side"), s("drink")}));
    QCOMPARE(groupOf(meal, "side").addons.at(1).price, 0.5);

    // Every group but those that say otherwise gives nothing free.
    for (const Product &p : catalog.products) {
        for (const AddonGroup &g : p.groups) {
            if (g.id != QLatin1String("wdips") && g.id != QLatin1String("dealtop"))
                QCOMPARE(g.freeCount, 0);
            // The message names the group and the add-on, because a bare failure inside three
            // nested loops would not say which entry has no name.
            for (const Addon &a : g.addons)
                QVERIFY2(!a.name.isEmpty(), qPrintable(g.id + QLatin1Char('/') + a.id));
        }
    }
}

void TestDemoRepository::optionFlags()
{
    const Catalog catalog = DemoData::catalog();
    QStringList withOptions;
    for (const Product &p : catalog.products) {
        if (p.hasOptions())
            withOptions << p.id;
    }
    // The list follows the order of the catalogue, so moving a product breaks the comparison just
    // as a changed option does.
    QCOMPARE(withOptions,
             (QStringList{s("margherita"), s("pepperoni"), s("bbqchicken"), s("veg"), s("hawaiian"),
                          s("meatfeast"), s("classicburger"), s("cheeseburger"), s("doublesmash"),
                          s("donerwrap"), s("chickenshish"), s("wings"), s("pizzadeal"), s("burgermeal")}));
    QVERIFY(productOf(catalog, "doublesmash").sizes.isEmpty()); // options through its groups alone
    QVERIFY(!productOf(catalog, "chickenfillet").hasOptions());
}

void TestDemoRepository::toppingsList()
{
    const QList<Addon> toppings = DemoData::_toppings();
    // The positions matter below: 6 is the cheese, 10 the beef, 12 the tuna and 13 the prawns.
    QCOMPARE(idsOf(toppings), (QStringList{s("mushroom"), s("onion"), s("pepper"), s("olive"), s("jalapeno"),
                                           s("corn"), s("cheese"), s("pepperoni"), s("chicken"), s("ham"),
                                           s("beef"), s("pineapple"), s("tuna"), s("prawn")}));
    QCOMPARE(toppings.at(12).kind, AddonKind::seafood);
    QCOMPARE(toppings.at(13).pricesBySize.value(s("l")), 2.2);
    QCOMPARE(toppings.at(6).name, s("Extra Cheese"));
    QCOMPARE(toppings.at(6).kind, AddonKind::none);
    QCOMPARE(toppings.at(6).pricesBySize, DemoData::_sz(1, 1.2, 1.5));
    QCOMPARE(toppings.at(10).name, s("Spicy Beef"));

    // Each pizza carries the whole list under its own defaults.
    const Catalog catalog = DemoData::catalog();
    QCOMPARE(groupOf(productOf(catalog, "veg"), "toppings").defaults,
             (QStringList{s("cheese"), s("mushroom"), s("onion"), s("pepper"), s("olive")}));
    // Fourteen is the length of the full list above; the defaults choose among the toppings and do
    // not shorten the list.
    QCOMPARE(groupOf(productOf(catalog, "meatfeast"), "toppings").addons.size(), 14);
}

void TestDemoRepository::newSelectionsOnDemoProducts()
{
    const PricingEngine engine;
    const Catalog catalog = DemoData::catalog();

    const ItemSelection margherita(productOf(catalog, "margherita"));
    QCOMPARE(margherita.sizeId, std::optional<QString>(s("s")));
    // A new selection starts with size "s", and that size's 7.5 is charged in place of the
    // product's own price of 8.5. The next line checks the 8.5, so that the two cannot quietly
    // become equal.
    QCOMPARE(engine.price(margherita, ServiceType::delivery).unitPrice, 7.5);
    QCOMPARE(productOf(catalog, "margherita").price, 8.5);
    QVERIFY(margherita.isOn(s("base"), s("classic")));
    QVERIFY(margherita.isOn(s("sauce"), s("tomato")));
    QVERIFY(margherita.isOn(s("toppings"), s("cheese")));

    // The wrap's required sauce group has a default, so nothing is missing. The burger meal does
    // lack a choice, and the first group in its order, "cooking", is the one reported.
    QVERIFY(!engine.missingRequired(ItemSelection(productOf(catalog, "donerwrap"))).has_value());
    QCOMPARE(engine.missingRequired(ItemSelection(productOf(catalog, "burgermeal")))->id, s("cooking"));
}

void TestDemoRepository::demoOrders()
{
    // The demo times are counted back from the moment of the call, so no fixed time can be
    // expected. The clock is read on both sides, and an order from 8 minutes ago must lie between
    // the two readings less 480 seconds.
    const QDateTime before = QDateTime::currentDateTime();
    const QList<OrderSummary> orders = DemoData::orders();
    const QDateTime after = QDateTime::currentDateTime();
    QCOMPARE(orders.size(), 6);

    // This list and those below run in parallel by position: entry 3 is order 1039, 45 minutes
    // old, dine-in, with a total of 46.5.
    const QList<int> minutesAgo{8, 15, 30, 45, 62, 80};
    const QList<double> totals{24.4, 18.9, 32.0, 46.5, 21.3, 15.6};
    const QList<OrderStatus> statuses{OrderStatus::accepted, OrderStatus::pending,  OrderStatus::foodReady,
                                      OrderStatus::accepted, OrderStatus::complete, OrderStatus::complete};
    const QStringList sources{s("Local"), s("JustEat"), s("Deliveroo"),
                              s("Local"), s("Online"),  s("UberEats")};
    const QList<ServiceType> services{ServiceType::delivery, ServiceType::collection,
                                      ServiceType::delivery, ServiceType::dineIn,
                                      ServiceType::delivery, ServiceType::collection};
    for (int i = 0; i < orders.size(); ++i) {
        const OrderSummary &o = orders.at(i);
        // Newest first: the numbers run down from 1042 to 1037 while the age goes up from 8 to 80
        // minutes.
        const int number = 1042 - i;
        QCOMPARE(o.number, QString::number(number));
        QCOMPARE(o.id, s("demo-") + QString::number(number));
        QCOMPARE(o.total, totals.at(i));
        QCOMPARE(o.status, statuses.at(i));
        QCOMPARE(o.source, sources.at(i));
        QCOMPARE(o.service, services.at(i));
        // Order 3 is the one at a table: it is paid in cash and has no phone number.
        QCOMPARE(o.paymentMethod, i == 3 ? s("Cash") : s("Card"));
        QVERIFY(o.time >= before.addSecs(-60LL * minutesAgo.at(i)));
        QVERIFY(o.time <= after.addSecs(-60LL * minutesAgo.at(i)));
        QCOMPARE(o.phone.isEmpty(), i == 3);
        QVERIFY(!o.customerName.isEmpty());
        // An address is there exactly when the order is a delivery, checked in both directions.
        QCOMPARE(!o.address.isEmpty(), services.at(i) == ServiceType::delivery);
    }
    QCOMPARE(orders.at(3).customerName, s("Table 4"));
    QCOMPARE(orders.at(0).note, s("Ring the bell twice"));
    for (int i = 1; i < orders.size(); ++i)
        QVERIFY(orders.at(i).note.isEmpty());

    const QList<OrderLineSummary> &first = orders.at(0).lines;
    QCOMPARE(first.size(), 3);
    QCOMPARE(first.at(0).name, s("Pepperoni"));
    QCOMPARE(first.at(0).size, s("Large 14\""));
    // Removed options come first with a minus, then added ones with a plus. orderLines() expects
    // the same text from a submitted draft, so demo orders and new ones look alike.
    QCOMPARE(first.at(0).changes, s("-Classic Crust +Stuffed Crust +2x Mushrooms"));
    QCOMPARE(first.at(0).total, 17.8);
    QCOMPARE(first.at(2).qty, 2.0);
    QCOMPARE(first.at(2).name, s("Coca-Cola 330ml"));
    // The total is for the whole line, 3.0 for two cans, and not the price of one.
    QCOMPARE(first.at(2).total, 3.0);
    QCOMPARE(orders.at(1).lines.at(0).size, s("Large"));
    QCOMPARE(orders.at(1).lines.at(0).changes, s("+Chilli Sauce"));
    QCOMPARE(orders.at(2).lines.at(0).size, s("Medium 12\""));
    QCOMPARE(orders.at(3).lines.at(0).changes, s("+Medium -Onion"));
    QCOMPARE(orders.at(5).lines.at(0).changes, s("+Well Done +Coca-Cola"));
    QCOMPARE(orders.at(4).lines.size(), 1);
}

void TestDemoRepository::floorPlan()
{
    const QList<TableInfo> &tables = DemoData::tables();
    // Compares addresses, not contents, so a function that built a new list on each call would
    // fail here.
    QCOMPARE(&tables, &DemoData::tables()); // one constant list
    QCOMPARE(tables.size(), 10);
    QStringList names;
    for (const TableInfo &t : tables) {
        names << t.name;
        QCOMPARE(t.floor, s("Ground Floor"));
        // An open total above zero goes with a busy table and with no other state; the reserved
        // table therefore has none.
        QCOMPARE(t.openTotal > 0, t.state == TableState::busy);
    }
    QCOMPARE(names, (QStringList{s("T1"), s("T2"), s("T3"), s("T4"), s("T5"), s("T6"), s("T7"), s("B1"),
                                 s("B2"), s("B3")}));
    QCOMPARE(tables.at(3).id, s("t4"));
    // The same amount as the demo order of Table 4 in demoOrders(). Both are written out
    // separately, so a change to one needs a change to the other.
    QCOMPARE(tables.at(3).openTotal, 46.5);
    QCOMPARE(tables.at(4).state, TableState::reserved);
    QCOMPARE(tables.at(4).seats, 6);
    QCOMPARE(tables.at(6).shape, TableShape::long_);
    QCOMPARE(tables.at(6).seats, 8);
    QCOMPARE(tables.at(7).shape, TableShape::stool);
    QCOMPARE(tables.at(7).x, 0.7);
    QCOMPARE(tables.at(7).y, 0.12);
    QCOMPARE(tables.at(7).openTotal, 6.2);
    QCOMPARE(tables.at(0).shape, TableShape::round);
}

void TestDemoRepository::answersOfTheSource()
{
    DemoRepository repo;
    QCOMPARE(repo.sourceLabel(), s("Demo data"));
    // One above the highest demo order, 1042, so the first submitted order does not repeat a
    // number.
    QCOMPARE(repo.nextNumber(), 1043);
    QCOMPARE(repo.orders().size(), 6);

    const auto catalog = testsupport::await(repo.loadCatalog());
    QVERIFY(catalog.ok());
    QCOMPARE(catalog.value->products.size(), 37);

    const auto tables = testsupport::await(repo.loadTables());
    QVERIFY(tables.ok());
    QCOMPARE(tables.value->size(), 10);
    // The load hands out the constant list itself by implicit sharing, without copying the tables.
    QVERIFY(tables.value->isSharedWith(DemoData::tables()));

    const auto orders = testsupport::await(repo.loadOrders());
    QVERIFY(orders.ok());
    QCOMPARE(orders.value->size(), 6);
    QCOMPARE(orders.value->first().number, s("1042"));
}

void TestDemoRepository::numbersOrdersFrom1043()
{
    DemoRepository repo;
    QCOMPARE(submit(repo, draft(std::nullopt, s("Ada"), true, s("Cash"))), s("1043"));
    QCOMPARE(submit(repo, draft(std::nullopt, s("Bo"), false, s("Unpaid"))), s("1044"));
    // Reading the next number uses none up: after 1043 and 1044 have been given out it stands at
    // 1045.
    QCOMPARE(repo.nextNumber(), 1045);

    const QList<OrderSummary> orders = load(repo);
    QCOMPARE(orders.size(), 8);
    // New orders go to the front, so the latest is at 0 and the demo orders move down by two. The
    // id is always the number with "demo-" before it.
    QCOMPARE(orders.at(0).id, s("demo-1044"));
    QCOMPARE(orders.at(0).number, s("1044"));
    QCOMPARE(orders.at(1).id, s("demo-1043"));
    QCOMPARE(orders.at(2).number, s("1042"));

    // A new repository starts again, whatever an earlier one did.
    DemoRepository fresh;
    QCOMPARE(submit(fresh, draft(std::nullopt, s("Cy"), true, s("Card"))), s("1043"));

    // The numbering follows what the repository was given.
    DemoRepository empty({}, 7);
    // Given an empty list and the number 7, the repository adds no demo orders of its own: the
    // first order is "7" and the only one loaded afterwards.
    QCOMPARE(submit(empty, draft(std::nullopt, QString(), true, s("Card"))), s("7"));
    QCOMPARE(load(empty).size(), 1);
}

void TestDemoRepository::orderFromDraft_data()
{
    // A QString column cannot hold an absent optional, so "-" stands for no table and is turned
    // into std::nullopt in the test.
    QTest::addColumn<QString>("table"); // "-" for none
    QTest::addColumn<QString>("customer");
    QTest::addColumn<bool>("paid");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QString>("shownCustomer");
    QTest::addColumn<QString>("shownPayment");

    // The table name is put after the word "Table" and hides the customer's name, even when one
    // was entered.
    QTest::addRow("table wins over the name") << "T4"
                                              << "Ada" << true << "Cash"
                                              << "Table T4"
                                              << "Cash";
    // With neither a table nor a name the order still gets a customer text to show.
    QTest::addRow("walk-in") << "-"
                             << "" << true << "Card"
                             << "Walk-in"
                             << "Card";
    QTest::addRow("named customer") << "-"
                                    << "Ada Lovell" << true << "Card"
                                    << "Ada Lovell"
                                    << "Card";
    QTest::addRow("unpaid") << "-"
                            << "Ada" << false << "Unpaid"
                            << "Ada"
                            << "Unpaid";
    // The paid flag decides: an unpaid order shows "Unpaid" whatever method the draft names, while
    // a paid one shows the method itself.
    QTest::addRow("pay by link shows unpaid") << "-"
                                              << "Ada" << false << "Pay by link"
                                              << "Ada"
                                              << "Unpaid";
    QTest::addRow("table without a name") << "B2"
                                          << "" << false << "Unpaid"
                                          << "Table B2"
                                          << "Unpaid";
}

void TestDemoRepository::orderFromDraft()
{
    QFETCH(QString, table);
    QFETCH(QString, customer);
    QFETCH(bool, paid);
    QFETCH(QString, payment);
    QFETCH(QString, shownCustomer);
    QFETCH(QString, shownPayment);

    DemoRepository repo;
    const OrderDraft d = draft(table == QLatin1String("-") ? std::nullopt : std::optional<QString>(table),
                               customer, paid, payment);
    // The repository stamps the order itself, so its time can only be checked to lie between two
    // readings of the clock around the call.
    const QDateTime before = QDateTime::currentDateTime();
    submit(repo, d);
    const QDateTime after = QDateTime::currentDateTime();

    // The new order is first in the list because submitted orders are put at the front.
    const OrderSummary o = load(repo).first();
    QCOMPARE(o.customerName, shownCustomer);
    QCOMPARE(o.paymentMethod, shownPayment);
    QCOMPARE(o.source, s("Local"));
    QCOMPARE(o.status, OrderStatus::accepted);
    QCOMPARE(o.service, d.service);
    QCOMPARE(o.phone, d.phone);
    QCOMPARE(o.address, d.address);
    QCOMPARE(o.note, d.note);
    // Taken from the draft as given; the lines would add up to 18.1.
    QCOMPARE(o.total, 12.34);
    QVERIFY(o.time >= before && o.time <= after);
    // Comparing times ignores the time zone they are kept in, so a UTC time would pass the check
    // above. This line requires local time.
    QCOMPARE(o.time.timeSpec(), Qt::LocalTime);
}

void TestDemoRepository::orderLines()
{
    DemoRepository repo;
    submit(repo, draft(std::nullopt, s("Ada"), true, s("Card")));
    const QList<OrderLineSummary> lines = load(repo).first().lines;
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).qty, 3.0);
    QCOMPARE(lines.at(0).name, s("Chicken Wings (6)"));
    QCOMPARE(lines.at(0).size, QString());
    // The additions are followed by the line's note, with a space between and no sign before it.
    QCOMPARE(lines.at(0).changes, s("+2x BBQ Dip crispy"));
    QCOMPARE(lines.at(0).total, 0.1 * 3); // not rounded
    // Needed besides the comparison above, because QCOMPARE allows a small tolerance for doubles
    // and would accept 0.3 too. In binary 0.1 * 3 is 0.30000000000000004, which the exact != tells
    // apart from a rounded total.
    QVERIFY(lines.at(0).total != 0.3);
    QCOMPARE(lines.at(1).size, s("Large 14\""));
    // The draft sets the additions apart from the removals, and the removals are written first.
    // Without a note nothing is appended, not even a space.
    QCOMPARE(lines.at(1).changes, s("-Classic Crust +Stuffed Crust +2x Mushrooms"));
    QCOMPARE(lines.at(1).total, 17.8);
}

void TestDemoRepository::statusChangesInPlace()
{
    DemoRepository repo;
    // Kept through the whole test as the reference for what must not change: its own entries and
    // the other orders' statuses.
    const QList<OrderSummary> before = load(repo);
    const OrderSummary target = before.at(2); // 1040, food ready

    QVERIFY(testsupport::await(repo.updateOrderStatus(target, OrderStatus::outForDelivery)).ok());
    QList<OrderSummary> after = load(repo);
    QCOMPARE(after.size(), 6);
    // The order keeps its place; removing it and adding it again at the front would show here.
    QCOMPARE(after.at(2).id, target.id);
    QCOMPARE(after.at(2).status, OrderStatus::outForDelivery);
    QCOMPARE(after.at(2).lines.size(), target.lines.size());
    QCOMPARE(before.at(2).status, OrderStatus::foodReady); // the earlier list is untouched
    for (int i = 0; i < after.size(); ++i) {
        if (i != 2)
            QCOMPARE(after.at(i).status, before.at(i).status);
    }

    // Any status may follow any other.
    QVERIFY(testsupport::await(repo.updateOrderStatus(target, OrderStatus::pending)).ok());
    // Going back from out for delivery to pending is accepted. The target still carries its old
    // status, food ready, so the order is found without comparing statuses.
    QCOMPARE(load(repo).at(2).status, OrderStatus::pending);

    // An id the source does not hold is quietly ignored.
    OrderSummary stranger = target;
    // Only the id differs, while the number is still 1040, so a repository that matched by number
    // would change the order at index 2 and fail below.
    stranger.id = s("demo-9999");
    QVERIFY(testsupport::await(repo.updateOrderStatus(stranger, OrderStatus::cancelled)).ok());
    after = load(repo);
    QCOMPARE(after.size(), 6);
    // No demo order starts as cancelled, so a single cancelled one would reveal that the
    // stranger's change had reached a real order.
    for (const OrderSummary &o : after)
        QVERIFY(o.status != OrderStatus::cancelled);
}

void TestDemoRepository::loadedListsAreSnapshots()
{
    DemoRepository repo;
    const QList<OrderSummary> first = load(repo);
    // One insertion and one status change follow the first load, since each of them could alter a
    // list that was not independent of the repository's own.
    submit(repo, draft(std::nullopt, s("Ada"), true, s("Card")));
    QVERIFY(testsupport::await(repo.updateOrderStatus(first.at(0), OrderStatus::complete)).ok());

    QCOMPARE(first.size(), 6);
    QCOMPARE(first.at(0).number, s("1042"));
    // The order was completed after this list was loaded, yet the list still shows it as accepted.
    QCOMPARE(first.at(0).status, OrderStatus::accepted);
    const QList<OrderSummary> second = load(repo);
    QCOMPARE(second.size(), 7);
    // The completed order, 1042, has moved from index 0 to 1 because the submitted one now stands
    // before it.
    QCOMPARE(second.at(1).status, OrderStatus::complete);
}

QTEST_GUILESS_MAIN(TestDemoRepository)
#include "tst_demo_repository.moc"
