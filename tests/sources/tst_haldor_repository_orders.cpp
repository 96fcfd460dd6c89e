/*
 * Checks how HaldorRepository loads orders and tables, changes an order's status and submits
 * drafts, against a fake server that gives canned replies. Each test that goes over the network
 * builds its own ApiFixture, registers replies by method and path, awaits the outcome, and then
 * compares the result and usually the requests the server recorded. The Olvento endpoint is called
 * first; an answer of 404 or 405 leads to a generic endpoint, an empty floor plan or a local
 * refusal, while other failures are reported as they came. The mapping functions are static and
 * are tested without a server. A slot ending in _data fills the rows for the slot of the same
 * name, which Qt Test runs once per row.
 */
#include "api/api_fixture.h"
#include "data/haldor_repository.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

using namespace testsupport;
using namespace std::chrono_literals;

// Lets a FakeReply travel through QVariant, which addColumn and QFETCH need for their columns. The
// macro specialises a Qt template, so it has to stay at global scope, outside the anonymous
// namespace below.
Q_DECLARE_METATYPE(testsupport::FakeReply)

namespace {

// The paths have no leading slash. The server records one, so expected request lines are built as
// "GET /" + path or "POST /" + path.
const QString ordersPath = QStringLiteral("api/services/app/Olvento/GetOrders");
// The generic counterpart of the path above, expected only after that one has answered 404 or 405.
const QString genericOrdersPath = QStringLiteral("api/services/app/Orders/GetAll");
const QString setStatusPath = QStringLiteral("api/services/app/Olvento/SetOrderStatus");
const QString cancelPath = QStringLiteral("api/services/app/Orders/Cancel");
const QString markDeliveredPath = QStringLiteral("api/services/app/Orders/MarkDelivered");
const QString floorPlanPath = QStringLiteral("api/services/app/Olvento/GetFloorPlan");
const QString createOrderPath = QStringLiteral("api/services/app/Olvento/CreateOrder");
const QString createGenericOrderPath = QStringLiteral("api/services/app/Orders/CreateOrderWithEntries");

Json fixture(const char *name)
{
    return Json::parse(readTestData(QString::fromUtf8(name)).toStdString());
}

QByteArray fixtureText(const char *name)
{
    // Trimmed because the text is compared byte for byte with a request body, and a newline at the
    // end of the data file would make an equal body differ.
    return readTestData(QString::fromUtf8(name)).trimmed();
}

// A dine-in card order at table T4: a large pizza with changes and a plain side.
OrderDraft sampleDraft()
{
    // The expected JSON files of the contract and generic order tests are written for exactly
    // these values, so a change here needs the same change in both. Tests that want another order
    // alter their own copy.
    OrderDraftLine pizza;
    pizza.productId = QStringLiteral("margherita");
    pizza.name = QStringLiteral("Margherita");
    pizza.qty = 2;
    pizza.unitPrice = 12.9;
    pizza.sizeId = QStringLiteral("l");
    pizza.size = QStringLiteral("Large 14\"");
    // The count of a topping is part of its text: "2x Mushrooms" is one entry, not two.
    pizza.added = {QStringLiteral("Stuffed Crust"), QStringLiteral("2x Mushrooms")};
    pizza.removed = {QStringLiteral("Classic Crust")};
    pizza.note = QStringLiteral("well done");

    OrderDraftLine bread;
    bread.productId = QStringLiteral("1001");
    bread.name = QStringLiteral("Garlic Bread");
    bread.qty = 1;
    bread.unitPrice = 4.0;

    OrderDraft draft;
    draft.service = ServiceType::dineIn;
    draft.lines = {pizza, bread};
    // The amounts agree with each other: 2 x 12.90 + 1 x 4.00 = 29.80, and 29.80 - 2.98 discount +
    // 0 extra charge + 1.50 tips = 28.32 total.
    draft.subtotal = 29.8;
    draft.discount = 2.98;
    draft.extraCharge = 0;
    draft.tips = 1.5;
    draft.total = 28.32;
    draft.paymentMethod = QStringLiteral("Card");
    draft.customerName = QStringLiteral("Ada");
    draft.phone = QStringLiteral("07700 900123");
    draft.note = QStringLiteral("Extra napkins");
    draft.tableName = QStringLiteral("T4");
    draft.paid = true;
    return draft;
}

OrderSummary orderWithId(const char *id)
{
    // Fills in the id alone, since the status requests these tests expect carry nothing else from
    // the order.
    OrderSummary order;
    order.id = QString::fromUtf8(id);
    return order;
}

} // namespace

// Holds no members, so the slots share no state and can be run singly or in any order. Qt Test
// finds the private slots through the meta-object and calls them in the order of declaration; a
// new test must therefore be a slot here, and a _data slot must keep the exact name of its
// partner.
class TestHaldorRepositoryOrders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Orders ------------------------------------------------------------------------------------

    void contractOrders()
    {
        // Reads one fixture of four orders, checked by position, so their order in the JSON file
        // matters. The file and the expectations below have to change together.
        ApiFixture f;
        f.config->setStoreId(QStringLiteral("S1"));
        HaldorRepository repo(*f.client);
        f.server.on("GET", ordersPath, FakeReply::envelope(fixture("backoffice_orders.json")));

        // The last order has an unreadable time and gets the moment of loading instead. That
        // moment can't be known exactly, so it is bracketed between this value and one taken at
        // the end, with a second of slack on both sides.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const auto outcome = await(repo.loadOrders());
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        // Comparing the whole list also proves that there was just one request: a contract answer
        // that works must not be followed by a call to the generic endpoint. The store id comes
        // from the configuration.
        QCOMPARE(f.server.lines(), QStringList{QStringLiteral("GET /") + ordersPath +
                                               QStringLiteral("?MaxResultCount=100&StoreId=S1")});

        // A reference into the outcome, valid only while the outcome lives, and only because ok()
        // was checked above: QVERIFY2 leaves the slot when it fails.
        const QList<OrderSummary> &orders = *outcome.value;
        QCOMPARE(orders.size(), 4);

        const OrderSummary &first = orders[0];
        QCOMPARE(first.id, QStringLiteral("o-1"));
        QCOMPARE(first.number, QStringLiteral("1043")); // receiptNumber before number
        QCOMPARE(first.source, QStringLiteral("Online"));
        QCOMPARE(first.service, ServiceType::dineIn);
        QCOMPARE(first.customerName, QStringLiteral("Ada"));
        QCOMPARE(first.phone, QStringLiteral("07700 900123"));
        // QCOMPARE compares doubles with a small relative tolerance, so amounts read from JSON
        // need not match to the last bit.
        QCOMPARE(first.total, 23.4);
        QCOMPARE(first.status, OrderStatus::foodReady);
        QCOMPARE(first.paymentMethod, QStringLiteral("Card"));
        // Two QDateTime values are equal when they mean the same instant, whatever their zone. The
        // expected value can thus be written in UTC although the parsed one is local, but this
        // also means that the time spec needs the check of its own that follows.
        QCOMPARE(first.time, QDateTime(QDate(2024, 5, 1), QTime(18, 30, 5, 123), QTimeZone::utc()));
        QCOMPARE(first.time.timeSpec(), Qt::LocalTime);
        QCOMPARE(first.address, QString());
        QCOMPARE(first.note, QStringLiteral("Ring twice"));
        QCOMPARE(first.lines.size(), 2);
        QCOMPARE(first.lines[0].qty, 2.0);
        QCOMPARE(first.lines[0].name, QStringLiteral("Margherita"));
        QCOMPARE(first.lines[0].size, QString()); // never read
        // Removals come first with a minus, then additions with a plus, separated by single
        // spaces.
        QCOMPARE(first.lines[0].changes, QStringLiteral("-Classic Crust +Stuffed Crust"));
        QCOMPARE(first.lines[0].total, 25.8);
        QCOMPARE(first.lines[1].qty, 1.0);
        // A line with an empty name is kept, with its quantity and total, rather than dropped from
        // the order.
        QCOMPARE(first.lines[1].name, QString());
        QCOMPARE(first.lines[1].changes, QString());
        QCOMPARE(first.lines[1].total, 2.5);

        const OrderSummary &wrapped = orders[1];
        // This id is 2^53 + 1, the first whole number a double cannot hold. Passing it through a
        // double would give 9007199254740992, the id of some other order.
        QCOMPARE(wrapped.id, QStringLiteral("9007199254740993"));
        QCOMPARE(wrapped.number, QStringLiteral("77"));
        QCOMPARE(wrapped.source, QStringLiteral("Local"));
        QCOMPARE(wrapped.service, ServiceType::dineIn);
        QCOMPARE(wrapped.customerName, QStringLiteral("From the wrapper"));
        QCOMPARE(wrapped.status, OrderStatus::accepted); // a numeric status code
        // The expected time is local here, in contrast to the first order's UTC one.
        QCOMPARE(wrapped.time, QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::LocalTime));
        QCOMPARE(wrapped.paymentMethod, QString());
        QVERIFY(wrapped.lines.isEmpty());

        QCOMPARE(orders[2].status, OrderStatus::cancelled);
        QCOMPARE(orders[2].service, ServiceType::collection);
        QCOMPARE(orders[2].customerName, QString());
        QCOMPARE(orders[2].number, QString());
        QCOMPARE(orders[3].status, OrderStatus::complete);
        QCOMPARE(orders[3].service, ServiceType::collection); // null type: the "service" key
        QVERIFY(orders[3].time >= before);                    // unreadable time: now
        // The upper end of the bracket opened before the request; it is taken now, after the load,
        // so a slow answer does not fail the test.
        QVERIFY(orders[3].time <= QDateTime::currentDateTime().addSecs(1));
    }

    void ordersFallback_data()
    {
        // An empty error means that the generic endpoint is expected to step in; any other text is
        // the error the caller should see, with no second request. Only 404 and 405 say that the
        // endpoint does not exist, so a 500 must not be hidden by falling back.
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("error");
        QTest::addRow("404") << FakeReply::html(404) << "";
        QTest::addRow("405") << FakeReply::html(405) << "";
        // Without an envelope the text is made from the status code. With one, as in the next row,
        // the message and the details are joined by a line break.
        QTest::addRow("500") << FakeReply::html(500) << "Server error (500)";
        QTest::addRow("500 envelope")
            << FakeReply::envelopeError(500, QStringLiteral("Oops"), QStringLiteral("More")) << "Oops\nMore";
    }

    void ordersFallback()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, error);
        ApiFixture f;
        f.config->setStoreId(QStringLiteral("S1"));
        HaldorRepository repo(*f.client);
        f.server.on("GET", ordersPath, reply);
        // Registered for the failing rows as well, so that a wrong fallback there would succeed
        // and be caught by the error and request checks instead of passing unnoticed as another
        // failure.
        f.server.on(
            "GET", genericOrdersPath,
            FakeReply::envelope({{"items", Json::array({{{"id", 5}, {"type", 1}}})}, {"totalCount", 1}}));

        const auto outcome = await(repo.loadOrders());
        if (!error.isEmpty()) {
            QCOMPARE(outcome.errorText(), error);
            QCOMPARE(f.server.requests().size(), 1);
            return;
        }
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        // The order of the two lines counts: contract first, generic second. The generic request
        // asks for the latest orders first and carries no StoreId, although a store is configured.
        // The space in "transactionTime desc" is sent as a plus sign.
        QCOMPARE(f.server.lines(),
                 QStringList(
                     {QStringLiteral("GET /") + ordersPath + QStringLiteral("?MaxResultCount=100&StoreId=S1"),
                      QStringLiteral("GET /") + genericOrdersPath +
                          QStringLiteral("?MaxResultCount=100&Sorting=transactionTime+desc")}));
        QCOMPARE(outcome.value->size(), 1);
        // The id was sent as the number 5 and comes out as text, and type 1 becomes delivery: the
        // generic answer goes through the same kind of mapping as the contract one.
        QCOMPARE(outcome.value->at(0).id, QStringLiteral("5"));
        QCOMPARE(outcome.value->at(0).service, ServiceType::delivery);
    }

    void orderAnswerShapes_data()
    {
        // An empty problem means that the load succeeds with count orders. Otherwise it fails and
        // the count is not looked at, so those rows just carry 0.
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("problem");
        // Orders are taken only from the "items" of an object; a bare list is no error but yields
        // no orders. The floor plan differs here and does accept a bare list.
        QTest::addRow("bare list gives nothing") << FakeReply::plain(Json::array({{{"id", 1}}})) << 0 << "";
        QTest::addRow("nothing") << FakeReply::empty(200) << 0 << "";
        QTest::addRow("no items") << FakeReply::envelope({{"totalCount", 0}}) << 0 << "";
        // A key that is absent gives an empty result, as in the row above, but a key that is
        // present with the wrong type is an error. This keeps a broken answer from looking like a
        // day without orders.
        QTest::addRow("items not a list")
            << FakeReply::envelope({{"items", {{"id", 1}}}}) << 0 << "\"items\" should be a list";
        QTest::addRow("element not an object") << FakeReply::envelope({{"items", Json::array({"o-1"})}}) << 0
                                               << "each of \"items\" should be an object";
        // One malformed order fails the whole load; it is not skipped with the rest returned.
        QTest::addRow("lines not a list") << FakeReply::envelope({{"items", Json::array({{{"lines", 2}}})}})
                                          << 0 << "\"lines\" should be a list";
        QTest::addRow("line not an object")
            << FakeReply::envelope({{"items", Json::array({{{"lines", Json::array({"x"})}}})}}) << 0
            << "each of \"lines\" should be an object";
    }

    void orderAnswerShapes()
    {
        QFETCH(FakeReply, reply);
        QFETCH(int, count);
        QFETCH(QString, problem);
        ApiFixture f;
        HaldorRepository repo(*f.client);
        f.server.on("GET", ordersPath, reply);
        const auto outcome = await(repo.loadOrders());
        if (problem.isEmpty()) {
            QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
            QCOMPARE(outcome.value->size(), count);
        } else {
            // The exception type is checked as well as the text, so a network or HTTP error can't
            // pass for a shape error. The rows give only the part of the message that tells them
            // apart, hence contains() instead of an equal comparison.
            const auto e = errorAs<ApiTypeError>(outcome);
            QVERIFY2(e, qPrintable(outcome.errorText()));
            QVERIFY2(e->message().contains(problem), qPrintable(e->message()));
        }
    }

    void serviceFromType_data()
    {
        // The cells hold JSON source, not plain values, so that the number 1 and the text "1" can
        // be told apart: the latter needs its quotes inside the byte array.
        QTest::addColumn<QByteArray>("value"); // JSON; empty: missing
        QTest::addColumn<ServiceType>("service");
        QTest::addRow("1") << QByteArray("1") << ServiceType::delivery;
        QTest::addRow("\"1\"") << QByteArray("\"1\"") << ServiceType::delivery;
        QTest::addRow("Delivery") << QByteArray("\"Delivery\"") << ServiceType::delivery;
        QTest::addRow("2") << QByteArray("2") << ServiceType::collection;
        QTest::addRow("COLLECTION") << QByteArray("\"COLLECTION\"") << ServiceType::collection;
        QTest::addRow("3") << QByteArray("3") << ServiceType::dineIn;
        QTest::addRow("dinein") << QByteArray("\"dinein\"") << ServiceType::dineIn;
        QTest::addRow("DineIn") << QByteArray("\"DineIn\"") << ServiceType::dineIn;
        // Only the spelling without a hyphen is known, in any of the cases tested. Whatever is not
        // recognised becomes takeaway rather than an error, so a new spelling on the server would
        // show up as takeaway orders.
        QTest::addRow("dine-in") << QByteArray("\"dine-in\"") << ServiceType::takeaway;
        // The code has to be a whole number in the JSON: 3 is dine-in, but 3.0 is not recognised
        // and ends up as takeaway.
        QTest::addRow("3.0") << QByteArray("3.0") << ServiceType::takeaway;
        QTest::addRow("4") << QByteArray("4") << ServiceType::takeaway;
        QTest::addRow("takeaway") << QByteArray("\"takeaway\"") << ServiceType::takeaway;
        QTest::addRow("missing") << QByteArray() << ServiceType::takeaway;
    }

    void serviceFromType()
    {
        QFETCH(QByteArray, value);
        QFETCH(ServiceType, service);
        // A missing key is passed as a null pointer, which is not the same as a JSON null. The
        // empty cell must not reach Json::parse, as empty text is not valid JSON. The value needs
        // a name because its address is handed over below.
        const Json json = value.isEmpty() ? Json() : Json::parse(value.toStdString());
        QCOMPARE(HaldorRepository::serviceFromType(value.isEmpty() ? nullptr : &json), service);
    }

    void statusFrom_data()
    {
        // The rows fix an order of precedence: inactive, then closed, then statusName, then
        // status. Anything that gives no known name ends as accepted.
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<OrderStatus>("status");
        QTest::addRow("inactive wins over closed")
            << QByteArray("{\"inactive\":true,\"closed\":true,\"statusName\":\"pending\"}")
            << OrderStatus::cancelled;
        QTest::addRow("closed wins over a name")
            << QByteArray("{\"closed\":true,\"statusName\":\"pending\"}") << OrderStatus::complete;
        // Only a real JSON true sets the flag. The text "true" is ignored, so the name decides and
        // the order stays pending instead of being shown as cancelled.
        QTest::addRow("inactive as text does not count")
            << QByteArray("{\"inactive\":\"true\",\"statusName\":\"pending\"}") << OrderStatus::pending;
        QTest::addRow("foodready any case")
            << QByteArray("{\"statusName\":\"foodready\"}") << OrderStatus::foodReady;
        QTest::addRow("FOODREADY") << QByteArray("{\"statusName\":\"FOODREADY\"}") << OrderStatus::foodReady;
        QTest::addRow("outForDelivery")
            << QByteArray("{\"statusName\":\"outForDelivery\"}") << OrderStatus::outForDelivery;
        QTest::addRow("status key when no name")
            << QByteArray("{\"status\":\"Refunded\"}") << OrderStatus::refunded;
        QTest::addRow("name before status")
            << QByteArray("{\"statusName\":\"cancelled\",\"status\":\"complete\"}") << OrderStatus::cancelled;
        // Number codes are not translated: 2 gives accepted because that is the default, not
        // because 2 stands for it.
        QTest::addRow("numeric code") << QByteArray("{\"status\":2}") << OrderStatus::accepted;
        // Names are matched without regard to case, but spaces and underscores are not removed:
        // "foodready" is known while "food ready" falls through to accepted.
        QTest::addRow("with a space")
            << QByteArray("{\"statusName\":\"food ready\"}") << OrderStatus::accepted;
        QTest::addRow("with underscores")
            << QByteArray("{\"statusName\":\"out_for_delivery\"}") << OrderStatus::accepted;
        QTest::addRow("nothing") << QByteArray("{}") << OrderStatus::accepted;
    }

    void statusFrom()
    {
        QFETCH(QByteArray, order);
        QFETCH(OrderStatus, status);
        QCOMPARE(HaldorRepository::statusFrom(Json::parse(order.toStdString())), status);
    }

    void parseTime_data()
    {
        // An invalid QDateTime in the expected column marks text that must be rejected, so no
        // extra column is needed for that.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid: does not parse
        const QDate day(2024, 5, 1);
        QTest::addRow("UTC") << "2024-05-01T18:30:05Z" << QDateTime(day, QTime(18, 30, 5), QTimeZone::utc());
        QTest::addRow("UTC lower z") << "2024-05-01T18:30:05z"
                                     << QDateTime(day, QTime(18, 30, 5), QTimeZone::utc());
        // Seven digits are valid input although QDateTime keeps only milliseconds: .1234567 comes
        // out as 123 ms.
        QTest::addRow("fraction of seven digits")
            << "2024-05-01T18:30:05.1234567Z" << QDateTime(day, QTime(18, 30, 5, 123), QTimeZone::utc());
        // The digits are a decimal fraction, not a count of milliseconds: .5 is 500 ms, not 5.
        QTest::addRow("fraction of one digit")
            << "2024-05-01T18:30:05.5Z" << QDateTime(day, QTime(18, 30, 5, 500), QTimeZone::utc());
        // An offset is subtracted to reach UTC: 20:30:05 at +02:00 is 18:30:05. The next row goes
        // the other way, 13:30:05 plus five hours.
        QTest::addRow("offset") << "2024-05-01T20:30:05+02:00"
                                << QDateTime(day, QTime(18, 30, 5), QTimeZone::utc());
        QTest::addRow("negative offset without colon")
            << "2024-05-01T13:30:05-0500" << QDateTime(day, QTime(18, 30, 5), QTimeZone::utc());
        // Text without a zone is taken as local time. The expected value is built in local time
        // too, so the row holds whatever zone the machine is set to.
        QTest::addRow("local") << "2024-05-01T18:30:05" << QDateTime(day, QTime(18, 30, 5), Qt::LocalTime);
        QTest::addRow("space separator")
            << "2024-05-01 18:30" << QDateTime(day, QTime(18, 30), Qt::LocalTime);
        QTest::addRow("date only") << "2024-05-01" << QDateTime(day, QTime(0, 0), Qt::LocalTime);
        QTest::addRow("compact") << "20240501T183005Z" << QDateTime(day, QTime(18, 30, 5), QTimeZone::utc());
        QTest::addRow("not a date") << "yesterday" << QDateTime();
        QTest::addRow("month 13") << "2024-13-01T00:00:00" << QDateTime();
        QTest::addRow("empty") << "" << QDateTime();
        // The offset is checked for range, hours as well as minutes, and one that is out of range
        // rejects the whole text instead of being ignored or clamped.
        QTest::addRow("offset beyond any zone") << "2024-05-01T18:30:05+99:00" << QDateTime();
        QTest::addRow("offset minutes past 59") << "2024-05-01T18:30:05-01:99" << QDateTime();
        // A real offset near the upper end has to pass the range check. It also crosses midnight:
        // 08:30:05 on 2 May minus 14 hours is 18:30:05 on 1 May.
        QTest::addRow("offset of 14 hours") << "2024-05-02T08:30:05+14:00"
                                            << QDateTime(day, QTime(18, 30, 5), QTimeZone::utc());
    }

    void parseTime()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const auto parsed = HaldorRepository::parseTime(text);
        if (!expected.isValid()) {
            QVERIFY(!parsed);
            return;
        }
        // Must come before the dereference below; a failed QVERIFY returns from the slot, so an
        // empty result is never read.
        QVERIFY(parsed);
        QCOMPARE(*parsed, expected);
        // The comparison above accepts any zone with the same instant, so the conversion to local
        // time needs this check.
        QCOMPARE(parsed->timeSpec(), Qt::LocalTime);
    }

    // Status changes ----------------------------------------------------------------------------

    void statusChangeUsesTheContract_data()
    {
        // The rows are made from allOrderStatuses(), so a status added to that list is tested
        // without a change here. The name on the wire is expected to be valueName(), which must
        // not be confused with display texts such as "Food is ready".
        QTest::addColumn<OrderStatus>("status");
        QTest::addColumn<QByteArray>("name");
        for (const OrderStatus status : allOrderStatuses())
            QTest::addRow("%s", qPrintable(valueName(status))) << status << valueName(status).toUtf8();
    }

    void statusChangeUsesTheContract()
    {
        QFETCH(OrderStatus, status);
        QFETCH(QByteArray, name);
        ApiFixture f;
        f.config->setStoreId(QStringLiteral("S1"));
        HaldorRepository repo(*f.client);
        // The envelope holds a null result, which has to count as success: the caller needs no
        // data back from a status change.
        f.server.on("POST", setStatusPath, FakeReply::envelope(nullptr));
        const auto outcome = await(repo.updateOrderStatus(orderWithId("o-1"), status));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(f.server.lines(), QStringList{QStringLiteral("POST /") + setStatusPath});
        // Bytes are compared, so the order of the keys and the lack of spaces are fixed as well.
        // The store id is configured but appears neither in the body nor in the request line
        // above.
        QCOMPARE(f.server.requests()[0].body, "{\"id\":\"o-1\",\"status\":\"" + name + "\"}");
    }

    void statusChangeFallback_data()
    {
        // The contract column is the reply of SetOrderStatus. On 404 or 405 only complete and
        // cancelled have a generic call to take over; the other statuses tried here are refused
        // with a message that uses the display name.
        QTest::addColumn<FakeReply>("contract");
        QTest::addColumn<OrderStatus>("status");
        QTest::addColumn<QString>("genericPath"); // empty: no generic call
        QTest::addColumn<QString>("error");

        const FakeReply missing = FakeReply::html(404);
        QTest::addRow("complete: mark delivered")
            << missing << OrderStatus::complete << markDeliveredPath << "";
        QTest::addRow("cancelled: cancel")
            << FakeReply::html(405) << OrderStatus::cancelled << cancelPath << "";
        QTest::addRow("food ready: refused") << missing << OrderStatus::foodReady << ""
                                             << "Changing the status to \"Food is ready\" needs the OLVENTO "
                                                "backend endpoint (SetOrderStatus).";
        QTest::addRow("out for delivery: refused") << missing << OrderStatus::outForDelivery << ""
                                                   << "Changing the status to \"Out for delivery\" needs the "
                                                      "OLVENTO backend endpoint (SetOrderStatus).";
        QTest::addRow("refunded: refused")
            << missing << OrderStatus::refunded << ""
            << "Changing the status to \"Refunded\" needs the OLVENTO backend endpoint (SetOrderStatus).";
        // The contract endpoint exists but failed, so MarkDelivered is not tried even though the
        // status has a generic call.
        QTest::addRow("500: no fallback") << FakeReply::html(500) << OrderStatus::complete << ""
                                          << "Server error (500)";
        // A refusal with a reason is the server's decision. Trying the generic cancel after it
        // would go round that decision, so the message is passed on instead.
        QTest::addRow("refusal envelope: no fallback")
            << FakeReply::envelopeError(400, QStringLiteral("Order already closed")) << OrderStatus::cancelled
            << ""
            << "Order already closed";
    }

    void statusChangeFallback()
    {
        QFETCH(FakeReply, contract);
        QFETCH(OrderStatus, status);
        QFETCH(QString, genericPath);
        QFETCH(QString, error);
        ApiFixture f;
        HaldorRepository repo(*f.client);
        // All three endpoints answer in each row. Which of them were really called is decided by
        // the comparison of request lines, not by a route that happens to be absent.
        f.server.on("POST", setStatusPath, contract);
        f.server.on("POST", cancelPath, FakeReply::envelope(nullptr));
        f.server.on("POST", markDeliveredPath, FakeReply::plain(Json::array())); // answers are not read

        const auto outcome = await(repo.updateOrderStatus(orderWithId("o-9"), status));
        // The contract endpoint is expected first in each row, and the generic one is added only
        // where the row names it.
        QStringList expected{QStringLiteral("POST /") + setStatusPath};
        if (!genericPath.isEmpty())
            expected.append(QStringLiteral("POST /") + genericPath);
        QCOMPARE(f.server.lines(), expected);
        if (error.isEmpty()) {
            QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
            // Index 1 exists because the rows without an error all name a generic path and the
            // line count was compared above. A row that succeeds through the contract alone would
            // need a guard here. The generic body carries just the id, as the path itself says
            // what to do.
            QCOMPARE(f.server.requests()[1].body, QByteArray("{\"id\":\"o-9\"}"));
        } else {
            QCOMPARE(outcome.errorText(), error);
        }
        // The refusal is made by the client, so it has neither a status code nor details, even
        // though a 404 came before it. A caller can therefore tell it from an HTTP failure.
        if (status == OrderStatus::foodReady) {
            const auto e = errorAs<ApiException>(outcome);
            QVERIFY(e);
            QCOMPARE(e->statusCode(), std::nullopt);
            QCOMPARE(e->details(), std::nullopt);
        }
    }

    void genericStatusFailureIsPassedOn()
    {
        // When the fallback fails too, its own error is reported and not the 404 that led to it,
        // which would hide why the cancel did not work.
        ApiFixture f;
        HaldorRepository repo(*f.client);
        f.server.on("POST", setStatusPath, FakeReply::html(404));
        f.server.on("POST", cancelPath, FakeReply::envelopeError(500, QStringLiteral("Cannot cancel")));
        const auto outcome = await(repo.updateOrderStatus(orderWithId("o-1"), OrderStatus::cancelled));
        QCOMPARE(outcome.errorText(), QStringLiteral("Cannot cancel"));
    }

    // Floor plan --------------------------------------------------------------------------------

    void floorPlan()
    {
        // The fixture's four tables are checked by position, like the orders above, so the JSON
        // file and these lines belong together.
        ApiFixture f;
        f.config->setStoreId(QStringLiteral("S1"));
        HaldorRepository repo(*f.client);
        f.server.on("GET", floorPlanPath, FakeReply::envelope(fixture("backoffice_floor_plan.json")));
        const auto outcome = await(repo.loadTables());
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        // The store id goes into the query, and one request is enough: the list is neither paged
        // nor sorted.
        QCOMPARE(f.server.lines(),
                 QStringList{QStringLiteral("GET /") + floorPlanPath + QStringLiteral("?StoreId=S1")});

        const QList<TableInfo> &tables = *outcome.value;
        QCOMPARE(tables.size(), 4);
        QCOMPARE(tables[0].id, QStringLiteral("t1"));
        QCOMPARE(tables[0].name, QStringLiteral("T1"));
        QCOMPARE(tables[0].seats, 4);
        QCOMPARE(tables[0].state, TableState::busy);
        QCOMPARE(tables[0].x, 0.1);
        QCOMPARE(tables[0].y, 0.25);
        QCOMPARE(tables[0].shape, TableShape::round);
        QCOMPARE(tables[0].floor, QStringLiteral("Terrace"));
        QCOMPARE(tables[0].openTotal, 42.5);

        QCOMPARE(tables[1].seats, 2);
        QCOMPARE(tables[1].state, TableState::reserved);
        // The trailing underscore is needed because long is a C++ keyword.
        QCOMPARE(tables[1].shape, TableShape::long_);
        QCOMPARE(tables[1].floor, QStringLiteral("Ground Floor"));
        // The tolerance of QCOMPARE is relative to the smaller value, so against 0.0 only an exact
        // zero passes.
        QCOMPARE(tables[1].openTotal, 0.0);

        QCOMPARE(tables[2].id, QStringLiteral("3"));
        QCOMPARE(tables[2].seats, 1);
        QCOMPARE(tables[2].state, TableState::free); // "Busy": exact match only
        QCOMPARE(tables[2].shape, TableShape::stool);

        QCOMPARE(tables[3].shape, TableShape::square);
        QCOMPARE(tables[3].floor, QStringLiteral("Ground Floor"));
        QCOMPARE(tables[3].x, 0.0);
    }

    void floorPlanAnswers_data()
    {
        // Success with an empty plan and failure are kept apart by the count: 0 is a valid result,
        // -1 means that the error text is compared instead.
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("count"); // -1: fails
        QTest::addColumn<QString>("error");
        const Json table = {{"id", "t"}, {"name", "T"}};
        // A backend without this endpoint simply has no floor plan, so the load succeeds with no
        // tables and the caller gets no error to show.
        QTest::addRow("404: empty plan") << FakeReply::html(404) << 0 << "";
        // The status code decides, not the body: the message "No" in the envelope is dropped
        // because 405 counts as an absent endpoint.
        QTest::addRow("405: empty plan") << FakeReply::envelopeError(405, QStringLiteral("No")) << 0 << "";
        QTest::addRow("bare list") << FakeReply::plain(Json::array({table, table})) << 2 << "";
        QTest::addRow("nothing") << FakeReply::empty(200) << 0 << "";
        QTest::addRow("object without tables") << FakeReply::envelope({{"floors", 1}}) << 0 << "";
        QTest::addRow("500") << FakeReply::html(500) << -1 << "Server error (500)";
        // The message names what was expected and what was found. A "tables" key of the wrong type
        // is an error, whereas an object without that key, as two rows up, is an empty plan.
        QTest::addRow("tables not a list")
            << FakeReply::envelope({{"tables", 5}}) << -1
            << "The server's answer has the wrong shape: the floor plan should be a list, but is a number.";
        QTest::addRow("answer is text")
            << FakeReply::envelope("tables") << -1
            << "The server's answer has the wrong shape: the floor plan should be a list, but is text.";
        QTest::addRow("table not an object") << FakeReply::envelope({{"tables", Json::array({1})}}) << -1
                                             << "The server's answer has the wrong shape: each of \"tables\" "
                                                "should be an object, but is a number.";
        // Numbers are not read out of text: "4" is refused instead of being turned into 4, and
        // this one field fails the whole load.
        QTest::addRow("seats as text")
            << FakeReply::envelope({{"tables", Json::array({{{"id", "t"}, {"seats", "4"}}})}}) << -1
            << "The server's answer has the wrong shape: \"seats\" should be a number, but is text.";
    }

    void floorPlanAnswers()
    {
        QFETCH(FakeReply, reply);
        QFETCH(int, count);
        QFETCH(QString, error);
        ApiFixture f;
        HaldorRepository repo(*f.client);
        f.server.on("GET", floorPlanPath, reply);
        const auto outcome = await(repo.loadTables());
        if (count < 0) {
            QCOMPARE(outcome.errorText(), error);
        } else {
            QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
            QCOMPARE(outcome.value->size(), count);
        }
        QCOMPARE(f.server.requests().size(), 1); // there is no generic floor plan
    }

    // Submission --------------------------------------------------------------------------------

    void contractOrderBody()
    {
        // Sends the draft to the contract endpoint and expects its "number" as the result. The
        // number 1043 is turned into text, and the id "o-77" next to it is not used.
        ApiFixture f;
        f.config->setStoreId(QStringLiteral("S1"));
        HaldorRepository repo(*f.client);
        f.server.on("POST", createOrderPath, FakeReply::envelope({{"id", "o-77"}, {"number", 1043}}));

        const auto outcome = await(repo.submitOrder(sampleDraft()));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(*outcome.value, QStringLiteral("1043"));
        QCOMPARE(f.server.lines(), QStringList{QStringLiteral("POST /") + createOrderPath});
        // Compares the raw bytes, so key order, number format and the handling of the store id are
        // all fixed by the expected file.
        QCOMPARE(f.server.requests()[0].body, fixtureText("backoffice_contract_order_expected.json"));
    }

    // Both order bodies carry money to the penny: the server keeps the numbers it is sent, and a
    // sum of prices that are not exact doubles would be kept with its drift. A whole amount keeps
    // its ".0".
    void orderBodiesWriteAmountsToThePenny_data()
    {
        // The prices are chosen so that most sums drift: 3 x 3.20 is 9.600000000000001 in doubles
        // and 0.1 + 0.2 is 0.30000000000000004. The subtotal column is text because the written
        // form is what counts; as a double, "12.0" and "12" could not be told apart.
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<QList<int>>("quantities");
        QTest::addColumn<QString>("subtotal");
        QTest::addRow("3 x 3.20") << QList<double>{3.20} << QList<int>{3} << "9.6";
        QTest::addRow("0.1 + 0.2") << QList<double>{0.10, 0.20} << QList<int>{1, 1} << "0.3";
        QTest::addRow("7 x 1.15") << QList<double>{1.15} << QList<int>{7} << "8.05";
        QTest::addRow("whole pounds") << QList<double>{6.0} << QList<int>{2} << "12.0";
    }

    void orderBodiesWriteAmountsToThePenny()
    {
        QFETCH(QList<double>, prices);
        QFETCH(QList<int>, quantities);
        QFETCH(QString, subtotal);
        // Starts from the sample to get valid customer and payment fields, then replaces its lines
        // and amounts. The extra charge is left alone as it is 0 there already.
        OrderDraft draft = sampleDraft();
        draft.lines.clear();
        draft.subtotal = 0;
        // The draft's subtotal is the basket's: the plain sum of price x quantity over the lines.
        for (int i = 0; i < prices.size(); ++i) {
            OrderDraftLine line;
            line.productId = QString::number(i);
            line.unitPrice = prices.at(i);
            line.qty = quantities.at(i);
            draft.lines.append(line);
            // Rounding here would defeat the test: the drift has to reach the repository, which is
            // the one expected to remove it.
            draft.subtotal += line.unitPrice * line.qty;
        }
        // With no discount and no tips the total equals the subtotal, so one expected text serves
        // both. The total is read from that text and has no drift of its own.
        draft.discount = 0;
        draft.tips = 0;
        draft.total = subtotal.toDouble();

        const QString contract = QString::fromStdString(HaldorRepository::contractOrder(draft, std::nullopt).dump());
        // The key that follows is part of the search text on purpose. Without it, "subtotal":9.6
        // would also be found at the start of 9.600000000000001 and the drift would pass.
        QVERIFY2(contract.contains(QStringLiteral("\"subtotal\":") + subtotal + QStringLiteral(",\"discount\":0.0,")),
                 qPrintable(contract));
        QVERIFY2(contract.contains(QStringLiteral("\"total\":") + subtotal + QStringLiteral(",\"lines\"")),
                 qPrintable(contract));
        const QString generic =
            QString::fromStdString(HaldorRepository::genericOrder(draft, QStringLiteral("2026-01-01T00:00:00.000Z")).dump());
        // In the generic body the total is followed directly by the discount, so a different
        // neighbour ends the number here.
        QVERIFY2(generic.contains(QStringLiteral("\"total\":") + subtotal + QStringLiteral(",\"discount\":0.0,")),
                 qPrintable(generic));
        // No written number carries more than two decimals.
        static const QRegularExpression drift(QStringLiteral("[:,\\[]-?[0-9]+\\.[0-9]{3,}[,}\\]]"));
        // The pattern wants a colon, comma or bracket before the number and a comma or closing
        // bracket after it. That leaves out the milliseconds in the time text, where 00.000 is
        // followed by a Z, while line prices and totals anywhere in the body are covered.
        QVERIFY2(!contract.contains(drift), qPrintable(contract));
        QVERIFY2(!generic.contains(drift), qPrintable(generic));
    }

    void contractOrderWithoutStore()
    {
        // Calls the static builder directly with no store id, so neither a server nor a
        // configuration is involved.
        OrderDraft draft = sampleDraft();
        draft.service = ServiceType::delivery;
        draft.tableName.reset();
        draft.paid = false;
        draft.paymentMethod = QStringLiteral("Pay by link");
        const Json body = HaldorRepository::contractOrder(draft, std::nullopt);
        const QByteArray text = QByteArray::fromStdString(body.dump());
        // Without a store id the body begins with the service. A table that is not set is still
        // written, as null, instead of being left out.
        QVERIFY2(text.startsWith("{\"service\":\"delivery\",\"tableName\":null,\"customer\":{"),
                 text.constData());
        // The contract body keeps the chosen method for an unpaid order and says separately that
        // it is not paid. The generic body has "Unpaid" in its place, see genericOrderPayment.
        QCOMPARE(body["paymentMethod"].get<std::string>(), std::string("Pay by link"));
        QCOMPARE(body["paid"].dump(), std::string("false"));
    }

    void contractServiceKeys_data()
    {
        // The key goes into the contract body and the code into the generic one. Both agree with
        // serviceFromType, so an order that was sent reads back with the same service: "dinein"
        // and 3 are known there, and takeaway's 4 arrives through the default.
        QTest::addColumn<ServiceType>("service");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("code");
        QTest::addRow("delivery") << ServiceType::delivery << "delivery" << 1;
        QTest::addRow("collection") << ServiceType::collection << "collection" << 2;
        QTest::addRow("dineIn") << ServiceType::dineIn << "dinein" << 3;
        QTest::addRow("takeaway") << ServiceType::takeaway << "takeaway" << 4;
    }

    void contractServiceKeys()
    {
        QFETCH(ServiceType, service);
        QFETCH(QString, key);
        QFETCH(int, code);
        OrderDraft draft = sampleDraft();
        draft.service = service;
        QCOMPARE(QString::fromStdString(
                     HaldorRepository::contractOrder(draft, std::nullopt)["service"].get<std::string>()),
                 key);
        // The generic body nests its fields under "order", unlike the flat contract body. The time
        // is left empty since only the type is looked at.
        QCOMPARE(HaldorRepository::genericOrder(draft, QString())["order"]["type"].get<int>(), code);
    }

    void contractNumber_data()
    {
        // The number is looked for in "number", then in "receiptNumber"; a bare number or text is
        // taken as it is. A null counts as absent, so the third row moves on to 8.
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("number");
        QTest::addRow("number") << FakeReply::envelope({{"number", 1043}, {"receiptNumber", "R-1"}})
                                << "1043";
        QTest::addRow("receipt number only") << FakeReply::envelope({{"receiptNumber", "R-7"}}) << "R-7";
        QTest::addRow("null number") << FakeReply::envelope({{"number", nullptr}, {"receiptNumber", 8}})
                                     << "8";
        QTest::addRow("bare number") << FakeReply::plain(1044) << "1044";
        QTest::addRow("bare text") << FakeReply::envelope("A12") << "A12";
        // An accepted order without a number is still a success, with empty text as the result.
        // Reporting a failure would invite the user to send the same order again.
        QTest::addRow("nothing") << FakeReply::empty(200) << "";
        // The id is not used in place of a number here, although the generic answer does fall back
        // to it, see genericNumber.
        QTest::addRow("object without number") << FakeReply::envelope({{"id", 5}}) << "";
    }

    void contractNumber()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, number);
        ApiFixture f;
        HaldorRepository repo(*f.client);
        f.server.on("POST", createOrderPath, reply);
        const auto outcome = await(repo.submitOrder(sampleDraft()));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(*outcome.value, number);
        // An answer without a number must not lead to the generic endpoint, as that would place
        // the order a second time.
        QCOMPARE(f.server.requests().size(), 1);
    }

    void genericOrderBody()
    {
        // The contract endpoint answers 404, so the same draft is sent again in the generic form.
        // The result is the receipt number inside "order", which is preferred to the id 991.
        ApiFixture f;
        f.config->setStoreId(QStringLiteral("S1"));
        HaldorRepository repo(*f.client);
        f.server.on("POST", createOrderPath, FakeReply::html(404));
        f.server.on("POST", createGenericOrderPath,
                    FakeReply::envelope({{"order", {{"id", 991}, {"receiptNumber", "R-991"}}}}));

        // The repository puts the current time into the body. A millisecond of margin on both
        // sides allows for the written text holding nothing finer than milliseconds.
        const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
        const auto outcome = await(repo.submitOrder(sampleDraft()));
        const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1);
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(*outcome.value, QStringLiteral("R-991"));
        QCOMPARE(f.server.lines(), QStringList({QStringLiteral("POST /") + createOrderPath,
                                                QStringLiteral("POST /") + createGenericOrderPath}));
        // The first attempt has to carry the full contract body, the same as when the contract
        // endpoint accepts it.
        QCOMPARE(f.server.requests()[0].body, fixtureText("backoffice_contract_order_expected.json"));

        const RecordedRequest sent = f.server.requests()[1];
        const QString time =
            QString::fromStdString(sent.json()["order"]["transactionTime"].get<std::string>());
        // The form is checked before parsing because fromString would also accept other ISO
        // variants, for example one with an offset, and the exact text could go unchecked.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"))
                     .match(time)
                     .hasMatch(),
                 qPrintable(time));
        const QDateTime sentTime = QDateTime::fromString(time, Qt::ISODateWithMs);
        QVERIFY(sentTime >= before && sentTime <= after);
        // The expected file has a placeholder where the time belongs, since that differs on each
        // run. Once the time that was sent is filled in, the rest can be compared byte for byte.
        QByteArray expected = fixtureText("backoffice_generic_order_expected.json");
        expected.replace("@TIME@", time.toUtf8());
        QCOMPARE(sent.body, expected);
    }

    void genericOrderPayment_data()
    {
        // The title is the payment method only when the order is paid. An unpaid one gets "Unpaid"
        // whatever method was chosen, which the last row shows with "Pay by link".
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("title");
        QTest::addRow("paid card") << true << "Card"
                                   << "Card";
        QTest::addRow("paid cash") << true << "Cash"
                                   << "Cash";
        QTest::addRow("unpaid") << false << "Unpaid"
                                << "Unpaid";
        QTest::addRow("pay by link") << false << "Pay by link"
                                     << "Unpaid";
    }

    void genericOrderPayment()
    {
        QFETCH(bool, paid);
        QFETCH(QString, method);
        QFETCH(QString, title);
        OrderDraft draft = sampleDraft();
        draft.paid = paid;
        draft.paymentMethod = method;
        // The time is any text, as only the payment title is looked at.
        const Json body = HaldorRepository::genericOrder(draft, QStringLiteral("t"));
        QCOMPARE(QString::fromStdString(body["order"]["paymentMethodTitle"].get<std::string>()), title);
    }

    void genericComment_data()
    {
        // The comment joins table, address and note in that order with a dot between them. Empty
        // parts are skipped, so no separator is left at the start or the end, and with no parts at
        // all the comment is empty text and not null.
        QTest::addColumn<QString>("table"); // empty: none
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("comment");
        QTest::addRow("table and note") << "T4"
                                        << ""
                                        << "Extra napkins"
                                        << "Table T4 · Extra napkins";
        QTest::addRow("address and note") << ""
                                          << "1 High St"
                                          << "Ring"
                                          << "1 High St · Ring";
        QTest::addRow("all three") << "T1"
                                   << "1 High St"
                                   << "Ring"
                                   << "Table T1 · 1 High St · Ring";
        QTest::addRow("none") << ""
                              << ""
                              << ""
                              << "";
    }

    void genericComment()
    {
        QFETCH(QString, table);
        QFETCH(QString, address);
        QFETCH(QString, note);
        QFETCH(QString, comment);
        OrderDraft draft = sampleDraft();
        // The draft tells "no table" by an empty optional, while the test column is plain text, so
        // empty text is translated here. Passing it on as it is would mean a table with an empty
        // name.
        draft.tableName = table.isEmpty() ? std::nullopt : std::optional<QString>(table);
        draft.address = address;
        draft.note = note;
        const Json body = HaldorRepository::genericOrder(draft, QStringLiteral("t"));
        QCOMPARE(QString::fromStdString(body["order"]["comment"].get<std::string>()), comment);
    }

    void genericNumber_data()
    {
        // Looks inside "order" first and there prefers the receipt number to the id. Where "order"
        // is absent or not an object, the same keys are read from the answer itself.
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("number");
        QTest::addRow("order receipt number")
            << FakeReply::envelope({{"order", {{"receiptNumber", "R1"}, {"id", 5}}}}) << "R1";
        // The same 2^53 + 1 as in the order list: the id must stay an integer on its way to text,
        // or its last digit changes.
        QTest::addRow("order id") << FakeReply::envelope({{"order", {{"id", 9007199254740993LL}}}})
                                  << "9007199254740993";
        QTest::addRow("flat id") << FakeReply::plain({{"id", 5}}) << "5";
        QTest::addRow("order not an object: the answer")
            << FakeReply::plain({{"order", 3}, {"id", 6}}) << "6";
        // An empty "order", a list or no body at all give an empty number but still a success, for
        // the order has been accepted by then.
        QTest::addRow("neither") << FakeReply::envelope({{"order", Json::object()}}) << "";
        QTest::addRow("a list") << FakeReply::envelope(Json::array({1})) << "";
        QTest::addRow("nothing") << FakeReply::empty(204) << "";
    }

    void genericNumber()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, number);
        ApiFixture f;
        HaldorRepository repo(*f.client);
        // Uses 405 where genericOrderBody uses 404, so both codes are shown to lead to the generic
        // endpoint.
        f.server.on("POST", createOrderPath, FakeReply::html(405));
        f.server.on("POST", createGenericOrderPath, reply);
        const auto outcome = await(repo.submitOrder(sampleDraft()));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(*outcome.value, number);
    }

    void submissionFailures_data()
    {
        // The requests column tells whether the generic endpoint was tried: 1 means that the
        // contract's failure was final. The generic reply in those rows would succeed, so a wrong
        // fallback shows as a different error text and a second request.
        QTest::addColumn<FakeReply>("contract");
        QTest::addColumn<FakeReply>("generic");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("error");
        QTest::addRow("contract 500")
            << FakeReply::html(500) << FakeReply::envelope(nullptr) << 1 << "Server error (500)";
        QTest::addRow("contract refuses")
            << FakeReply::envelopeError(400, QStringLiteral("Product p is sold out"))
            << FakeReply::envelope(nullptr) << 1 << "Product p is sold out";
        QTest::addRow("generic 500") << FakeReply::html(404)
                                     << FakeReply::envelopeError(500, QStringLiteral("Bad"),
                                                                 QStringLiteral("Why"))
                                     << 2 << "Bad\nWhy";
        // With both endpoints absent, the plain 404 message of the second call is what the caller
        // sees.
        QTest::addRow("generic missing too")
            << FakeReply::html(404) << FakeReply::html(404) << 2 << "Endpoint not found on the server.";
        // Silence does not tell whether the order arrived. Sending it again in the generic form
        // could create it twice, so a time-out ends the submission.
        QTest::addRow("time-out") << FakeReply::silence() << FakeReply::envelope(nullptr) << 1
                                  << "The server did not answer within 0.3 seconds.";
    }

    void submissionFailures()
    {
        QFETCH(FakeReply, contract);
        QFETCH(FakeReply, generic);
        QFETCH(int, requests);
        QFETCH(QString, error);
        // The short time limit keeps the silent row quick. The expected text "within 0.3 seconds"
        // is made from this value, so the two must be changed together.
        ApiFixture f(300ms);
        HaldorRepository repo(*f.client);
        f.server.on("POST", createOrderPath, contract);
        f.server.on("POST", createGenericOrderPath, generic);
        const auto outcome = await(repo.submitOrder(sampleDraft()));
        QCOMPARE(outcome.errorText(), error);
        QCOMPARE(f.server.requests().size(), requests);
    }

    void loadsRunTogether()
    {
        // Runs three loads over one client at the same time, to show that each gets its own answer
        // and none waits for another to be awaited first.
        ApiFixture f;
        HaldorRepository repo(*f.client);
        f.server.on("GET", QStringLiteral("api/services/app/Olvento/GetCatalog"),
                    FakeReply::envelope({{"categories", Json::array({{{"id", "c"}}})}}));
        f.server.on("GET", ordersPath, FakeReply::envelope({{"items", Json::array({{{"id", "o"}}})}}));
        f.server.on("GET", floorPlanPath, FakeReply::envelope({{"tables", Json::array({{{"id", "t"}}})}}));
        // All three are started before the first is awaited; putting an await between them would
        // turn this into three separate loads and test nothing new.
        auto catalog = repo.loadCatalog();
        auto orders = repo.loadOrders();
        auto tables = repo.loadTables();
        // Awaited in the reverse order of their start, so a result must be kept until it is asked
        // for. Each load is moved into await and can't be used again afterwards.
        QCOMPARE(await(std::move(tables)).value->size(), 1);
        QCOMPARE(await(std::move(orders)).value->size(), 1);
        QCOMPARE(await(std::move(catalog)).value->categories.size(), 1);
    }
};

// Provides a main() with a QCoreApplication, which is enough for the event loop that networking
// needs, so the test runs without a display. The .moc include below is required because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestHaldorRepositoryOrders)
#include "tst_haldor_repository_orders.moc"
