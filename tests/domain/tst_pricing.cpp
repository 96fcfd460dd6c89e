/*
 * Checks how a selection of size and add-on quantities is turned into a unit price with lists of
 * added and removed items, and which changes to a selection are accepted. The tests build an
 * ItemSelection from a demo product or a small handmade one, change it through the engine or by
 * writing its quantity map, and then compare the price, the descriptions or the quantities. Two
 * ways of changing a selection are set against each other: toggle enforces the limits of a group
 * and reports a refusal, while setQty applies the quantity without checking them. Quantities are
 * kept per group id, and the tests write them as short texts such as "a:1,c:2".
 */
#include "data/demo_data.h"
#include "domain/pricing.h"

#include <QTest>

#include <cmath>

namespace {

// One constant engine serves all the tests, since the choices being made live in the ItemSelection
// passed to each call and not in the engine.
const PricingEngine engine;

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// Returns a copy, so the product does not depend on the lifetime of the catalogue object. An
// unknown id ends the test program through qFatal, which does not return, so no value is needed
// after the loop.
Product demoProduct(const QString &id)
{
    for (const Product &p : DemoData::catalog().products) {
        if (p.id == id)
            return p;
    }
    qFatal("no demo product %s", qPrintable(id));
}

// The reference points into the product passed in, so that product must outlive it. The tests
// therefore look groups up in sel.product, which lives as long as the selection, and never in a
// temporary.
const AddonGroup &groupOf(const Product &product, const QString &groupId)
{
    for (const AddonGroup &g : product.groups) {
        if (g.id == groupId)
            return g;
    }
    qFatal("no group %s in %s", qPrintable(groupId), qPrintable(product.id));
}

// As with groupOf, the result refers to an element of the argument, and an unknown id aborts the
// run instead of giving a placeholder.
const Addon &addonOf(const AddonGroup &group, const QString &addonId)
{
    for (const Addon &a : group.addons) {
        if (a.id == addonId)
            return a;
    }
    qFatal("no add-on %s in %s", qPrintable(addonId), qPrintable(group.id));
}

// The name is derived from the id, so add-on "a" appears as "Name a" in the expected descriptions.
// With bySize left empty, the plain price applies to every size.
Addon addon(const char *id, double price = 0, QMap<QString, double> bySize = {})
{
    Addon a;
    a.id = s(id);
    a.name = QStringLiteral("Name ") + a.id;
    a.price = price;
    a.pricesBySize = std::move(bySize);
    return a;
}

AddonGroup group(const char *id, AddonMode mode, QStringList defaults = {})
{
    AddonGroup g;
    g.id = s(id);
    // The upper-case id ends up in the refusal messages: group "mul" is reported as "Group MUL",
    // which the expected errors in toggleRules_data spell out.
    g.name = QStringLiteral("Group ") + g.id.toUpper();
    g.mode = mode;
    g.defaults = std::move(defaults);
    // Five add-ons are enough for a tap beyond each limit used below. Tests that depend on
    // particular prices replace this list.
    g.addons = {addon("a", 1), addon("b", 1), addon("c", 1), addon("d", 1), addon("e", 1)};
    return g;
}

// One product carrying a group for each rule that toggle enforces.
Product rulesProduct()
{
    Product p;
    p.id = QStringLiteral("rules");
    p.name = QStringLiteral("Rules");
    p.price = 5;

    AddonGroup optionalSingle = group("opt", AddonMode::single);
    AddonGroup requiredSingle = group("req", AddonMode::single, {s("a")});
    requiredSingle.required = true;
    AddonGroup multiple = group("mul", AddonMode::multiple, {s("a"), s("b")});
    multiple.maxChanges = 2;
    // This group has a maxSelect of 1 but is in multiple mode, so it shows that the limit has no
    // effect there: a third add-on is still accepted.
    AddonGroup multipleIgnoresMax = group("mux", AddonMode::multiple);
    multipleIgnoresMax.maxSelect = 1;
    AddonGroup custom = group("cus", AddonMode::custom, {s("a")});
    custom.maxSelect = 2;
    AddonGroup customFree = group("cfr", AddonMode::custom);
    AddonGroup singleLimited = group("sgl", AddonMode::single, {s("a")});
    singleLimited.maxChanges = 1;
    // Both limits are set so that one tap can break the two together, which reveals the order in
    // which they are checked.
    AddonGroup customBoth = group("cbo", AddonMode::custom, {s("a"), s("b")});
    customBoth.maxSelect = 3;
    customBoth.maxChanges = 1;

    p.groups = {optionalSingle, requiredSingle, multiple,      multipleIgnoresMax,
                custom,         customFree,     singleLimited, customBoth};
    return p;
}

// "a:1,c:2" <-> quantity map; "" is the empty map.
AddonQuantities parseQuantities(const QString &text)
{
    AddonQuantities result;
    for (const QString &entry : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList kv = entry.split(QLatin1Char(':'));
        result.insert(kv.at(0), kv.at(1).toInt());
    }
    return result;
}

QString formatQuantities(const AddonQuantities &quantities)
{
    QStringList entries;
    for (auto it = quantities.cbegin(); it != quantities.cend(); ++it)
        entries << it.key() + QLatin1Char(':') + QString::number(it.value());
    // Sorting makes the text independent of the container's iteration order, so expected values
    // can be written alphabetically: c with 2 and a with 1 always give "a:1,c:2".
    entries.sort();
    return entries.join(QLatin1Char(','));
}

} // namespace

class TestPricing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newSelectionStartsWithDefaults();
    void workedExamples();
    void basePrice_data();
    void basePrice();
    void addonPriceFor();
    void descriptions_data();
    void descriptions();
    void freeUnits_data();
    void freeUnits();
    void toggleRules_data();
    void toggleRules();
    void toggleOnDemoGroups();
    void changesIn();
    void setQtyChecksNoRule();
    void missingRequired();
    void rounding_data();
    void rounding();
};

void TestPricing::newSelectionStartsWithDefaults()
{
    // A new selection takes size s and one unit of each default add-on. A group without defaults,
    // such as dips, still gets an entry in the map, only an empty one.
    const ItemSelection margherita(demoProduct(QStringLiteral("margherita")));
    QCOMPARE(margherita.sizeId, std::optional<QString>(QStringLiteral("s")));
    QCOMPARE(margherita.quantities.size(), 4);
    QCOMPARE(formatQuantities(margherita.quantities.value(QStringLiteral("base"))),
             QStringLiteral("classic:1"));
    QCOMPARE(formatQuantities(margherita.quantities.value(QStringLiteral("sauce"))),
             QStringLiteral("tomato:1"));
    QCOMPARE(formatQuantities(margherita.quantities.value(QStringLiteral("toppings"))),
             QStringLiteral("cheese:1"));
    QVERIFY(margherita.quantities.contains(QStringLiteral("dips")));
    QVERIFY(margherita.quantities.value(QStringLiteral("dips")).isEmpty());
    QVERIFY(margherita.note.isEmpty());

    const PricedItem priced = engine.price(margherita, ServiceType::delivery);
    // The default crust, sauce and cheese are part of the 7.50 for size s: they neither raise the
    // price nor appear among the added items.
    QCOMPARE(priced.unitPrice, 7.5);
    QVERIFY(priced.added.isEmpty());
    QVERIFY(priced.removed.isEmpty());

    const ItemSelection chips(demoProduct(QStringLiteral("chips")));
    // A product without sizes or groups leaves the size unset rather than holding an empty string,
    // and has no quantity entries at all.
    QVERIFY(!chips.sizeId.has_value());
    QVERIFY(chips.quantities.isEmpty());
    QCOMPARE(engine.price(chips, ServiceType::takeaway).unitPrice, 2.8);
}

void TestPricing::workedExamples()
{
    {
        ItemSelection sel(demoProduct(QStringLiteral("margherita")));
        sel.sizeId = QStringLiteral("m");
        const AddonGroup &toppings = groupOf(sel.product, QStringLiteral("toppings"));
        // One of the three units is the default that comes with the pizza, so the description
        // below counts 2 extra and only those two are charged.
        engine.setQty(sel, toppings, addonOf(toppings, QStringLiteral("cheese")), 3);
        const PricedItem priced = engine.price(sel, ServiceType::delivery);
        QCOMPARE(priced.unitPrice, 10.90);
        QCOMPARE(priced.added, QStringList{QStringLiteral("2x extra Extra Cheese")});
        QVERIFY(priced.removed.isEmpty());
    }
    {
        ItemSelection sel(demoProduct(QStringLiteral("pizzadeal")));
        const AddonGroup &top = groupOf(sel.product, QStringLiteral("dealtop"));
        for (const char *id : {"mushroom", "cheese", "chicken"})
            QVERIFY(engine.toggle(sel, top, addonOf(top, s(id))).ok());
        const PricedItem priced = engine.price(sel, ServiceType::delivery);
        QCOMPARE(priced.unitPrice, 14.50);
        QCOMPARE(priced.added, (QStringList{QStringLiteral("Mushrooms"), QStringLiteral("Extra Cheese"),
                                            QStringLiteral("Chicken")}));
    }
    {
        ItemSelection sel(demoProduct(QStringLiteral("margherita")));
        sel.sizeId = QStringLiteral("l");
        const AddonGroup &base = groupOf(sel.product, QStringLiteral("base"));
        // In a single-choice group one tap does both halves of the switch: it drops the classic
        // crust and selects the stuffed one, which is why both description lists get an entry.
        QVERIFY(engine.toggle(sel, base, addonOf(base, QStringLiteral("stuffed"))).ok());
        const PricedItem priced = engine.price(sel, ServiceType::delivery);
        QCOMPARE(priced.removed, QStringList{QStringLiteral("Classic Crust")});
        QCOMPARE(priced.added, QStringList{QStringLiteral("Stuffed Crust")});
        QCOMPARE(priced.unitPrice, 13.00); // 10.50 + 2.50
    }
}

void TestPricing::basePrice_data()
{
    QTest::addColumn<bool>("withSizes");
    QTest::addColumn<QString>("sizeId"); // "-" for none
    QTest::addColumn<ServiceType>("service");
    QTest::addColumn<double>("expected");

    // For a product with sizes, the chosen size decides the price, and an unknown or absent size
    // falls back to the first one, here 8. Service prices count only without sizes: dine-in then
    // costs 11.25, while collection, which has no entry, uses the plain price of 9.
    QTest::addRow("sized, chosen size") << true << "l" << ServiceType::delivery << 12.0;
    QTest::addRow("sized, unknown size takes the first") << true << "zz" << ServiceType::delivery << 8.0;
    QTest::addRow("sized, no size takes the first") << true << "-" << ServiceType::delivery << 8.0;
    QTest::addRow("sized, service price ignored") << true << "m" << ServiceType::dineIn << 10.0;
    QTest::addRow("unsized, service price") << false << "-" << ServiceType::dineIn << 11.25;
    QTest::addRow("unsized, no entry for service") << false << "-" << ServiceType::collection << 9.0;
    QTest::addRow("unsized, size id ignored") << false << "l" << ServiceType::delivery << 9.0;
}

void TestPricing::basePrice()
{
    QFETCH(bool, withSizes);
    QFETCH(QString, sizeId);
    QFETCH(ServiceType, service);
    QFETCH(double, expected);

    Product p;
    p.id = QStringLiteral("p");
    p.price = 9;
    p.servicePrices = {{ServiceType::dineIn, 11.25}, {ServiceType::takeaway, 8.75}};
    if (withSizes) {
        p.sizes = {ProductSize{s("s"), s("S"), 8}, ProductSize{s("m"), s("M"), 10},
                   ProductSize{s("l"), s("L"), 12}};
    }
    // The text column cannot hold an absent value, so "-" is turned into an empty optional here,
    // distinct from an id that matches no size.
    const std::optional<QString> size = sizeId == QLatin1String("-") ? std::nullopt : std::optional(sizeId);
    QCOMPARE(p.basePrice(service, size), expected);

    // The whole selection prices to the base price when nothing else applies.
    ItemSelection sel(p);
    // The constructor may already have picked a size, so it is overwritten even when the row asks
    // for none; otherwise the fallback would not be exercised.
    sel.sizeId = size;
    QCOMPARE(engine.price(sel, service).unitPrice, expected);
}

void TestPricing::addonPriceFor()
{
    // The plain price 0.8 is the fallback for sizes without an entry: s costs 0.9 and l costs 1.4,
    // but m comes back to 0.8.
    const Addon a = addon("x", 0.8, {{s("s"), 0.9}, {s("l"), 1.4}});
    QCOMPARE(a.priceFor(std::nullopt), 0.8);
    QCOMPARE(a.priceFor(s("s")), 0.9);
    QCOMPARE(a.priceFor(s("l")), 1.4);
    QCOMPARE(a.priceFor(s("m")), 0.8); // no entry for this size
    QCOMPARE(addon("y", 0.5).priceFor(s("s")), 0.5);

    // A product without sizes always uses the add-on's plain price.
    Product p;
    p.price = 3;
    AddonGroup g = group("g", AddonMode::multiple);
    // The add-on has size prices, yet the product has no sizes, so the expected total is 3 + 0.8 =
    // 3.8 and not 3.9 or 4.4.
    g.addons = {a};
    p.groups = {g};
    ItemSelection sel(p);
    engine.setQty(sel, g, a, 1);
    QCOMPARE(engine.price(sel, ServiceType::delivery).unitPrice, 3.8);
}

void TestPricing::descriptions_data()
{
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<int>("qty");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<double>("price");

    // Product 4.00, the add-on 0.75 a unit.
    QTest::addRow("default off") << true << 0 << QStringList() << QStringList{s("Name a")} << 4.0;
    QTest::addRow("default at 1") << true << 1 << QStringList() << QStringList() << 4.0;
    // The first unit of a default is included, so 3 units mean 2 extra: 4.00 + 2 x 0.75 = 5.50.
    // For an add-on that is not a default, all 3 are charged, giving 6.25.
    QTest::addRow("default at 3") << true << 3 << QStringList{s("2x extra Name a")} << QStringList() << 5.5;
    QTest::addRow("default at 2") << true << 2 << QStringList{s("1x extra Name a")} << QStringList() << 4.75;
    QTest::addRow("other at 0") << false << 0 << QStringList() << QStringList() << 4.0;
    // A single unit is described by the bare name. The count prefix starts at two units, and the
    // word "extra" appears just for defaults.
    QTest::addRow("other at 1") << false << 1 << QStringList{s("Name a")} << QStringList() << 4.75;
    QTest::addRow("other at 3") << false << 3 << QStringList{s("3x Name a")} << QStringList() << 6.25;
    QTest::addRow("other at 20") << false << 20 << QStringList{s("20x Name a")} << QStringList() << 19.0;
}

void TestPricing::descriptions()
{
    QFETCH(bool, isDefault);
    QFETCH(int, qty);
    QFETCH(QStringList, added);
    QFETCH(QStringList, removed);
    QFETCH(double, price);

    Product p;
    p.price = 4;
    // The same add-on "a" is used in every row; only its presence in the defaults changes, so
    // differences in the result come from that and the quantity.
    AddonGroup g = group("g", AddonMode::multiple, isDefault ? QStringList{s("a")} : QStringList());
    g.addons = {addon("a", 0.75)};
    p.groups = {g};
    ItemSelection sel(p);
    engine.setQty(sel, g, g.addons.first(), qty);

    const PricedItem priced = engine.price(sel, ServiceType::delivery);
    QCOMPARE(priced.added, added);
    QCOMPARE(priced.removed, removed);
    QCOMPARE(priced.unitPrice, price);
}

void TestPricing::freeUnits_data()
{
    // Two groups of three add-ons priced 1, 2 and 4; quantities given per group as "a:1,b:2".
    QTest::addColumn<int>("freeFirst");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("freeSecond");
    QTest::addColumn<QString>("second");
    QTest::addColumn<double>("price");

    QTest::addRow("no free units") << 0 << "a:1,b:1,c:1" << 0 << "" << 17.0;
    // Free units are used up in the order of the add-ons in the group. With one free unit, b (2)
    // is free and c (4) is charged, so the price is 10 + 4 = 14.
    QTest::addRow("first units in list order, not the cheapest") << 1 << "b:1,c:1" << 0 << "" << 14.0;
    // Free units count single units, not whole add-ons: two of the three a are free, leaving 1 + 4
    // on top of 10.
    QTest::addRow("free units cover a quantity") << 2 << "a:3,c:1" << 0 << "" << 15.0;
    // One free unit covers a and the other covers one of the two b, so a single b is charged: 10 +
    // 2 = 12.
    QTest::addRow("spill to the next add-on") << 2 << "a:1,b:2" << 0 << "" << 12.0;
    QTest::addRow("more free units than chargeable") << 5 << "a:1,b:1,c:1" << 0 << "" << 10.0;
    // The first group has four free units left over, but the a in the second group is still
    // charged, which gives 11. Unused units do not lower the price below the base either, as the
    // row above shows.
    QTest::addRow("not carried to the next group") << 5 << "a:1" << 0 << "a:1" << 11.0;
    QTest::addRow("each group its own") << 1 << "c:1" << 1 << "a:1,b:1" << 12.0;
}

void TestPricing::freeUnits()
{
    QFETCH(int, freeFirst);
    QFETCH(QString, first);
    QFETCH(int, freeSecond);
    QFETCH(QString, second);
    QFETCH(double, price);

    Product p;
    p.price = 10;
    AddonGroup g1 = group("g1", AddonMode::multiple);
    g1.addons = {addon("a", 1), addon("b", 2), addon("c", 4)};
    g1.freeCount = freeFirst;
    AddonGroup g2 = g1;
    // Quantities are stored under the group id, so the copied group needs an id of its own; with
    // the same id both groups would read one entry.
    g2.id = s("g2");
    g2.freeCount = freeSecond;
    p.groups = {g1, g2};
    ItemSelection sel(p);
    // The map is written directly, which bypasses toggle and leaves pricing as the only thing
    // under test.
    sel.quantities[g1.id] = parseQuantities(first);
    sel.quantities[g2.id] = parseQuantities(second);
    QCOMPARE(engine.price(sel, ServiceType::delivery).unitPrice, price);
}

void TestPricing::toggleRules_data()
{
    QTest::addColumn<QString>("groupId");
    QTest::addColumn<QString>("start"); // the group's map before the tap; "*" keeps the defaults
    QTest::addColumn<QString>("tap");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("error");

    // A null string in the error column means the tap is expected to succeed.
    const QString none;
    // single, optional
    QTest::addRow("single: choose") << "opt"
                                    << "*"
                                    << "b"
                                    << "b:1" << none;
    QTest::addRow("single: switch") << "opt"
                                    << "a:1"
                                    << "c"
                                    << "c:1" << none;
    // Tapping the chosen add-on clears an optional single group, while a required one keeps its
    // choice. The required group can still start empty and accept a first tap, as a row below
    // shows.
    QTest::addRow("single optional: tap chosen empties") << "opt"
                                                         << "a:1"
                                                         << "a"
                                                         << "" << none;
    // single, required
    QTest::addRow("single required: tap chosen keeps it") << "req"
                                                          << "*"
                                                          << "a"
                                                          << "a:1" << none;
    QTest::addRow("single required: switch") << "req"
                                             << "*"
                                             << "b"
                                             << "b:1" << none;
    QTest::addRow("single required: from nothing") << "req"
                                                   << ""
                                                   << "d"
                                                   << "d:1" << none;
    // multiple
    QTest::addRow("multiple: add") << "mul"
                                   << "*"
                                   << "c"
                                   << "a:1,b:1,c:1" << none;
    // A tap on a selected add-on removes the whole entry, here all 4 units of b, rather than
    // taking one unit off.
    QTest::addRow("multiple: remove whatever the quantity") << "mul"
                                                            << "a:1,b:4"
                                                            << "b"
                                                            << "a:1" << none;
    QTest::addRow("multiple: maxSelect not looked at") << "mux"
                                                       << "a:1,b:1"
                                                       << "c"
                                                       << "a:1,b:1,c:1" << none;
    // maxChanges (2) in multiple mode
    QTest::addRow("changes: second change accepted") << "mul"
                                                     << "b:1"
                                                     << "c"
                                                     << "b:1,c:1" << none;
    // Changes are counted against the defaults a and b: a is off and c is on, which makes two,
    // whatever the 3 units of c. Adding d would be the third, so the tap is refused and the map
    // stays as it was.
    QTest::addRow("changes: third refused, quantities kept")
        << "mul"
        << "b:1,c:3"
        << "d"
        << "b:1,c:3"
        << "Group MUL: max 2 changes to the default selection";
    QTest::addRow("changes: removing a default as third refused")
        << "mul"
        << "a:1,b:1,c:2,d:1"
        << "a"
        << "a:1,b:1,c:2,d:1"
        << "Group MUL: max 2 changes to the default selection";
    // The limit applies to the state after the tap. Before it there are two changes, a off and c
    // on; putting a back leaves one, so the tap passes although the limit had been reached.
    QTest::addRow("changes: undoing a change accepted at the limit") << "mul"
                                                                     << "b:1,c:1"
                                                                     << "a"
                                                                     << "a:1,b:1,c:1" << none;
    // custom with maxSelect 2, one default
    QTest::addRow("custom: second accepted") << "cus"
                                             << "*"
                                             << "b"
                                             << "a:1,b:1" << none;
    // The limit counts selected add-ons, defaults included: a and b already fill the two places.
    // Removing one at the limit, as in the next row, stays possible.
    QTest::addRow("custom: third refused") << "cus"
                                           << "a:1,b:1"
                                           << "c"
                                           << "a:1,b:1"
                                           << "Group CUS: you can select up to 2";
    QTest::addRow("custom: removal at the limit accepted") << "cus"
                                                           << "a:1,b:1"
                                                           << "a"
                                                           << "b:1" << none;
    QTest::addRow("custom: without maxSelect") << "cfr"
                                               << "a:1,b:1,c:1,d:1"
                                               << "e"
                                               << "a:1,b:1,c:1,d:1,e:1" << none;
    // maxChanges in single mode (1 allowed)
    QTest::addRow("single changes: back to the default") << "sgl"
                                                         << ""
                                                         << "a"
                                                         << "a:1" << none;
    // Switching from a to c turns a default off and another add-on on, two changes against a limit
    // of 1. Just clearing a is one change and is accepted.
    QTest::addRow("single changes: switch counts two, refused")
        << "sgl"
        << "a:1"
        << "c"
        << "a:1"
        << "Group SGL: max 1 changes to the default selection";
    QTest::addRow("single changes: off counts one") << "sgl"
                                                    << "a:1"
                                                    << "a"
                                                    << "" << none;
    // custom with both limits: maxSelect is checked first
    QTest::addRow("custom both: select limit wins") << "cbo"
                                                    << "a:1,b:1,c:1"
                                                    << "d"
                                                    << "a:1,b:1,c:1"
                                                    << "Group CBO: you can select up to 3";
    // Only a and c would be selected, so the selection limit holds, but b off and c on are two
    // changes and the change limit refuses the tap.
    QTest::addRow("custom both: change limit") << "cbo"
                                               << "a:1"
                                               << "c"
                                               << "a:1"
                                               << "Group CBO: max 1 changes to the default selection";
}

void TestPricing::toggleRules()
{
    QFETCH(QString, groupId);
    QFETCH(QString, start);
    QFETCH(QString, tap);
    QFETCH(QString, expected);
    QFETCH(QString, error);

    ItemSelection sel(rulesProduct());
    const AddonGroup &g = groupOf(sel.product, groupId);
    // An empty start text replaces the defaults with an empty map, whereas "*" leaves what the
    // constructor put there. The two must stay distinct for groups with defaults.
    if (start != QLatin1String("*"))
        sel.quantities[groupId] = parseQuantities(start);
    // The other groups' quantities are captured before the tap, with the tapped group taken out of
    // the copy, so they can be compared as a whole afterwards.
    const auto othersBefore = [&] {
        auto all = sel.quantities;
        all.remove(groupId);
        return all;
    }();

    const SelectionResult result = engine.toggle(sel, g, addonOf(g, tap));

    // A missing error is read as an empty string, so one column covers both outcomes. The next
    // check makes sure that ok() agrees with it.
    QCOMPARE(result.error.value_or(QString()), error);
    QCOMPARE(result.ok(), error.isEmpty());
    QCOMPARE(formatQuantities(sel.quantities.value(groupId)), expected);
    auto othersAfter = sel.quantities;
    othersAfter.remove(groupId);
    QCOMPARE(othersAfter, othersBefore); // a tap touches only its own group
}

void TestPricing::toggleOnDemoGroups()
{
    // The messages as the demo menu produces them.
    ItemSelection smash(demoProduct(QStringLiteral("doublesmash")));
    const AddonGroup &extras = groupOf(smash.product, QStringLiteral("extras"));
    // The burger starts with two extras selected, the cheese slice and the patty. Bacon makes
    // three, so the egg would be a fourth and is refused with the selection unchanged.
    QVERIFY(engine.toggle(smash, extras, addonOf(extras, QStringLiteral("bacon"))).ok());
    const SelectionResult refused = engine.toggle(smash, extras, addonOf(extras, QStringLiteral("egg")));
    QCOMPARE(refused.error, std::optional<QString>(QStringLiteral("Burger Extras: you can select up to 3")));
    QCOMPARE(formatQuantities(smash.quantities.value(extras.id)), QStringLiteral("bacon:1,cslice:1,patty:1"));

    ItemSelection pizza(demoProduct(QStringLiteral("margherita")));
    const AddonGroup &toppings = groupOf(pizza.product, QStringLiteral("toppings"));
    // Adding mushrooms is the first change and removing the default cheese the second, so onion is
    // refused as a third, although only one topping is selected at that point.
    QVERIFY(engine.toggle(pizza, toppings, addonOf(toppings, QStringLiteral("mushroom"))).ok());
    QVERIFY(engine.toggle(pizza, toppings, addonOf(toppings, QStringLiteral("cheese"))).ok());
    const SelectionResult tooMany =
        engine.toggle(pizza, toppings, addonOf(toppings, QStringLiteral("onion")));
    QCOMPARE(tooMany.error,
             std::optional<QString>(QStringLiteral("Toppings: max 2 changes to the default selection")));
    QCOMPARE(formatQuantities(pizza.quantities.value(toppings.id)), QStringLiteral("mushroom:1"));
}

void TestPricing::changesIn()
{
    ItemSelection sel(rulesProduct());
    const AddonGroup &g = groupOf(sel.product, QStringLiteral("mul")); // defaults a, b
    QCOMPARE(sel.changesIn(g), 0);
    sel.quantities[g.id] = parseQuantities(QStringLiteral("a:5,b:2")); // quantities do not count
    QCOMPARE(sel.changesIn(g), 0);
    sel.quantities[g.id] = parseQuantities(QStringLiteral("a:1,c:1,e:1")); // b off, c and e on
    QCOMPARE(sel.changesIn(g), 3);
    // With no entry for the group, all its add-ons count as off, so the two defaults a and b make
    // two changes.
    sel.quantities.remove(g.id);
    QCOMPARE(sel.changesIn(g), 2);
}

void TestPricing::setQtyChecksNoRule()
{
    ItemSelection sel(rulesProduct());
    const AddonGroup &mul = groupOf(sel.product, QStringLiteral("mul"));
    sel.quantities[mul.id] = parseQuantities(QStringLiteral("b:1,c:1")); // two changes already
    engine.setQty(sel, mul, addonOf(mul, QStringLiteral("b")), 0);       // a third, allowed here
    QCOMPARE(formatQuantities(sel.quantities.value(mul.id)), QStringLiteral("c:1"));
    engine.setQty(sel, mul, addonOf(mul, QStringLiteral("d")), 7);
    QCOMPARE(formatQuantities(sel.quantities.value(mul.id)), QStringLiteral("c:1,d:7"));
    // A quantity of zero or less removes the entry instead of storing it, so d disappears and c
    // remains.
    engine.setQty(sel, mul, addonOf(mul, QStringLiteral("d")), -2);
    QCOMPARE(formatQuantities(sel.quantities.value(mul.id)), QStringLiteral("c:1"));

    const AddonGroup &cus = groupOf(sel.product, QStringLiteral("cus")); // maxSelect 2
    for (const char *id : {"b", "c", "d"})
        engine.setQty(sel, cus, addonOf(cus, s(id)), 2);
    // Four add-ons are now selected in a group limited to two, which confirms that setQty leaves
    // that limit to toggle.
    QCOMPARE(formatQuantities(sel.quantities.value(cus.id)), QStringLiteral("a:1,b:2,c:2,d:2"));

    // A group missing from the map is created.
    sel.quantities.remove(QStringLiteral("opt"));
    const AddonGroup &opt = groupOf(sel.product, QStringLiteral("opt"));
    engine.setQty(sel, opt, addonOf(opt, QStringLiteral("e")), 1);
    QCOMPARE(sel.qtyOf(opt, addonOf(opt, QStringLiteral("e"))), 1);
}

void TestPricing::missingRequired()
{
    ItemSelection meal(demoProduct(QStringLiteral("burgermeal")));
    QCOMPARE(meal.product.groups.size(), 3);
    // One required group without a choice is reported at a time. Once cooking is filled, the same
    // call moves on to drink, and when nothing is missing the result is empty.
    QCOMPARE(engine.missingRequired(meal)->id, QStringLiteral("cooking"));
    const AddonGroup &cooking = groupOf(meal.product, QStringLiteral("cooking"));
    QVERIFY(engine.toggle(meal, cooking, addonOf(cooking, QStringLiteral("well"))).ok());
    QCOMPARE(engine.missingRequired(meal)->id, QStringLiteral("drink")); // side starts with chips
    const AddonGroup &drink = groupOf(meal.product, QStringLiteral("drink"));
    QVERIFY(engine.toggle(meal, drink, addonOf(drink, QStringLiteral("coke"))).ok());
    QVERIFY(!engine.missingRequired(meal).has_value());
    // The side is not listed because its default was left alone; only the choices made by tapping
    // appear as added.
    QCOMPARE(engine.price(meal, ServiceType::collection).added,
             (QStringList{QStringLiteral("Well Done"), QStringLiteral("Coca-Cola")}));

    const ItemSelection wrap(demoProduct(QStringLiteral("donerwrap")));
    QVERIFY(!engine.missingRequired(wrap).has_value());

    // Switching the only sauce off makes the required group missing again.
    ItemSelection wrap2(demoProduct(QStringLiteral("donerwrap")));
    const AddonGroup &ksauce = groupOf(wrap2.product, QStringLiteral("ksauce"));
    QVERIFY(engine.toggle(wrap2, ksauce, addonOf(ksauce, QStringLiteral("kgarlic"))).ok());
    QCOMPARE(engine.missingRequired(wrap2)->id, QStringLiteral("ksauce"));

    // Optional groups never block.
    Product p;
    p.groups = {group("opt", AddonMode::multiple)};
    QVERIFY(!engine.missingRequired(ItemSelection(p)).has_value());
}

void TestPricing::rounding_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("expected");
    QTest::addRow("half up") << 0.125 << 0.13;
    QTest::addRow("negative half away from zero") << -0.125 << -0.13;
    QTest::addRow("exact half 0.375") << 0.375 << 0.38;
    // These rows fix how amounts behave when their binary value differs from the written one, so a
    // change to the rounding steps that shifts such a case by a penny is noticed.
    QTest::addRow("1.005 is stored below the half") << 1.005 << 1.0;
    // 2.675 is stored just below 2.675, but its product with 100 comes out as exactly 267.5.
    QTest::addRow("2.675 scales to an exact half") << 2.675 << 2.68;
    QTest::addRow("0.285 is stored below the half") << 0.285 << 0.28;
    QTest::addRow("already pennies") << 17.99 << 17.99;
    // In double arithmetic 0.1 + 0.2 is slightly more than 0.3, and rounding must bring it back to
    // the exact double that 0.3 denotes.
    QTest::addRow("sum error") << 0.1 + 0.2 << 0.3;
    QTest::addRow("whole") << 10.0 << 10.0;
    QTest::addRow("below a half penny") << 0.004 << 0.0;
    QTest::addRow("large") << 123456.789 << 123456.79;
    QTest::addRow("tiny negative is plain zero") << -0.001 << 0.0;
}

void TestPricing::rounding()
{
    QFETCH(double, amount);
    QFETCH(double, expected);
    const double rounded = PricingEngine::_round(amount);
    // Exactly the double nearest to the pennies, not merely close to it.
    QVERIFY2(rounded == expected, qPrintable(QString::number(rounded, 'g', 17)));
    // Negative zero equals zero in the check above, so the sign bit is tested separately. Rounding
    // -0.001 must give plain 0.0, while -0.13 may keep its sign.
    QVERIFY(!std::signbit(rounded) || expected < 0);
}

QTEST_GUILESS_MAIN(TestPricing)
#include "tst_pricing.moc"
