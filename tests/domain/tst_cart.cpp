/*
 * Checks the Cart: how added selections merge into lines, how prices follow the service, how
 * totals are worked out, and what a draft or a clearing leaves behind. The helpers build
 * selections from the demo catalog or from tiny made-up products; a case adds them to a local
 * Cart, reads the lines and sums back, and often counts the changed signal with a spy. Expected
 * names, prices and add-on positions are those of the demo catalog, so a change to it can break
 * these cases. One action on the cart is expected to give one signal, however much it alters.
 */
#include "data/demo_data.h"
#include "domain/cart.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Reads the bytes as Latin-1, so keep the literals to plain ASCII; a UTF-8 character of two bytes
// would turn into two wrong ones.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// Returns a copy, so a case may alter the product without touching the catalog. An unknown id ends
// the whole test program through qFatal, which does not return, and so no value is needed after
// it.
Product demoProduct(const QString &id)
{
    for (const Product &p : DemoData::catalog().products) {
        if (p.id == id)
            return p;
    }
    qFatal("no demo product %s", qPrintable(id));
}

// A single-price product with a dine-in price, for the re-pricing cases.
Product soup()
{
    Product p;
    p.id = s("soup");
    p.name = s("Soup");
    p.price = 4.0;
    p.servicePrices = {{ServiceType::dineIn, 4.5}, {ServiceType::takeaway, 3.5}};
    return p;
}

// The product has no sizes, add-ons or service prices, so its unit price is the given one under
// whichever service the cart has. Products with different ids never merge.
Product priced(const char *id, double price)
{
    Product p;
    p.id = s(id);
    p.name = s(id).toUpper();
    p.price = price;
    return p;
}

// Leaves the size and add-ons as ItemSelection sets them up, so two calls for the same product and
// note give selections that merge.
ItemSelection selection(const Product &product, const QString &note = {})
{
    ItemSelection sel(product);
    sel.note = note;
    return sel;
}

// A large pepperoni with stuffed crust and two extra portions of mushrooms.
ItemSelection loadedPepperoni()
{
    const PricingEngine engine;
    ItemSelection sel(demoProduct(s("pepperoni")));
    sel.sizeId = s("l");
    // Both groups are references into the selection's own copy of the product, so sel.product must
    // not be replaced while they are in use.
    const AddonGroup &base = sel.product.groups.at(0);
    const AddonGroup &toppings = sel.product.groups.at(2);
    // Choosing the stuffed crust also takes Classic Crust off; later cases expect it among the
    // removed names.
    engine.toggle(sel, base, base.addons.at(3)); // stuffed
    engine.setQty(sel, toppings, toppings.addons.at(0), 2);
    return sel;
}

} // namespace

// There are no fields: a case that needs a Cart makes its own, so cases can run alone or in
// another order.
class TestCart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsEmpty();
    // Qt Test pairs a slot ending in _data with the slot of the same name without it, and runs
    // that one once per row.
    void mergesIdenticalLines_data();
    void mergesIdenticalLines();
    void mergeKeyText();
    void changeQtyAndRemove();
    void mergingAfterRemovals();
    void serviceChangeReprices();
    void serviceChangeDropsTable_data();
    void serviceChangeDropsTable();
    void choosingTableSwitchesToDineIn();
    void totals_data();
    void totals();
    void adjustmentsOnlyChangeWhatIsPassed();
    void customerIsKeptUntrimmed();
    void clearKeepsService();
    void clearSubmittedKeepsLaterAdditions();
    void sizeName_data();
    void sizeName();
    void draft();
    void modifierText_data();
    void modifierText();
};

void TestCart::startsEmpty()
{
    Cart cart;
    QVERIFY(cart.isEmpty());
    QCOMPARE(cart.service(), ServiceType::delivery);
    QVERIFY(!cart.tableName().has_value());
    QCOMPARE(cart.subtotal(), 0.0);
    QCOMPARE(cart.discount(), 0.0);
    QCOMPARE(cart.total(), 0.0);
    QCOMPARE(cart.itemCount(), 0);

    // An empty basket still carries extra charge and tips.
    cart.setAdjustments(50, 1.005, std::nullopt, 2.0);
    // Half of nothing is no discount, so only charge and tips remain: 1.005 + 2.0 = 3.005, which
    // has to round up to 3.01.
    QCOMPARE(cart.subtotal(), 0.0);
    QCOMPARE(cart.total(), PricingEngine::_round(1.005 + 2.0));
    QCOMPARE(cart.total(), 3.01);
}

void TestCart::mergesIdenticalLines_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("firstQty");

    QTest::addRow("identical") << "same" << 1 << 2;
    QTest::addRow("other note") << "note" << 2 << 1;
    QTest::addRow("other size") << "size" << 2 << 1;
    QTest::addRow("add-on on") << "addon" << 2 << 1;
    // Taking a default add-on off is a difference of its own, just like adding one.
    QTest::addRow("default off") << "removed" << 2 << 1;
    QTest::addRow("extra quantity") << "qty" << 2 << 1;
}

// Adds a plain margherita, then a second one altered as the row says. If the two merge there is
// one line with quantity 2, otherwise two lines with quantity 1.
void TestCart::mergesIdenticalLines()
{
    QFETCH(QString, variant);
    QFETCH(int, lines);
    QFETCH(int, firstQty);

    const PricingEngine engine;
    Cart cart;
    cart.add(selection(demoProduct(s("margherita"))));

    ItemSelection other(demoProduct(s("margherita")));
    // This refers into the product held by other, so it must not be used once other has been moved
    // into the cart.
    const AddonGroup &toppings = other.product.groups.at(2);
    if (variant == QLatin1String("note"))
        other.note = s("well done");
    else if (variant == QLatin1String("size"))
        other.sizeId = s("m");
    else if (variant == QLatin1String("addon"))
        engine.toggle(other, toppings, toppings.addons.at(0));
    else if (variant == QLatin1String("removed"))
        engine.toggle(other, toppings, toppings.addons.at(6)); // cheese, the default
    else if (variant == QLatin1String("qty"))
        engine.setQty(other, toppings, toppings.addons.at(6), 2);

    QSignalSpy spy(&cart, &Cart::changed);
    cart.add(std::move(other));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(cart.lines().size(), lines);
    QCOMPARE(cart.lines().first().qty, firstQty);
    // Two pieces were added, so the count is 2 whether they merged (1 x 2) or not (1 + 1).
    QCOMPARE(cart.itemCount(), 2);
}

void TestCart::mergeKeyText()
{
    Cart cart;
    cart.add(loadedPepperoni());
    cart.add(selection(demoProduct(s("chips")), s("extra salt")));
    cart.add(selection(demoProduct(s("chips"))));
    // The key joins its parts with "~": product id, size id or "null", removed names, a "|", added
    // names, and the note. An empty note leaves the "~" at the end. The "|" keeps a removed name
    // from being taken for an added one.
    QCOMPARE(cart.lines().at(0).mergeKey(), s("pepperoni~l~Classic Crust~|~Stuffed Crust~2x Mushrooms~"));
    QCOMPARE(cart.lines().at(1).mergeKey(), s("chips~null~|~extra salt"));
    QCOMPARE(cart.lines().at(2).mergeKey(), s("chips~null~|~"));

    // The price is not part of the key: the same product at another price still merges.
    Product dearer = demoProduct(s("chips"));
    dearer.price = 9.99;
    cart.add(selection(dearer));
    QCOMPARE(cart.lines().size(), 3);
    QCOMPARE(cart.lines().at(2).qty, 2);
    // The line keeps the price it was first added with; the 9.99 of the later product is not taken
    // over.
    QCOMPARE(cart.lines().at(2).priced.unitPrice, 2.8);
}

void TestCart::changeQtyAndRemove()
{
    Cart cart;
    cart.add(selection(priced("a", 1)));
    cart.add(selection(priced("b", 2)));
    cart.add(selection(priced("c", 3)));
    QSignalSpy spy(&cart, &Cart::changed);

    // The number is a difference, not the new quantity: 1 + 4 = 5. The items are then 1 + 5 + 1 =
    // 7 and the subtotal 1 + 5 x 2 + 3 = 14.
    cart.changeQty(1, 4);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(cart.lines().at(1).qty, 5);
    QCOMPARE(cart.itemCount(), 7);
    QCOMPARE(cart.subtotal(), 14.0);

    cart.changeQty(1, -4);
    // A quantity of exactly 1 is still a line; only a result below 1 removes it.
    QCOMPARE(cart.lines().at(1).qty, 1);
    cart.changeQty(1, -1); // below 1: the line goes
    QCOMPARE(spy.count(), 3);
    QCOMPARE(cart.lines().size(), 2);
    // Later lines move up when one goes, so positions held from before a removal are stale: c was
    // at 2 and is now at 1.
    QCOMPARE(cart.lines().at(1).selection.product.id, s("c"));

    // 1 - 10 would be negative; the line is removed and no negative quantity is kept.
    cart.changeQty(0, -10);
    QCOMPARE(cart.lines().size(), 1);

    cart.remove(0);
    QCOMPARE(spy.count(), 5);
    QVERIFY(cart.isEmpty());

    // Positions that hold no line change nothing and notify nobody.
    cart.add(selection(priced("a", 1)));
    spy.clear();
    // Only position 0 holds a line, so 1 is just past the end.
    cart.changeQty(1, 1);
    cart.changeQty(-1, 1);
    cart.remove(5);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(cart.lines().size(), 1);
    QCOMPARE(cart.lines().at(0).qty, 1);
}

void TestCart::mergingAfterRemovals()
{
    // Merging must find the right line after lines before it went away.
    Cart cart;
    for (const char *id : {"a", "b", "c", "d"})
        cart.add(selection(priced(id, 1)));
    cart.remove(0);        // b c d
    cart.changeQty(1, -1); // b d
    // d was added at position 3 and now stands at 1. A position remembered from when it was added
    // would miss it or hit another line.
    cart.add(selection(priced("d", 1)));
    // c and a have lost their lines, so they come back as new lines at the end with quantity 1.
    cart.add(selection(priced("c", 1)));
    cart.add(selection(priced("a", 1)));
    QStringList lines;
    for (const CartLine &line : cart.lines())
        lines << line.selection.product.id + QString::number(line.qty);
    QCOMPARE(lines, (QStringList{s("b1"), s("d2"), s("c1"), s("a1")}));

    cart.clear();
    // b had a line before the clearing. It has to start again at quantity 1 and not be matched to
    // anything left from then.
    cart.add(selection(priced("b", 1)));
    QCOMPARE(cart.lines().size(), 1);
    QCOMPARE(cart.lines().at(0).qty, 1);
}

void TestCart::serviceChangeReprices()
{
    Cart cart;
    cart.add(selection(soup()));
    cart.add(selection(demoProduct(s("margherita")))); // sized: no service price applies
    // A new cart is set to delivery, for which the soup has no price of its own, so the base price
    // 4.0 applies.
    QCOMPARE(cart.lines().at(0).priced.unitPrice, 4.0);

    QSignalSpy spy(&cart, &Cart::changed);
    cart.setService(ServiceType::takeaway);
    // Both lines are gone through, yet there is one signal for the whole change.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(cart.service(), ServiceType::takeaway);
    QCOMPARE(cart.lines().at(0).priced.unitPrice, 3.5);
    QCOMPARE(cart.lines().at(1).priced.unitPrice, 7.5);

    // New lines are priced under the current service and still merge with the re-priced ones.
    cart.add(selection(soup()));
    QCOMPARE(cart.lines().size(), 2);
    QCOMPARE(cart.lines().at(0).qty, 2);
    QCOMPARE(cart.subtotal(), 3.5 * 2 + 7.5);

    // Collection has no price of its own either, so the soup returns to 4.0. Re-pricing starts
    // from the product and not from the 3.5 the line had.
    cart.setService(ServiceType::collection);
    QCOMPARE(cart.lines().at(0).priced.unitPrice, 4.0);
}

void TestCart::serviceChangeDropsTable_data()
{
    QTest::addColumn<ServiceType>("service");
    QTest::addColumn<bool>("keepsTable");
    QTest::addRow("delivery") << ServiceType::delivery << false;
    QTest::addRow("collection") << ServiceType::collection << false;
    QTest::addRow("takeaway") << ServiceType::takeaway << false;
    QTest::addRow("dine-in") << ServiceType::dineIn << true;
}

void TestCart::serviceChangeDropsTable()
{
    QFETCH(ServiceType, service);
    QFETCH(bool, keepsTable);
    Cart cart;
    // Choosing a table already switches the cart to dine-in. The dine-in row therefore sets the
    // service the cart has, and still expects one signal.
    cart.setTable(s("T4"));
    QSignalSpy spy(&cart, &Cart::changed);
    cart.setService(service);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(cart.tableName().has_value(), keepsTable);
    QCOMPARE(cart.tableNameText(), keepsTable ? s("T4") : QString());
}

void TestCart::choosingTableSwitchesToDineIn()
{
    Cart cart;
    cart.add(selection(soup()));
    QSignalSpy spy(&cart, &Cart::changed);

    cart.setTable(s("T2"));
    // Table, service and line prices all change in this one call, and listeners hear of it once.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(cart.service(), ServiceType::dineIn);
    QCOMPARE(cart.tableName(), std::optional<QString>(s("T2")));
    QCOMPARE(cart.lines().at(0).priced.unitPrice, 4.5);

    // Clearing the table leaves service and prices as they are.
    cart.setTable(std::nullopt);
    QCOMPARE(spy.count(), 2);
    QVERIFY(!cart.hasTable());
    QCOMPARE(cart.service(), ServiceType::dineIn);
    QCOMPARE(cart.lines().at(0).priced.unitPrice, 4.5);
}

void TestCart::totals_data()
{
    QTest::addColumn<QList<double>>("prices");
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("extra");
    QTest::addColumn<double>("tips");
    QTest::addColumn<double>("subtotal");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("total");

    // The discount is rounded to pennies before it is taken off: 10% of 19.99 is 1.999, so 2.00,
    // and 19.99 - 2.00 = 17.99.
    QTest::addRow("ten percent off 19.99")
        << QList<double>{19.99} << 10.0 << 0.0 << 0.0 << 19.99 << 2.0 << 17.99;
    QTest::addRow("nothing off") << QList<double>{2.8, 1.5} << 0.0 << 0.0 << 0.0 << 4.3 << 0.0 << 4.3;
    // The percentage applies to the goods only: 10.00 - 1.50 + 2.50 + 1.25 = 12.25.
    QTest::addRow("charge and tips") << QList<double>{10.0} << 15.0 << 2.5 << 1.25 << 10.0 << 1.5 << 12.25;
    // 5% of 2.50 is 0.125, which goes up to 0.13 and leaves 2.37.
    QTest::addRow("discount rounds half up")
        << QList<double>{2.5} << 5.0 << 0.0 << 0.0 << 2.5 << 0.13 << 2.37;
    // The percentage is not capped at 100, so the total may fall below zero: 10 - 15 = -5.
    QTest::addRow("more than everything off")
        << QList<double>{10.0} << 150.0 << 0.0 << 0.0 << 10.0 << 15.0 << -5.0;
    // The subtotal is the plain sum of doubles, where 0.1 + 0.2 is slightly more than 0.3; the
    // total is rounded and comes out as 0.3.
    QTest::addRow("subtotal unrounded")
        << QList<double>{0.1, 0.2} << 0.0 << 0.0 << 0.0 << 0.1 + 0.2 << 0.0 << 0.3;
}

void TestCart::totals()
{
    QFETCH(QList<double>, prices);
    QFETCH(double, percent);
    QFETCH(double, extra);
    QFETCH(double, tips);
    QFETCH(double, subtotal);
    QFETCH(double, discount);
    QFETCH(double, total);

    Cart cart;
    // Each price gets a product id of its own, "0", "1" and so on. The price is not part of the
    // merge key, so with a shared id 0.1 and 0.2 would end up as one line of two at 0.1.
    int n = 0;
    for (double price : prices)
        cart.add(selection(priced(qPrintable(QString::number(n++)), price)));
    cart.setAdjustments(percent, extra, std::nullopt, tips);
    // Exact comparisons: money must come out as the very double of its pennies.
    QVERIFY2(cart.subtotal() == subtotal, qPrintable(QString::number(cart.subtotal(), 'g', 17)));
    // Seventeen significant digits tell any two doubles apart, so a failure message shows a
    // difference that shorter output would hide.
    QVERIFY2(cart.discount() == discount, qPrintable(QString::number(cart.discount(), 'g', 17)));
    QVERIFY2(cart.total() == total, qPrintable(QString::number(cart.total(), 'g', 17)));
}

void TestCart::adjustmentsOnlyChangeWhatIsPassed()
{
    Cart cart;
    cart.setAdjustments(10, 2, s("ring twice"), 3);
    QSignalSpy spy(&cart, &Cart::changed);

    // std::nullopt means "leave as it is"; only the extra charge is passed here.
    cart.setAdjustments(std::nullopt, 5, std::nullopt, std::nullopt);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(cart.discountPercent(), 10.0);
    QCOMPARE(cart.extraCharge(), 5.0);
    QCOMPARE(cart.note(), s("ring twice"));
    QCOMPARE(cart.tips(), 3.0);

    // Zero and an empty text are values and overwrite what was there, so this is how a discount or
    // a note is taken back.
    cart.setAdjustments(0, std::nullopt, QString(), std::nullopt);
    QCOMPARE(cart.discountPercent(), 0.0);
    QCOMPARE(cart.extraCharge(), 5.0);
    QCOMPARE(cart.note(), QString());
    QCOMPARE(cart.tips(), 3.0);
}

void TestCart::customerIsKeptUntrimmed()
{
    Cart cart;
    QSignalSpy spy(&cart, &Cart::changed);
    cart.setCustomer(s(" Ada "), s("07700 900001 "), s("  2 High St"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(cart.customerName(), s(" Ada "));
    QCOMPARE(cart.phone(), s("07700 900001 "));
    QCOMPARE(cart.address(), s("  2 High St"));
}

void TestCart::clearKeepsService()
{
    Cart cart;
    cart.add(selection(soup()));
    // The table makes the service dine-in, which differs from the delivery a new cart starts with.
    // Only so can the check below tell a kept service from a reset one.
    cart.setTable(s("T1"));
    cart.setCustomer(s("Ada"), s("1"), s("2"));
    cart.setAdjustments(10, 1, s("note"), 2);
    QSignalSpy spy(&cart, &Cart::changed);

    cart.clear();
    QCOMPARE(spy.count(), 1);
    QVERIFY(cart.isEmpty());
    QCOMPARE(cart.service(), ServiceType::dineIn);
    QVERIFY(!cart.hasTable());
    QCOMPARE(cart.customerName(), QString());
    QCOMPARE(cart.phone(), QString());
    QCOMPARE(cart.address(), QString());
    QCOMPARE(cart.note(), QString());
    QCOMPARE(cart.discountPercent(), 0.0);
    QCOMPARE(cart.extraCharge(), 0.0);
    QCOMPARE(cart.tips(), 0.0);
    // An empty cart would still add charge and tips to its total, so 0 here confirms that both
    // were reset.
    QCOMPARE(cart.total(), 0.0);
}

void TestCart::sizeName_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("sizeId"); // "-" for none
    QTest::addColumn<QString>("expected");
    QTest::addRow("pizza medium") << "margherita"
                                  << "m"
                                  << "Medium 12\"";
    // A size id the product does not have is treated like none: the first size is named.
    QTest::addRow("pizza unknown size: first") << "margherita"
                                               << "q"
                                               << "Small 10\"";
    QTest::addRow("pizza no size: first") << "margherita"
                                          << "-"
                                          << "Small 10\"";
    QTest::addRow("burger large") << "classicburger"
                                  << "x"
                                  << "Large";
    QTest::addRow("no sizes") << "chips"
                              << "-"
                              << "";
    // With a single size there is nothing to choose, so its name "Only" must not appear.
    QTest::addRow("exactly one size") << "onesize"
                                      << "only"
                                      << "";
}

void TestCart::sizeName()
{
    QFETCH(QString, product);
    QFETCH(QString, sizeId);
    QFETCH(QString, expected);
    Product p;
    if (product == QLatin1String("onesize")) {
        p.id = product;
        p.sizes = {ProductSize{s("only"), s("Only"), 3}};
    } else {
        p = demoProduct(product);
    }
    // The priced part stays empty, since the size name comes from the selection alone.
    CartLine line{ItemSelection(p), {}, 1};
    line.selection.sizeId = sizeId == QLatin1String("-") ? std::nullopt : std::optional(sizeId);
    QCOMPARE(line.sizeName(), expected);
    QCOMPARE(line.toDraft().size, expected);
}

void TestCart::draft()
{
    Cart cart;
    cart.add(loadedPepperoni());
    // The two cokes merge, so four additions give three lines.
    cart.add(selection(demoProduct(s("coke"))));
    cart.add(selection(demoProduct(s("coke"))));
    cart.add(selection(demoProduct(s("chips")), s("no salt")));
    cart.setCustomer(s("Ada"), s("07700 900002"), s("1 Mill Lane"));
    cart.setAdjustments(10, 1.5, s("side door"), 2);

    QSignalSpy spy(&cart, &Cart::changed);
    const OrderDraft d = cart.toDraft(true, s("Card"));
    QCOMPARE(spy.count(), 0); // the basket is left as it is
    QCOMPARE(cart.lines().size(), 3);

    QCOMPARE(d.service, ServiceType::delivery);
    QCOMPARE(d.lines.size(), 3);
    // 11.90 + 2.50 stuffed + 2 x 1.30 mushrooms = 17.00; 2 x 1.50; 2.80
    QCOMPARE(d.subtotal, 17.0 + 3.0 + 2.8);
    // 10% of the subtotal 22.80 is 2.28, and 22.80 - 2.28 + 1.50 + 2.00 = 24.02.
    QCOMPARE(d.discount, 2.28);
    QCOMPARE(d.extraCharge, 1.5);
    QCOMPARE(d.tips, 2.0);
    QCOMPARE(d.total, 24.02);
    QCOMPARE(d.total, cart.total());
    QCOMPARE(d.paymentMethod, s("Card"));
    QVERIFY(d.paid);
    QCOMPARE(d.customerName, s("Ada"));
    QCOMPARE(d.phone, s("07700 900002"));
    QCOMPARE(d.address, s("1 Mill Lane"));
    QCOMPARE(d.note, s("side door"));
    QVERIFY(!d.tableName.has_value());

    const OrderDraftLine &pizza = d.lines.at(0);
    QCOMPARE(pizza.productId, s("pepperoni"));
    QCOMPARE(pizza.name, s("Pepperoni"));
    QCOMPARE(pizza.qty, 1);
    QCOMPARE(pizza.unitPrice, 17.0);
    QCOMPARE(pizza.sizeId, std::optional<QString>(s("l")));
    QCOMPARE(pizza.size, s("Large 14\""));
    QCOMPARE(pizza.removed, QStringList{s("Classic Crust")});
    QCOMPARE(pizza.added, (QStringList{s("Stuffed Crust"), s("2x Mushrooms")}));
    // The lists share their data with the cart's line, so making a draft copies no strings. Qt
    // separates the two when either is changed, so a draft is not altered by later changes to the
    // cart.
    QVERIFY(pizza.added.isSharedWith(cart.lines().at(0).priced.added));
    QVERIFY(pizza.removed.isSharedWith(cart.lines().at(0).priced.removed));
    QCOMPARE(pizza.note, QString());
    QCOMPARE(pizza.modifierText(), s("-Classic Crust +Stuffed Crust +2x Mushrooms"));

    const OrderDraftLine &coke = d.lines.at(1);
    QCOMPARE(coke.qty, 2);
    QCOMPARE(coke.unitPrice, 1.5);
    QVERIFY(!coke.sizeId.has_value());
    QCOMPARE(coke.size, QString());
    QCOMPARE(coke.modifierText(), QString());

    QCOMPARE(d.lines.at(2).note, s("no salt"));
    // A note stands by itself, without a sign or a leading blank.
    QCOMPARE(d.lines.at(2).modifierText(), s("no salt"));

    // The table also turns the service to dine-in, and the next draft has to carry both.
    cart.setTable(s("T3"));
    const OrderDraft unpaid = cart.toDraft(false, s("Pay by link"));
    QVERIFY(!unpaid.paid);
    QCOMPARE(unpaid.paymentMethod, s("Pay by link"));
    QCOMPARE(unpaid.tableName, std::optional<QString>(s("T3")));
    QCOMPARE(unpaid.service, ServiceType::dineIn);
}

// Parts come in a fixed order, separated by one blank: removed names with "-", added names with
// "+", then the note as it is. Empty parts leave no stray blank.
void TestCart::modifierText_data()
{
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("expected");
    QTest::addRow("nothing") << QStringList() << QStringList() << ""
                             << "";
    QTest::addRow("note only") << QStringList() << QStringList() << "cut in half"
                               << "cut in half";
    QTest::addRow("removed first") << QStringList{s("Classic Crust")}
                                   << QStringList{s("Stuffed Crust"), s("2x Mushrooms")} << ""
                                   << "-Classic Crust +Stuffed Crust +2x Mushrooms";
    QTest::addRow("everything") << QStringList{s("Onion"), s("Pickles")} << QStringList{s("1x extra Bacon")}
                                << "no sauce"
                                << "-Onion -Pickles +1x extra Bacon no sauce";
}

void TestCart::modifierText()
{
    QFETCH(QStringList, removed);
    QFETCH(QStringList, added);
    QFETCH(QString, note);
    QFETCH(QString, expected);
    OrderDraftLine line;
    line.removed = removed;
    line.added = added;
    line.note = note;
    QCOMPARE(line.modifierText(), expected);
}

// Builds a main function with a QCoreApplication only, so the program runs without a display.
QTEST_GUILESS_MAIN(TestCart)
#include "tst_cart.moc"

void TestCart::clearSubmittedKeepsLaterAdditions()
{
    Cart cart;
    cart.add(selection(priced("tea", 2.0)));
    cart.add(selection(priced("cake", 3.0)));
    cart.setTable(s("T2"));
    cart.setCustomer(s("Ana"), s("0770"), QString());
    cart.setAdjustments(10, 1.0, s("quick"), 2.0);
    // This is a copy and stays at one tea and one cake while the cart goes on changing.
    const QList<CartLine> submitted = cart.lines();

    // While the order is on its way: one more tea and a new line.
    cart.add(selection(priced("tea", 2.0)));
    cart.add(selection(priced("soda", 1.5)));
    QSignalSpy spy(&cart, &Cart::changed);
    // Takes the submitted quantities off the present ones: tea 2 - 1 = 1 stays, cake 1 - 1 = 0
    // goes, and soda was not submitted and is left alone. A plain clear would lose the tea and
    // soda added meanwhile.
    cart.clearSubmitted(submitted);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(cart.lineCount(), 2);
    QCOMPARE(cart.lines().at(0).selection.product.id, s("tea"));
    QCOMPARE(cart.lines().at(0).qty, 1);
    QCOMPARE(cart.lines().at(1).selection.product.id, s("soda"));
    // The order's own details went with it.
    QVERIFY(!cart.hasTable());
    QCOMPARE(cart.customerName(), QString());
    QCOMPARE(cart.note(), QString());
    QCOMPARE(cart.discountPercent(), 0.0);
    QCOMPARE(cart.tips(), 0.0);

    // Nothing added meanwhile: the basket ends empty.
    const QList<CartLine> rest = cart.lines();
    // The snapshot now equals the cart, so tea and soda both come down to 0 and their lines go.
    cart.clearSubmitted(rest);
    QVERIFY(cart.isEmpty());
}
