/*
 * Checks the plain data types of the domain layer: which products a catalogue hands back for a
 * category, when a product counts as having options, what a copied order keeps, and how
 * enumeration values map to labels, positions and text. Each test builds its own values in memory,
 * so the slots share no state and can run in any order. The label tests and the index test work
 * together: the first fix the length and order of the value lists, the second ties those orders to
 * the numeric values.
 */
#include "domain/models.h"

#include <QTest>

class TestModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void productsOfKeepsCatalogueOrder();
    void hasOptions_data();
    void hasOptions();
    void copyWithChangesOnlyTheStatus();
    void serviceLabels();
    void statusLabels();
    void enumerationIndexes();
    void enumerationTextForms();
};

// Builds a product with just the fields the tests here need. The id also serves, in upper case, as
// the name, so "p1" is named "P1".
static Product product(const char *id, const char *categoryId)
{
    Product p;
    p.id = QString::fromLatin1(id);
    p.name = p.id.toUpper();
    p.categoryId = QString::fromLatin1(categoryId);
    return p;
}

void TestModels::productsOfKeepsCatalogueOrder()
{
    Catalog catalog;
    catalog.categories = {Category{QStringLiteral("a"), QStringLiteral("A"), 2},
                          Category{QStringLiteral("b"), QStringLiteral("B"), 1}};
    // p2 sits between two products of category a, so the expected result p1, p3, p4 shows that
    // filtering skips it without disturbing the order of the rest.
    catalog.products = {product("p1", "a"), product("p2", "b"), product("p3", "a"), product("p4", "a")};

    QStringList ids;
    for (const Product &p : catalog.productsOf(QStringLiteral("a")))
        ids << p.id;
    QCOMPARE(ids, (QStringList{QStringLiteral("p1"), QStringLiteral("p3"), QStringLiteral("p4")}));
    QCOMPARE(catalog.productsOf(QStringLiteral("b")).size(), 1);
    // An unknown category id and a null one both give an empty list rather than an error.
    QVERIFY(catalog.productsOf(QStringLiteral("nobody")).isEmpty());
    QVERIFY(catalog.productsOf(QString()).isEmpty());

    QVERIFY(Catalog{}.isEmpty());
    QVERIFY(Catalog{}.productsOf(QStringLiteral("a")).isEmpty());
    QVERIFY(!catalog.isEmpty());
}

void TestModels::hasOptions_data()
{
    QTest::addColumn<int>("sizes");
    QTest::addColumn<int>("groups");
    QTest::addColumn<bool>("expected");
    // The rows fix the rule: a product has options with at least two sizes or at least one add-on
    // group. A single size leaves nothing to choose, so one size alone gives false, while one size
    // plus one group gives true because of the group.
    QTest::addRow("single price") << 0 << 0 << false;
    QTest::addRow("exactly one size") << 1 << 0 << false;
    QTest::addRow("two sizes") << 2 << 0 << true;
    QTest::addRow("one group, no sizes") << 0 << 1 << true;
    QTest::addRow("one size and one group") << 1 << 1 << true;
}

void TestModels::hasOptions()
{
    QFETCH(int, sizes);
    QFETCH(int, groups);
    QFETCH(bool, expected);
    Product p = product("p", "c");
    for (int i = 0; i < sizes; ++i)
        p.sizes.append(ProductSize{QString::number(i), QStringLiteral("Size"), 1.0 + i});
    for (int i = 0; i < groups; ++i)
        p.groups.append(AddonGroup{QString::number(i), QStringLiteral("Group")});
    QCOMPARE(p.hasOptions(), expected);
}

void TestModels::copyWithChangesOnlyTheStatus()
{
    // The fields are filled with recognisable values so that one lost in copyWith shows up as a
    // mismatch below. A field added to OrderSummary needs a value here and a comparison further
    // down.
    OrderSummary order;
    order.id = QStringLiteral("o-1");
    order.number = QStringLiteral("77");
    order.source = QStringLiteral("Local");
    order.service = ServiceType::collection;
    order.customerName = QStringLiteral("Walk-in");
    order.phone = QStringLiteral("07700 900000");
    order.total = 12.5;
    order.status = OrderStatus::pending;
    order.paymentMethod = QStringLiteral("Cash");
    order.time = QDateTime(QDate(2024, 5, 6), QTime(12, 30));
    order.address = QStringLiteral("1 Test Street");
    order.note = QStringLiteral("no onions");
    order.lines = {OrderLineSummary{2, QStringLiteral("Chips"), QString(), QString(), 5.6}};

    const OrderSummary copy = order.copyWith(OrderStatus::foodReady);

    QCOMPARE(order.status, OrderStatus::pending); // the original is untouched
    QCOMPARE(copy.status, OrderStatus::foodReady);
    QCOMPARE(copy.id, order.id);
    QCOMPARE(copy.number, order.number);
    QCOMPARE(copy.source, order.source);
    QCOMPARE(copy.service, order.service);
    QCOMPARE(copy.customerName, order.customerName);
    QCOMPARE(copy.phone, order.phone);
    QCOMPARE(copy.total, order.total);
    QCOMPARE(copy.paymentMethod, order.paymentMethod);
    QCOMPARE(copy.time, order.time);
    QCOMPARE(copy.address, order.address);
    QCOMPARE(copy.note, order.note);
    // This is stricter than equality: both lists must still point to the same implicitly shared
    // data, so copying an order does not duplicate its lines.
    QVERIFY(copy.lines.isSharedWith(order.lines));
}

void TestModels::serviceLabels()
{
    // Comparing the whole list fixes wording, order and count at once, so adding a service type
    // means extending the expected list.
    QStringList labels;
    for (ServiceType service : allServiceTypes())
        labels << serviceTypeLabel(service);
    QCOMPARE(labels, (QStringList{QStringLiteral("Delivery"), QStringLiteral("Collection"),
                                  QStringLiteral("Dine-in"), QStringLiteral("Takeaway")}));
}

void TestModels::statusLabels()
{
    QStringList labels;
    for (OrderStatus status : allOrderStatuses())
        labels << orderStatusLabel(status);
    QCOMPARE(labels, (QStringList{QStringLiteral("Pending"), QStringLiteral("Accepted"),
                                  QStringLiteral("Food is ready"), QStringLiteral("Out for delivery"),
                                  QStringLiteral("Complete"), QStringLiteral("Cancelled"),
                                  QStringLiteral("Refunded")}));
}

void TestModels::enumerationIndexes()
{
    // Label switches, server codes and button colours rely on these positions.
    const QList<ServiceType> services = allServiceTypes();
    // Each value must equal its own position in the list. With the order checked in serviceLabels,
    // this pins Dine-in to 2, for instance.
    for (int i = 0; i < services.size(); ++i)
        QCOMPARE(static_cast<int>(services.at(i)), i);
    const QList<OrderStatus> statuses = allOrderStatuses();
    for (int i = 0; i < statuses.size(); ++i)
        QCOMPARE(static_cast<int>(statuses.at(i)), i);
    QCOMPARE(static_cast<int>(AddonKind::none), 0);
    QCOMPARE(static_cast<int>(AddonKind::meat), 1);
    QCOMPARE(static_cast<int>(AddonKind::vegetable), 2);
    QCOMPARE(static_cast<int>(AddonKind::seafood), 3);
}

void TestModels::enumerationTextForms()
{
    // enumText puts the type name in front of the value, while valueName gives the value alone.
    // The trailing underscore of long_, needed because long is a C++ keyword, must not reach the
    // text.
    QCOMPARE(enumText(OrderStatus::foodReady), QStringLiteral("OrderStatus.foodReady"));
    QCOMPARE(enumText(ServiceType::dineIn), QStringLiteral("ServiceType.dineIn"));
    QCOMPARE(enumText(TableShape::long_), QStringLiteral("TableShape.long"));
    QCOMPARE(valueName(OrderStatus::outForDelivery), QStringLiteral("outForDelivery"));
    QCOMPARE(valueName(AddonMode::custom), QStringLiteral("custom"));
    QCOMPARE(valueName(TableState::reserved), QStringLiteral("reserved"));
    QCOMPARE(valueName(AddonKind::none), QStringLiteral("none"));
}

QTEST_GUILESS_MAIN(TestModels)
#include "tst_models.moc"
