/*
 * Runs a HaldorRepository against a fake HTTP server and checks both the Catalog that
 * loadCatalog() gives and the requests the server recorded. A loading test builds its own fixture
 * and repository, registers replies by method and path, awaits the load and then compares. The
 * contract path is asked first; a 404 or 405 there sends the load on to the departments list and
 * then the paged items list, while the other failures tested end it at once. Slots ending in _data
 * fill the table of rows for the slot of the same name, which QtTest runs once per row. The last
 * two tests need no server and check the JsonRead helpers directly.
 */
#include "api/api_fixture.h"
#include "data/haldor_repository.h"

#include <QTest>

using namespace testsupport;
using namespace std::chrono_literals;

// FakeReply is used as a column type in test tables, so Qt must know it as a meta type. The macro
// specialises a Qt template, so it has to stand outside every namespace and take the fully
// qualified name.
Q_DECLARE_METATYPE(testsupport::FakeReply)

namespace {

// The paths have no leading slash, so tests that compare recorded request lines put "GET /" in
// front themselves.
const QString catalogPath = QStringLiteral("api/services/app/Olvento/GetCatalog");
const QString departmentsPath = QStringLiteral("api/services/app/Departments/GetAll");
const QString itemsPath = QStringLiteral("api/services/app/Items/GetAll");

Json fixture(const char *name)
{
    return Json::parse(readTestData(QString::fromUtf8(name)).toStdString());
}

// An Items/GetAll handler that serves `total` numbered items in pages as asked for by SkipCount
// and MaxResultCount, and reports `reportedTotal` (none: no "totalCount").
FakeBackOffice::Handler itemServer(int total, std::optional<int> reportedTotal, int inactiveEvery = 0)
{
    // Captures by value, because the server calls the handler after itemServer() has returned and
    // its parameters are gone.
    return [=](const RecordedRequest &request) {
        const QUrlQuery query(QString::fromLatin1(request.query));
        const int skip = query.queryItemValue(QStringLiteral("SkipCount")).toInt();
        const int take = query.queryItemValue(QStringLiteral("MaxResultCount")).toInt();
        Json items = Json::array();
        // The page is cut at the end of the stock. With total 700, a skip of 500 and a take of 500
        // give items 500 to 699, and a skip of 700 gives an empty list. A missing or unreadable
        // query value becomes 0 through toInt().
        for (int i = skip; i < std::min(total, skip + take); ++i) {
            Json item = {{"id", i}, {"description", "Item " + std::to_string(i)}, {"price", 1}};
            // Zero means no inactive items, and testing it first also avoids a division by zero.
            // With 10, the ids 0, 10, 20 and so on are inactive, which is 50 in a full page of
            // 500.
            if (inactiveEvery && i % inactiveEvery == 0)
                item["active"] = false;
            // Each item sits under an "item" key with its department name beside it. paging()
            // serves a department of the same name, so the two must be changed together.
            items.push_back({{"item", item}, {"departmentName", "Pizzas"}});
        }
        Json result = {{"items", items}};
        if (reportedTotal)
            result["totalCount"] = *reportedTotal;
        return FakeReply::envelope(result);
    };
}

} // namespace

// Holds no members, so the slots share no state and can run alone or in another order. In the
// slots that use a repository, the fixture is declared first: the repository is built on the
// fixture's client and so is destroyed before it.
class TestHaldorRepositoryCatalog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sourceLabelIsTheServerAddress()
    {
        ApiFixture f;
        HaldorRepository repo(*f.client);
        QCOMPARE(repo.sourceLabel(), f.server.baseUrl());
        f.config->setApiBaseUrl(QStringLiteral("pos.example.com/"));
        QCOMPARE(repo.sourceLabel(), QStringLiteral("https://pos.example.com"));
    }

    // Loads a whole contract catalogue from a fixture file and checks it field by field. Entries
    // are picked by index, so reordering the fixture file breaks the test even when its content is
    // the same.
    void contractCatalogue()
    {
        ApiFixture f;
        HaldorRepository repo(*f.client);
        f.server.on("GET", catalogPath, FakeReply::envelope(fixture("backoffice_contract_catalog.json")));

        const auto outcome = await(repo.loadCatalog());
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        // Exactly one request is expected: once the contract path has answered, the departments
        // and items lists must not be asked.
        QCOMPARE(f.server.lines(), QStringList{QStringLiteral("GET /") + catalogPath});
        // A reference into outcome, so outcome has to stay alive for the rest of the test.
        const Catalog &catalog = *outcome.value;

        // Categories in the given order, not sorted; a missing name reads as "null".
        QCOMPARE(catalog.categories.size(), 3);
        QCOMPARE(catalog.categories[0].id, QStringLiteral("pizza"));
        QCOMPARE(catalog.categories[0].order, 2);
        QCOMPARE(catalog.categories[1].order, 1); // 1.9 cut towards zero
        QCOMPARE(catalog.categories[2].id, QStringLiteral("77"));
        QCOMPARE(catalog.categories[2].name, QStringLiteral("null"));
        QCOMPARE(catalog.categories[2].order, 0);

        // QCOMPARE returns from the slot on a mismatch, so checking a size first keeps the
        // indexing below it from running past the end of the list.
        QCOMPARE(catalog.products.size(), 5);
        const Product &pizza = catalog.products[0];
        QCOMPARE(pizza.id, QStringLiteral("margherita"));
        QCOMPARE(pizza.categoryId, QStringLiteral("pizza"));
        QCOMPARE(pizza.price, 8.5);
        QCOMPARE(pizza.servicePrices.size(), 0);
        QCOMPARE(pizza.sizes.size(), 3);
        QCOMPARE(pizza.sizes[1].id, QStringLiteral("m"));
        QCOMPARE(pizza.sizes[1].name, QStringLiteral("Medium 12\""));
        QCOMPARE(pizza.sizes[1].price, 10.9);
        QCOMPARE(pizza.sizes[2].price, 12.0);

        QCOMPARE(pizza.groups.size(), 3);
        const AddonGroup &base = pizza.groups[0];
        QCOMPARE(base.mode, AddonMode::single);
        QVERIFY(base.required);
        QCOMPARE(base.defaults, QStringList{QStringLiteral("classic")});
        QCOMPARE(base.addons.size(), 2);
        QCOMPARE(base.addons[1].name, QStringLiteral("Stuffed Crust"));
        QCOMPARE(base.addons[1].price, 1.5);
        // Prices are keyed by size id. The map holds just "s" and "l", so the size "m" has no
        // entry, and the addon's own price of 1.5 is kept beside the map rather than copied into
        // it.
        QCOMPARE(base.addons[1].pricesBySize.value(QStringLiteral("s")), 1.0);
        QCOMPARE(base.addons[1].pricesBySize.value(QStringLiteral("l")), 2.5);
        QCOMPARE(base.addons[1].pricesBySize.size(), 2);
        QCOMPARE(base.addons[1].kind, AddonKind::none);

        const AddonGroup &toppings = pizza.groups[1];
        QCOMPARE(toppings.mode, AddonMode::multiple);
        QVERIFY(!toppings.required); // only JSON true counts
        QCOMPARE(toppings.maxSelect, std::optional<int>(6));
        QCOMPARE(toppings.freeCount, 2);
        QCOMPARE(toppings.maxChanges, std::optional<int>(4));
        QCOMPARE(toppings.addons[0].kind, AddonKind::meat);
        QCOMPARE(toppings.addons[1].kind, AddonKind::vegetable);
        QCOMPARE(toppings.addons[2].kind, AddonKind::seafood);
        QCOMPARE(toppings.addons[3].kind, AddonKind::none); // "Vegetable": exact match only

        const AddonGroup &extras = pizza.groups[2];
        QCOMPARE(extras.mode, AddonMode::custom);
        // A free count that is not set reads as 0, while the two limits read as nullopt, which
        // keeps "no limit" apart from a limit of 0.
        QCOMPARE(extras.freeCount, 0);
        QCOMPARE(extras.maxSelect, std::nullopt);
        QCOMPARE(extras.maxChanges, std::nullopt);
        QVERIFY(!extras.required);
        QVERIFY(extras.addons.isEmpty());
        QVERIFY(extras.defaults.isEmpty());

        // Service prices: exact lower-case keys only, nulls skipped; numbers may come as text.
        const Product &bread = catalog.products[1];
        QCOMPARE(bread.id, QStringLiteral("1001"));
        QCOMPARE(bread.price, 7.9);
        QCOMPARE(bread.servicePrices.size(), 2);
        QCOMPARE(bread.servicePrices.value(ServiceType::delivery), 8.4);
        QCOMPARE(bread.servicePrices.value(ServiceType::dineIn), 6.5);
        QVERIFY(bread.sizes.isEmpty());
        QVERIFY(bread.groups.isEmpty());

        // A price that cannot be read as a number becomes 0 and the product stays in the
        // catalogue. numberReading() covers the same rule value by value; counts and orders are
        // stricter, as wrongShapes() shows.
        QCOMPARE(catalog.products[2].price, 0.0); // ""
        QCOMPARE(catalog.products[3].price, 0.0); // an object
        QCOMPARE(catalog.products[4].price, 0.0); // true
    }

    // An object with no keys is a valid answer: missing lists count as empty and the load
    // succeeds. The reply is also sent with plain() instead of envelope(), so both forms have to
    // be accepted.
    void emptyContractCatalogue()
    {
        ApiFixture f;
        HaldorRepository repo(*f.client);
        f.server.on("GET", catalogPath, FakeReply::plain(Json::object()));
        const auto outcome = await(repo.loadCatalog());
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QVERIFY(outcome.value->isEmpty());
    }

    void storeQuery_data()
    {
        QTest::addColumn<QString>("storeId");
        QTest::addColumn<QString>("catalogQuery");
        QTest::addRow("no store") << ""
                                  << "";
        // The id is form-encoded: the blank becomes "+", the slash "%2F", and "é" its two UTF-8
        // bytes "%C3%A9".
        QTest::addRow("store") << "S 1/é"
                               << "?StoreId=S+1%2F%C3%A9";
    }

    // The contract path answers 404 so that a single load makes all three calls and their queries
    // can be compared together.
    void storeQuery()
    {
        QFETCH(QString, storeId);
        QFETCH(QString, catalogQuery);
        ApiFixture f;
        f.config->setStoreId(storeId);
        HaldorRepository repo(*f.client);
        f.server.on("GET", catalogPath, FakeReply::html(404));
        f.server.on("GET", departmentsPath, FakeReply::envelope({{"items", Json::array()}}));
        f.server.on("GET", itemsPath, FakeReply::envelope({{"items", Json::array()}, {"totalCount", 0}}));

        const auto outcome = await(repo.loadCatalog());
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QVERIFY(outcome.value->isEmpty());
        // Only the contract call carries the store; the generic ones never do.
        QCOMPARE(f.server.lines(), QStringList({QStringLiteral("GET /") + catalogPath + catalogQuery,
                                                QStringLiteral("GET /") + departmentsPath +
                                                    QStringLiteral("?MaxResultCount=1000"),
                                                QStringLiteral("GET /") + itemsPath +
                                                    QStringLiteral("?MaxResultCount=500&SkipCount=0")}));
    }

    // Only 404 and 405 lead to the generic lists, since they mean that the server does not offer
    // the contract service. In the other rows the service is there but failed, and the user has to
    // see that error instead of a catalogue from another source.
    void fallback_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("notAllowed"); // answer 405 for the contract path instead
        QTest::addColumn<QString>("error");   // empty: falls back

        QTest::addRow("404 page") << FakeReply::html(404) << false << "";
        // The status alone decides: a 404 falls back even when its body is an envelope with a
        // message of its own.
        QTest::addRow("404 envelope")
            << FakeReply::envelopeError(404, QStringLiteral("No such service")) << false << "";
        // The reply in this row is only there to fill the column; fallback() does not use it when
        // notAllowed is set.
        QTest::addRow("405") << FakeReply() << true << "";
        QTest::addRow("500") << FakeReply::html(500) << false << "Server error (500)";
        QTest::addRow("502") << FakeReply::html(502) << false << "Server error (502)";
        QTest::addRow("401") << FakeReply::empty(401) << false
                             << "Your session has expired. Please sign in again.";
        QTest::addRow("403") << FakeReply::html(403) << false
                             << "You do not have permission for this action.";
        // Here the HTTP status is 200 and the failure is only in the envelope, whose message
        // becomes the error text unchanged.
        QTest::addRow("200 unsuccessful envelope")
            << FakeReply::envelopeError(200, QStringLiteral("Store is closed")) << false << "Store is closed";
        QTest::addRow("wrong shape") << FakeReply::envelope(Json::array()) << false
                                     << "The server's answer has the wrong shape: the catalogue should be an "
                                        "object, but is a list.";
        QTest::addRow("nothing")
            << FakeReply::empty(200) << false
            << "The server's answer has the wrong shape: the catalogue should be an object, "
               "but is nothing.";
        // The 0.3 seconds in the text come from the 300ms that fallback() gives its fixture, so
        // the two must be changed together.
        QTest::addRow("time-out") << FakeReply::silence() << false
                                  << "The server did not answer within 0.3 seconds.";
    }

    // The generic lists have valid replies in every row. If a failure wrongly fell back, the load
    // would therefore succeed and the test would notice, instead of meeting a second error that
    // could hide it.
    void fallback()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, notAllowed);
        QFETCH(QString, error);
        ApiFixture f(300ms);
        HaldorRepository repo(*f.client);
        if (notAllowed) {
            // Only POST gets a handler on this branch, so the GET of the catalogue is the method
            // that is answered with 405.
            f.server.on("POST", catalogPath, FakeReply::envelope(nullptr));
            f.server.methodNotAllowed(catalogPath);
        } else {
            f.server.on("GET", catalogPath, reply);
        }
        f.server.on("GET", departmentsPath,
                    FakeReply::envelope({{"items", Json::array({{{"id", 1}, {"name", "A"}}})}}));
        // The item has no department name and the reply no total. One page is therefore enough,
        // and the product goes to the first department, which gives the category id "1" checked
        // below.
        f.server.on("GET", itemsPath,
                    FakeReply::envelope({{"items", Json::array({{{"id", 7}, {"price", 2}}})}}));

        const auto outcome = await(repo.loadCatalog());
        if (error.isEmpty()) {
            QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
            // Three requests are the contract call, the departments and one page of items.
            QCOMPARE(f.server.requests().size(), 3);
            QCOMPARE(outcome.value->categories.size(), 1);
            QCOMPARE(outcome.value->products.size(), 1);
            QCOMPARE(outcome.value->products[0].categoryId, QStringLiteral("1"));
        } else {
            QCOMPARE(outcome.errorText(), error);
            QCOMPARE(f.server.requests().size(), 1); // nothing else tried
        }
    }

    void genericFailureIsPassedOn_data()
    {
        QTest::addColumn<bool>("departmentsFail");
        QTest::addRow("departments") << true;
        QTest::addRow("items") << false;
    }

    // The generic lists are the last resort, so a 404 there is reported and not taken as a reason
    // to try something else.
    void genericFailureIsPassedOn()
    {
        QFETCH(bool, departmentsFail);
        ApiFixture f;
        HaldorRepository repo(*f.client);
        f.server.on("GET", catalogPath, FakeReply::html(405));
        f.server.on("GET", departmentsPath,
                    departmentsFail ? FakeReply::html(404) : FakeReply::envelope({{"items", Json::array()}}));
        // Items answer 404 in both rows. When the departments already fail, this reply is never
        // asked for, which is why 2 requests are expected there and 3 otherwise.
        f.server.on("GET", itemsPath, FakeReply::html(404));
        const auto outcome = await(repo.loadCatalog());
        QCOMPARE(outcome.errorText(), QStringLiteral("Endpoint not found on the server."));
        QCOMPARE(f.server.requests().size(), departmentsFail ? 2 : 3);
    }

    // Builds the catalogue from the two generic lists. Departments become categories and items
    // become products, joined by the department's name.
    void genericCatalogue()
    {
        ApiFixture f;
        HaldorRepository repo(*f.client);
        f.server.on("GET", catalogPath, FakeReply::html(404));
        f.server.on("GET", departmentsPath, FakeReply::envelope(fixture("backoffice_departments.json")));
        f.server.on("GET", itemsPath, FakeReply::plain(fixture("backoffice_items_page.json")));

        const auto outcome = await(repo.loadCatalog());
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        const Catalog &catalog = *outcome.value;

        // Sorted by order; the inactive department left out.
        QStringList categoryIds;
        // The id is put in front of the name because two departments are both called "Drinks" and
        // only the id tells them apart.
        for (const Category &category : catalog.categories)
            categoryIds.append(category.id + QLatin1Char(':') + category.name);
        QCOMPARE(categoryIds, QStringList({QStringLiteral("1:Pizzas"), QStringLiteral("2:Sides"),
                                           QStringLiteral("3:Drinks"), QStringLiteral("4:Drinks")}));

        QStringList products;
        // Joins id, name and category into one text per product, so that a single comparison
        // covers order, content and products that should not be there.
        for (const Product &product : catalog.products)
            products.append(product.id + QLatin1Char('|') + product.name + QLatin1Char('|') +
                            product.categoryId);
        // Five products come from six received items. An item with an empty name is still kept,
        // and "the first" department means the first after sorting, here id 1.
        QCOMPARE(products, QStringList({
                               QStringLiteral("501|Margherita 12\"|1"),
                               QStringLiteral("502|GB|2"),            // no description: lookup code
                               QStringLiteral("503|Cola|4"),          // unwrapped; later "Drinks" wins
                               QStringLiteral("505||1"),              // unknown department: the first
                               QStringLiteral("506|No department|1"), // no department name
                           }));

        const Product &margherita = catalog.products[0];
        QCOMPARE(margherita.price, 10.9);
        QCOMPARE(margherita.servicePrices.size(), 1); // the null delivery price is skipped
        QCOMPARE(margherita.servicePrices.value(ServiceType::dineIn), 11.5);
        QVERIFY(margherita.sizes.isEmpty());
        QVERIFY(margherita.groups.isEmpty());
        const Product &bread = catalog.products[1];
        QCOMPARE(bread.price, 4.2);
        QCOMPARE(bread.servicePrices.value(ServiceType::delivery), 4.7);
        QCOMPARE(bread.servicePrices.value(ServiceType::collection), 4.0);
        QCOMPARE(bread.servicePrices.value(ServiceType::takeaway), 4.1);
        QVERIFY(!bread.servicePrices.contains(ServiceType::dineIn));

        // Paging compares the total with the items received, not with the products kept. Counting
        // the 5 products against a total of 6 would ask for a page that is not needed.
        QCOMPARE(f.server.requestsTo(itemsPath).size(), 1); // 6 of 6 received
    }

    // A departments reply that is a list instead of an object counts as no departments and is not
    // an error. Since every product needs a category, a single one with the id "all" is made up.
    void genericCatalogueWithoutDepartments()
    {
        ApiFixture f;
        HaldorRepository repo(*f.client);
        f.server.on("GET", catalogPath, FakeReply::html(404));
        f.server.on("GET", departmentsPath, FakeReply::envelope(Json::array())); // no "items" at all
        f.server.on("GET", itemsPath, FakeReply::envelope(fixture("backoffice_items_page.json")));

        const auto outcome = await(repo.loadCatalog());
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(outcome.value->categories.size(), 1);
        QCOMPARE(outcome.value->categories[0].id, QStringLiteral("all"));
        QCOMPARE(outcome.value->categories[0].name, QStringLiteral("All items"));
        QCOMPARE(outcome.value->categories[0].order, 0);
        QCOMPARE(outcome.value->products.size(), 5);
        // Department names on the items make no difference here, because there is no department to
        // match them with.
        for (const Product &product : outcome.value->products)
            QCOMPARE(product.categoryId, QStringLiteral("all"));

        // Nothing at all gives the empty catalogue, without the added category.
        f.server.on("GET", itemsPath, FakeReply::envelope({{"items", Json::array()}}));
        // The items reply was replaced just above, and the same repository is loaded again. The
        // result must be empty, so nothing from the first load may be kept or reused.
        const auto empty = await(repo.loadCatalog());
        QVERIFY2(empty.ok(), qPrintable(empty.errorText()));
        QVERIFY(empty.value->isEmpty());
    }

    // Items are read in pages of 500 until the reported total is reached, a page comes back empty,
    // or 5000 items have been received. The skips column lists the SkipCount of every expected
    // request in order.
    void paging_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("reportedTotal"); // -1: no "totalCount"
        QTest::addColumn<int>("inactiveEvery");
        QTest::addColumn<QList<int>>("skips");
        QTest::addColumn<int>("products");

        // The third page brings the last 200 items, which makes 1200 of 1200, so no fourth request
        // follows.
        QTest::addRow("1200 in three pages") << 1200 << 1200 << 0 << QList<int>{0, 500, 1000} << 1200;
        // Ten pages of 500 reach the limit of 5000, and the other 15000 items are left out without
        // an error.
        QTest::addRow("20000 claimed: stops at 5000")
            << 20000 << 20000 << 0 << QList<int>{0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500}
            << 5000;
        // Without a total nothing says that more items exist, so loading ends after the first 500
        // although 1200 are available.
        QTest::addRow("no total: one page") << 1200 << -1 << 0 << QList<int>{0} << 500;
        // The skip grows by the number of items received, not by the page size: 500, then 500 +
        // 200 = 700. The empty page at 700 ends the loop; without that check, a total that is too
        // high would keep it asking.
        QTest::addRow("empty page stops") << 700 << 5000 << 0 << QList<int>{0, 500, 700} << 700;
        QTest::addRow("exactly one page") << 500 << 500 << 0 << QList<int>{0} << 500;
        // Every tenth item is inactive, so the first page yields 450 products, yet the next skip
        // must be 500. Skipping by products kept would fetch 50 items twice.
        QTest::addRow("inactive items count for skipping") << 1000 << 1000 << 10 << QList<int>{0, 500} << 900;
    }

    // Checks the exact sequence of page requests and the number of products that come out of them.
    void paging()
    {
        QFETCH(int, available);
        QFETCH(int, reportedTotal);
        QFETCH(int, inactiveEvery);
        QFETCH(QList<int>, skips);
        QFETCH(int, products);
        ApiFixture f(5000ms);
        HaldorRepository repo(*f.client);
        f.server.on("GET", catalogPath, FakeReply::html(404));
        f.server.on("GET", departmentsPath,
                    FakeReply::envelope({{"items", Json::array({{{"id", 1}, {"name", "Pizzas"}}})}}));
        // An int column cannot hold "no value", so -1 stands for it and is turned into nullopt
        // here, which makes the server leave the total out.
        f.server.on("GET", itemsPath,
                    itemServer(available,
                               reportedTotal < 0 ? std::nullopt : std::optional<int>(reportedTotal),
                               inactiveEvery));

        const auto outcome = await(repo.loadCatalog());
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QStringList expected;
        for (const int skip : skips)
            expected.append(
                QStringLiteral("GET /%1?MaxResultCount=500&SkipCount=%2").arg(itemsPath).arg(skip));
        QStringList itemLines;
        for (const RecordedRequest &request : f.server.requestsTo(itemsPath))
            itemLines.append(request.line());
        // Comparing full lists also catches pages that are repeated, out of order or asked for
        // once too often.
        QCOMPARE(itemLines, expected);
        QCOMPARE(outcome.value->products.size(), products);
        // The last product shows that items from later pages are matched to their department as
        // well. Calling last() needs a list that is not empty, which the size check above ensures.
        QCOMPARE(outcome.value->products.last().categoryId, QStringLiteral("1"));
    }

    // A value of the wrong JSON type must fail the load with a message naming the key. The
    // contract column chooses whether the reply is served as the catalogue or as the departments
    // list.
    void wrongShapes_data()
    {
        QTest::addColumn<bool>("contract");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("problem");

        // Makes a catalogue with one product that is valid except for the given key, so the error
        // can only come from that key.
        const auto product = [](const char *key, const Json &value) {
            Json p = {{"id", "p"}, {"name", "P"}, {"categoryId", "c"}, {"price", 1}};
            p[key] = value;
            // Json::array() states that a list is meant; a plain brace list made up of key and
            // value pairs would turn into an object.
            return FakeReply::envelope({{"products", Json::array({p})}});
        };
        // Does the same one level down, for an addon group. The product around it has only an id,
        // which is enough, because its other missing keys are no error.
        const auto group = [](const char *key, const Json &value) {
            Json g = {{"id", "g"}, {"name", "G"}};
            g[key] = value;
            return FakeReply::envelope(
                {{"products", Json::array({{{"id", "p"}, {"addonGroups", Json::array({g})}}})}});
        };
        QTest::addRow("categories not a list")
            << true << FakeReply::envelope({{"categories", Json::object()}})
            << "\"categories\" should be a list";
        QTest::addRow("category not an object")
            << true << FakeReply::envelope({{"categories", Json::array({"pizza"})}})
            << "each of \"categories\" should be an object";
        // An order must be a JSON number; unlike a price, it is not read from text.
        QTest::addRow("category order as text")
            << true << FakeReply::envelope({{"categories", Json::array({{{"id", "a"}, {"order", "1"}}})}})
            << "\"order\" should be a number";
        QTest::addRow("products not a list")
            << true << FakeReply::envelope({{"products", "all"}}) << "\"products\" should be a list";
        QTest::addRow("product not an object")
            << true << FakeReply::envelope({{"products", Json::array({5})}})
            << "each of \"products\" should be an object";
        // The menus are checked for their shape too, although no test here reads a value from
        // them.
        QTest::addRow("menus not a list")
            << true << FakeReply::envelope({{"menus", "Main Menu"}}) << "\"menus\" should be a list";
        QTest::addRow("sizes not a list")
            << true << product("sizes", Json::object()) << "\"sizes\" should be a list";
        QTest::addRow("size not an object")
            << true << product("sizes", Json::array({"m"})) << "each of \"sizes\" should be an object";
        QTest::addRow("service prices as a list")
            << true << product("servicePrices", Json::array()) << "\"servicePrices\" should be an object";
        QTest::addRow("allergens as text")
            << true << product("allergens", "milk") << "\"allergens\" should be a list";
        QTest::addRow("group not an object") << true << product("addonGroups", Json::array({1}))
                                             << "each of \"addonGroups\" should be an object";
        QTest::addRow("max select as text")
            << true << group("maxSelect", "3") << "\"maxSelect\" should be a number";
        // A truth value is refused and not taken as 1.
        QTest::addRow("free count as truth")
            << true << group("freeCount", true) << "\"freeCount\" should be a number";
        QTest::addRow("addons not a list") << true << group("addons", "x") << "\"addons\" should be a list";
        // The inner empty list plays the part of the wrong addon.
        QTest::addRow("addon not an object") << true << group("addons", Json::array({Json::array()}))
                                             << "each of \"addons\" should be an object";
        QTest::addRow("defaults not a list")
            << true << group("defaults", "classic") << "\"defaults\" should be a list";
        QTest::addRow("prices by size as a list")
            << true << group("addons", Json::array({{{"id", "a"}, {"pricesBySize", Json::array({1})}}}))
            << "\"pricesBySize\" should be an object";

        // A missing "items" key means no departments, but one that is present with another type is
        // an error.
        QTest::addRow("departments items not a list")
            << false << FakeReply::envelope({{"items", 3}}) << "\"items\" should be a list";
        QTest::addRow("department not an object")
            << false << FakeReply::envelope({{"items", Json::array({"x"})}})
            << "each of \"items\" should be an object";
    }

    // The items path serves a valid empty page in each row. If a wrong shape were overlooked, the
    // load could then finish without an error and the check for ApiTypeError would fail.
    void wrongShapes()
    {
        QFETCH(bool, contract);
        QFETCH(FakeReply, reply);
        QFETCH(QString, problem);
        ApiFixture f;
        HaldorRepository repo(*f.client);
        if (contract) {
            f.server.on("GET", catalogPath, reply);
        } else {
            f.server.on("GET", catalogPath, FakeReply::html(404));
            f.server.on("GET", departmentsPath, reply);
        }
        f.server.on("GET", itemsPath, FakeReply::envelope({{"items", Json::array()}}));

        const auto outcome = await(repo.loadCatalog());
        const auto e = errorAs<ApiTypeError>(outcome);
        // Checks the type of the error before its message is used; if it is another kind, the test
        // prints the error that did occur.
        QVERIFY2(e, qPrintable(outcome.errorText()));
        // Looks for a part of the message only, since the text around it names the wrong shape in
        // general and may say what was found instead.
        QVERIFY2(e->message().contains(problem), qPrintable(e->message()));
    }

    // Covers errors inside a page of items, which are reached only after the contract call has
    // answered 404 and the departments were read without trouble.
    void wrongItemPages_data()
    {
        QTest::addColumn<FakeReply>("page");
        QTest::addColumn<QString>("problem");
        QTest::addRow("item not an object")
            << FakeReply::envelope({{"items", Json::array({Json::array({1})})}})
            << "each of \"items\" should be an object";
        // The one item in the page is valid, so the total given as text is the only thing that can
        // fail. It is not converted, even though it looks like a number.
        QTest::addRow("total count as text")
            << FakeReply::envelope({{"items", Json::array({{{"id", 1}}})}, {"totalCount", "9"}})
            << "\"totalCount\" should be a number";
    }

    void wrongItemPages()
    {
        QFETCH(FakeReply, page);
        QFETCH(QString, problem);
        ApiFixture f;
        HaldorRepository repo(*f.client);
        f.server.on("GET", catalogPath, FakeReply::html(404));
        f.server.on("GET", departmentsPath, FakeReply::envelope({{"items", Json::array()}}));
        f.server.on("GET", itemsPath, page);
        const auto outcome = await(repo.loadCatalog());
        const auto e = errorAs<ApiTypeError>(outcome);
        QVERIFY2(e, qPrintable(outcome.errorText()));
        QVERIFY2(e->message().contains(problem), qPrintable(e->message()));
    }

    // Values are kept as JSON text so that the number 12.5, the text "12.50", null and a missing
    // key remain different cases.
    void numberReading_data()
    {
        QTest::addColumn<QByteArray>("value"); // JSON text; empty: key missing
        QTest::addColumn<double>("expected");
        QTest::addRow("number") << QByteArray("12.5") << 12.5;
        QTest::addRow("integer") << QByteArray("12") << 12.0;
        QTest::addRow("text") << QByteArray("\"12.50\"") << 12.5;
        // Blanks around the number are ignored, so " 7.90 " reads as 7.9.
        QTest::addRow("text with blanks") << QByteArray("\" 7.90 \"") << 7.9;
        QTest::addRow("text with exponent") << QByteArray("\"1e2\"") << 100.0;
        QTest::addRow("empty text") << QByteArray("\"\"") << 0.0;
        QTest::addRow("not a number") << QByteArray("\"abc\"") << 0.0;
        QTest::addRow("true") << QByteArray("true") << 0.0;
        QTest::addRow("null") << QByteArray("null") << 0.0;
        QTest::addRow("missing") << QByteArray() << 0.0;
        QTest::addRow("object") << QByteArray("{\"v\":1}") << 0.0;
        // Texts that name infinity or "not a number" give 0, so that no such value gets into a
        // price and from there into sums.
        QTest::addRow("infinity as text") << QByteArray("\"Infinity\"") << 0.0;
        QTest::addRow("nan as text") << QByteArray("\"NaN\"") << 0.0;
    }

    void numberReading()
    {
        QFETCH(QByteArray, value);
        QFETCH(double, expected);
        Json object = Json::object();
        // An empty value leaves the key out altogether. It also must not be parsed, because empty
        // input is not valid JSON.
        if (!value.isEmpty())
            object["price"] = Json::parse(value.toStdString());
        // QCOMPARE allows doubles a tiny relative difference, but against an expected 0.0 that
        // allowance is zero, so those rows need an exact 0.
        QCOMPARE(JsonRead::number(object, "price"), expected);
    }

    // The two expected columns differ only for null and for a missing key: there the default is
    // used if one is given, and the word "null" otherwise. The value false is real content and
    // does not trigger the default.
    void textReading_data()
    {
        QTest::addColumn<QByteArray>("value"); // empty: key missing
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("withDefault");
        QTest::addRow("text") << QByteArray("\"Ada\"") << "Ada"
                              << "Ada";
        QTest::addRow("integer") << QByteArray("1043") << "1043"
                                 << "1043";
        // This is 2^53 + 1, the first whole number a double cannot hold. Reading it by way of a
        // double would give 9007199254740992, so long ids must be turned into text as integers.
        QTest::addRow("64-bit integer") << QByteArray("9007199254740993") << "9007199254740993"
                                        << "9007199254740993";
        QTest::addRow("fraction") << QByteArray("7.9") << "7.9"
                                  << "7.9";
        // The fraction is kept, so 12.0 reads as "12.0" and not as the "12" that an integer would
        // give.
        QTest::addRow("whole double") << QByteArray("12.0") << "12.0"
                                      << "12.0";
        QTest::addRow("true") << QByteArray("true") << "true"
                              << "true";
        QTest::addRow("false") << QByteArray("false") << "false"
                               << "false";
        QTest::addRow("null") << QByteArray("null") << "null"
                              << "default";
        QTest::addRow("missing") << QByteArray() << "null"
                                 << "default";
    }

    // Reads the same object twice, without and with a default, so each row covers both forms of
    // the call.
    void textReading()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, plain);
        QFETCH(QString, withDefault);
        Json object = Json::object();
        if (!value.isEmpty())
            object["v"] = Json::parse(value.toStdString());
        QCOMPARE(JsonRead::text(object, "v"), plain);
        QCOMPARE(JsonRead::text(object, "v", QStringLiteral("default")), withDefault);
    }
};

// Provides a main() with a QCoreApplication, which gives Qt's networking and timers an event loop
// without needing a display. The generated .moc file has to be included below because the Q_OBJECT
// class is defined in this .cpp file and not in a header.
QTEST_GUILESS_MAIN(TestHaldorRepositoryCatalog)
#include "tst_haldor_repository_catalog.moc"
