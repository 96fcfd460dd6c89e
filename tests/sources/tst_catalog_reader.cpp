/*
 * Checks that two ways of turning a server answer into a catalogue agree: the fast CatalogReader
 * and the general path through ApiClient::handle() and HaldorRepository::catalogFromContract().
 * Answers are put together as raw bytes, so malformed JSON reaches the readers unaltered, and
 * describe() flattens each reading into text for comparison. Where the fast reader gives up it
 * returns no value, and the repository's own reading must still match the general one. Further
 * tests cover menus mapped in parts, the sharing of repeated lists, and reads that end with
 * ReadSuperseded.
 */
#include "api/api_fixture.h"
#include "data/catalog_reader.h"
#include "data/haldor_repository.h"

#include <QTest>
#include <atomic>
#include <cmath>

using namespace testsupport;

namespace {

const QString catalogPath = QStringLiteral("api/services/app/Olvento/GetCatalog");
const QString ordersPath = QStringLiteral("api/services/app/Olvento/GetOrders");
const QByteArray jsonType = "application/json; charset=utf-8";

// The sign comes from the sign bit and the digits from the absolute value, so -0.0 gives "-0" and
// differs from "0", although the two compare equal as doubles. Seventeen significant digits keep
// any two different doubles apart; 0.1 comes out as 0.10000000000000001.
QString numberText(double value)
{
    return (std::signbit(value) ? QStringLiteral("-") : QString()) + QString::number(std::fabs(value), 'g', 17);
}

// Every field of a catalogue in one text, so two readings compare field by field with a readable
// difference.
QString describe(const Catalog &catalog)
{
    // Lists are walked in their stored order, so the same records in another order count as a
    // difference.
    QStringList out;
    for (const Category &c : catalog.categories)
        out << QStringLiteral("category %1|%2|%3").arg(c.id, c.name).arg(c.order);
    for (const Product &p : catalog.products) {
        out << QStringLiteral("product %1|%2|%3|%4").arg(p.id, p.name, p.categoryId, numberText(p.price));
        for (auto it = p.servicePrices.cbegin(); it != p.servicePrices.cend(); ++it)
            out << QStringLiteral("  service %1 %2").arg(int(it.key())).arg(numberText(it.value()));
        for (const ProductSize &s : p.sizes)
            out << QStringLiteral("  size %1|%2|%3").arg(s.id, s.name, numberText(s.price));
        for (const AddonGroup &g : p.groups) {
            // The two-string arg() fills %1 and %2 together, and each later arg() fills the lowest
            // marker left, so the calls must follow the order of the markers. An absent limit is
            // written as "none" to keep it apart from a limit of 0.
            out << QStringLiteral("  group %1|%2|%3|%4|%5|%6|%7|%8")
                       .arg(g.id, g.name)
                       .arg(int(g.mode))
                       .arg(g.required)
                       .arg(g.maxSelect ? QString::number(*g.maxSelect) : QStringLiteral("none"))
                       .arg(g.freeCount)
                       .arg(g.maxChanges ? QString::number(*g.maxChanges) : QStringLiteral("none"))
                       .arg(g.defaults.join(QLatin1Char(',')));
            for (const Addon &a : g.addons) {
                out << QStringLiteral("    addon %1|%2|%3|%4").arg(a.id, a.name, numberText(a.price)).arg(int(a.kind));
                for (auto it = a.pricesBySize.cbegin(); it != a.pricesBySize.cend(); ++it)
                    out << QStringLiteral("      by size %1 %2").arg(it.key(), numberText(it.value()));
            }
        }
    }
    return out.join(QLatin1Char('\n'));
}

// What the general reader makes of an answer: the catalogue's description or the error's text.
QString generalReading(const ApiAnswer &answer)
{
    try {
        // Unwrapping and mapping both stand inside the try, so an error from either step becomes
        // text that can be compared like a catalogue.
        return describe(HaldorRepository::catalogFromContract(ApiClient::handle(answer)));
    } catch (const std::exception &e) {
        return QStringLiteral("error: ") + QString::fromUtf8(e.what());
    }
}

// Each call has a gate of its own, asked once, so readings of different rows cannot supersede one
// another. Errors get the same prefix as in generalReading(), which lets failures be compared as
// well as catalogues.
QString repositoryReading(const ApiAnswer &answer)
{
    ReadGate gate;
    try {
        return describe(HaldorRepository::readContractCatalogue(answer, gate.next()));
    } catch (const std::exception &e) {
        return QStringLiteral("error: ") + QString::fromUtf8(e.what());
    }
}

QByteArray fixtureText()
{
    return readTestData(QStringLiteral("backoffice_contract_catalog.json"));
}

// The result is pasted in as it stands and is not parsed, so callers can pass broken JSON,
// repeated keys or bytes that are not UTF-8 and have them arrive unchanged.
QByteArray envelope(const QByteArray &result)
{
    return "{\"result\":" + result + ",\"targetUrl\":null,\"success\":true,\"error\":null,\"__abp\":true}";
}

// Takes the inside of the product object without its braces. Written as text because a JSON object
// built in memory could not carry repeated keys, escaped key names or numbers such as 01.
QByteArray oneProduct(const QByteArray &fields)
{
    return envelope("{\"products\":[{" + fields + "}]}");
}

// The surrounding product always has the id "p"; the argument is the inside of its single group.
QByteArray oneGroup(const QByteArray &fields)
{
    return oneProduct("\"id\":\"p\",\"addonGroups\":[{" + fields + "}]");
}

// A menu large enough to be mapped in parts: a few kinds of groups and sizes repeated, some
// products with their own, prices as numbers and as text. `broken` (when not negative) is the
// index of a product whose add-on is not an object.
QByteArray largeMenu(int products, int broken = -1)
{
    // Picked by i % 3, so the same bytes recur throughout the menu; the third kind is null in
    // place of a list.
    const QByteArray groupKinds[] = {
        "[{\"id\":\"g1\",\"name\":\"Dips\",\"mode\":\"multiple\",\"maxSelect\":2,\"addons\":[{\"id\":\"a\","
        "\"name\":\"Garlic\",\"price\":0.5},{\"id\":\"b\",\"name\":\"Chilli\",\"price\":\"0.75\"}]}]",
        "[{\"id\":\"g2\",\"name\":\"Crust\",\"mode\":\"single\",\"required\":true,\"defaults\":[\"c\"],"
        "\"addons\":[{\"id\":\"c\",\"name\":\"Classic\",\"pricesBySize\":{\"s\":0,\"l\":1.5}}]}]",
        "null",
    };
    const QByteArray sizeKinds[] = {"[{\"id\":\"s\",\"name\":\"Small\",\"price\":8},{\"id\":\"l\",\"name\":\"Large\","
                                    "\"price\":\"12.5\"}]",
                                    "[]"};
    QByteArray list;
    for (int i = 0; i < products; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The later choices override the earlier ones: the repeated kind, then a group of its own
        // for every seventh product, then the broken one. Product 7 gets group "own7" with add-on
        // "x7" at price 7 % 5 = 2. The default of -1 equals no index, so nothing is broken.
        QByteArray groups = groupKinds[i % 3];
        if (i % 7 == 0) // a group of its own
            groups = "[{\"id\":\"own" + n + "\",\"name\":\"Extra " + n + "\",\"addons\":[{\"id\":\"x" + n +
                     "\",\"name\":\"Topping " + n + "\",\"price\":" + QByteArray::number(i % 5) + "}]}]";
        if (i == broken)
            groups = "[{\"id\":\"g\",\"addons\":[[]]}]";
        if (i > 0)
            list += ',';
        // Odd products have a number as id and even ones a text, and every third price is the text
        // "9.5". Product 7 has id 7, category "c7", price 7.25 and an empty size list. Only
        // category c1 is listed, so most products name a category that the answer does not define,
        // and they must be kept all the same.
        list += "{\"id\":" + (i % 2 ? n : "\"p" + n + "\"") + ",\"name\":\"Product " + n + "\",\"categoryId\":\"c" +
                QByteArray::number(i % 12) + "\",\"price\":" + (i % 3 ? QByteArray::number(i % 20) + ".25" : "\"9.5\"") +
                ",\"sizes\":" + sizeKinds[i % 2] + ",\"addonGroups\":" + groups + "}";
    }
    return envelope("{\"categories\":[{\"id\":\"c1\",\"name\":\"Pizza\"}],\"products\":[" + list + "]}");
}

} // namespace

// Qt Test runs each private slot as a test and calls a slot ending in _data first to fill the rows
// for the slot of the same name. The class has no members, so the tests share no state.
class TestCatalogReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The fast reader must give exactly what the general reader gives, for every tolerant rule;
    // where it cannot, it must give up rather than guess, and the repository's reading (fast, or
    // general after giving up) must still equal the general one, errors included.
    void sameAsGeneralReader_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fast"); // the fast reader takes it

        QTest::addRow("fixture in envelope") << 200 << jsonType << envelope(fixtureText()) << true;
        QTest::addRow("fixture without envelope") << 200 << jsonType << fixtureText() << true;
        QTest::addRow("fixture under result only")
            << 200 << QByteArray("application/json") << "{\"result\":" + fixtureText() + "}" << true;
        QTest::addRow("envelope with result first and __abp last")
            << 200 << jsonType << "{\"result\":" + fixtureText() + ",\"success\":true,\"__abp\":1}" << true;
        // The expected texts and numbers are not written down; the row only demands that both
        // readers agree. 9007199254740993 is 2^53 + 1, which a double cannot hold, and
        // 18446744073709551615 is the largest unsigned 64-bit integer, so a detour through double
        // or signed integers would show in the ids.
        QTest::addRow("numbers as text and odd forms")
            << 200 << jsonType
            << oneProduct("\"id\":1001,\"name\":12.0,\"categoryId\":1e2,\"price\":\" 7.90 \","
                          "\"sizes\":[{\"id\":-12,\"name\":true,\"price\":-0.5},{\"id\":9007199254740993,"
                          "\"name\":null,\"price\":\"abc\"},{\"id\":18446744073709551615,\"price\":{}},"
                          "{\"id\":0.1,\"price\":[]}]")
            << true;
        // Left to the general reader: a negative zero, and lists or objects read as text.
        QTest::addRow("negative zero")
            << 200 << jsonType << oneProduct("\"id\":\"p\",\"price\":-0,\"sizes\":[{\"id\":-0.0}]") << false;
        QTest::addRow("list as an id")
            << 200 << jsonType << oneProduct("\"id\":[1, {\"b\":2,\"a\":1,\"a\":3}]") << false;
        // Null is tried both after a number (collection) and before one (takeaway), and "dinein"
        // differs from "dineIn" only in the case of a letter.
        QTest::addRow("service prices: exact keys, nulls, last key wins")
            << 200 << jsonType
            << oneProduct("\"id\":\"p\",\"servicePrices\":{\"delivery\":5,\"dineIn\":3,\"dinein\":\"4.5\","
                          "\"collection\":1,\"collection\":null,\"takeaway\":null,\"takeaway\":2}")
            << true;
        QTest::addRow("duplicate keys: the last counts")
            << 200 << jsonType
            << oneProduct("\"id\":\"a\",\"id\":\"b\",\"price\":1,\"price\":\"2\",\"sizes\":[{}],\"sizes\":null")
            << true;
        // The keys are "id" and "price" with one letter escaped, so they match only once the
        // escapes are resolved. The name starts with a surrogate pair that stands for one
        // character outside the 16-bit range.
        QTest::addRow("escaped keys and texts")
            << 200 << jsonType
            << oneProduct("\"\\u0069d\":\"\\u00e9\\n\\\"x\\\"\",\"name\":\"\\ud83c\\udf55 Pizza\",\"pri\\u0063e\":3")
            << true;
        // 1e30 is a floating-point number and is taken here, while the 30-digit integer in the
        // last row makes the fast reader give up.
        QTest::addRow("group fields")
            << 200 << jsonType
            << oneGroup("\"id\":7,\"mode\":\"Single\",\"required\":1,\"maxSelect\":-2.9,\"freeCount\":1e30,"
                        "\"maxChanges\":18446744073709551615,\"defaults\":[\"a\",1,\"a\",null],"
                        "\"addons\":[{\"id\":\"a\",\"kind\":\"meat\",\"pricesBySize\":{\"s\":null,\"m\":\"1.5\","
                        "\"s\":2}},{\"kind\":\"Meat\"},{\"kind\":3,\"price\":true}],\"extra\":{\"x\":[1,2]}")
            << true;
        // 9e18 still fits a signed 64-bit integer, whose limit is about 9.22e18, but is far beyond
        // 32 bits.
        QTest::addRow("categories: order cut, clamped, missing")
            << 200 << jsonType
            << envelope("{\"categories\":[{\"id\":\"a\",\"order\":1.9},{\"id\":\"b\",\"order\":-7.5},"
                        "{\"id\":\"c\",\"order\":9e18},{\"name\":\"n\",\"order\":null},{}],\"menus\":null}")
            << true;
        QTest::addRow("empty and absent lists")
            << 200 << jsonType << envelope("{\"categories\":null,\"products\":[],\"menus\":[1,{}]}") << true;

        // Given up by the fast reader: the general reader decides.
        QTest::addRow("malformed atom in an unused field")
            << 200 << jsonType << oneProduct("\"id\":\"p\",\"description\":tru") << false;
        QTest::addRow("bad number in an unused field")
            << 200 << jsonType << oneProduct("\"id\":\"p\",\"x\":01") << false;
        QTest::addRow("trailing text") << 200 << jsonType << envelope("{}") + " x" << false;
        // The cut falls inside the envelope's tail, just after the letters of the "error" key, so
        // the products themselves are complete. Stopping once they had been read would wrongly
        // accept the answer.
        QTest::addRow("truncated") << 200 << jsonType << envelope(fixtureText()).chopped(20) << false;
        // The C++ escape puts a real tab byte into the text, which JSON allows only in escaped
        // form.
        QTest::addRow("control character in a text")
            << 200 << jsonType << oneProduct("\"id\":\"a\tb\"") << false;
        QTest::addRow("byte order mark") << 200 << jsonType << "\xEF\xBB\xBF" + envelope("{}") << false;
        // 0xC3 opens a two-byte sequence, but 0x28 is a plain "(" and cannot continue it.
        QTest::addRow("invalid UTF-8") << 200 << jsonType << oneProduct("\"id\":\"\xC3\x28\"") << false;
        QTest::addRow("Latin-1 text") << 200 << QByteArray("text/plain") << oneProduct("\"name\":\"caf\xE9\"")
                                      << false;
        QTest::addRow("other charset") << 200 << QByteArray("application/json; charset=iso-8859-1")
                                       << oneProduct("\"name\":\"caf\xE9\"") << false;
        QTest::addRow("server error") << 500 << jsonType << envelope(fixtureText()) << false;
        QTest::addRow("unsuccessful envelope")
            << 200 << jsonType << QByteArray("{\"result\":{},\"success\":false,\"__abp\":true}") << false;
        QTest::addRow("envelope without result") << 200 << jsonType << QByteArray("{\"success\":true,\"__abp\":true}") << false;
        QTest::addRow("list answer") << 200 << jsonType << QByteArray("[]") << false;
        QTest::addRow("empty body") << 200 << jsonType << QByteArray() << false;
        QTest::addRow("wrong shape: products") << 200 << jsonType << envelope("{\"products\":{}}") << false;
        // Prices may come as text, as the rows above show, but this limit may not.
        QTest::addRow("wrong shape: max select as text") << 200 << jsonType << oneGroup("\"maxSelect\":\"3\"")
                                                         << false;
        QTest::addRow("wrong shape: addon not an object") << 200 << jsonType << oneGroup("\"addons\":[[]]")
                                                          << false;
        QTest::addRow("integer beyond 64 bits") << 200 << jsonType
                                                << oneGroup("\"freeCount\":123456789012345678901234567890")
                                                << false;
    }

    void sameAsGeneralReader()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, fast);
        const ApiAnswer answer{status, contentType, body};

        const std::optional<Catalog> quick = CatalogReader::readContract(answer);
        // Without this comparison a fast reader that gave up on every answer would go unnoticed,
        // because the repository's reading falls back to the general one and the texts would still
        // agree.
        QCOMPARE(quick.has_value(), fast);
        const QString general = generalReading(answer);
        if (quick)
            QCOMPARE(describe(*quick), general);
        QCOMPARE(repositoryReading(answer), general);
    }

    // A large list is mapped in parts; the records come out as one list in the answer's order,
    // equal to the general reader's, and a fault in any part makes the whole read give up.
    void largeListsAreReadAsOne_data()
    {
        QTest::addColumn<int>("broken");
        QTest::addColumn<bool>("fast");
        QTest::addRow("well-formed") << -1 << true;
        // Products 10 and 4990 of 5000 lie close to either end, so the fault turns up in different
        // parts of the list.
        QTest::addRow("fault in the first part") << 10 << false;
        QTest::addRow("fault in the last part") << 4990 << false;
    }

    void largeListsAreReadAsOne()
    {
        QFETCH(int, broken);
        QFETCH(bool, fast);
        const ApiAnswer answer{200, jsonType, largeMenu(5000, broken)};
        const std::optional<Catalog> quick = CatalogReader::readContract(answer);
        QCOMPARE(quick.has_value(), fast);
        const QString general = generalReading(answer);
        if (quick) {
            QCOMPARE(quick->products.size(), 5000);
            QCOMPARE(describe(*quick), general);
        }
        QCOMPARE(repositoryReading(answer), general);
    }

    // A read superseded while its parts are being mapped ends as superseded, not as a fault.
    void supersededWhileMappingInParts()
    {
        const ApiAnswer answer{200, jsonType, largeMenu(5000)};
        // Atomic because the check may be called from several threads while the parts are mapped.
        std::atomic<int> checks = 0;
        bool superseded = false;
        try {
            CatalogReader::readContract(answer, [&checks] {
                // Throws on the fifth call alone, so that one exception has to end the whole read
                // even if other parts go on checking without one. A read that made fewer than five
                // checks would fail the test.
                if (++checks == 5)
                    throw ReadSuperseded();
            });
        } catch (const ReadSuperseded &) {
            superseded = true;
        }
        QVERIFY(superseded);
    }

    // Products whose groups and sizes are written alike share one copy of them; others do not.
    void repeatedGroupsAreShared()
    {
        const QByteArray groups = "[{\"id\":\"g\",\"name\":\"Dips\",\"addons\":[{\"id\":\"a\",\"name\":\"Garlic\"}]}]";
        const QByteArray sizes = "[{\"id\":\"s\",\"name\":\"Small\",\"price\":1}]";
        const QByteArray body = envelope(
            "{\"products\":[{\"id\":\"1\",\"sizes\":" + sizes + ",\"addonGroups\":" + groups +
            "},{\"id\":\"2\",\"sizes\":" + sizes + ",\"addonGroups\":" + groups +
            "},{\"id\":\"3\",\"addonGroups\":[{\"id\":\"g\",\"name\":\"Dips\",\"addons\":[{\"id\":\"b\",\"name\":\"Garlic\"}]}]}]}");
        const std::optional<Catalog> catalog = CatalogReader::readContract({200, jsonType, body});
        QVERIFY(catalog);
        const QList<Product> &products = catalog->products;
        QCOMPARE(products.size(), 3);
        // constData() gives the address of the stored elements, so equal addresses mean one shared
        // copy and not merely equal contents. Product 3 differs from the others only in its add-on
        // id, "b" for "a", and must have its own list.
        QCOMPARE(products[0].groups.constData(), products[1].groups.constData());
        QCOMPARE(products[0].sizes.constData(), products[1].sizes.constData());
        QVERIFY(products[2].groups.constData() != products[0].groups.constData());
        QCOMPARE(products[2].groups[0].addons[0].id, QStringLiteral("b"));
        // The same name in different groups is one string.
        QCOMPARE(products[2].groups[0].addons[0].name.constData(), products[0].groups[0].addons[0].name.constData());
    }

    // A read that a newer one or the end of the session supersedes ends with ReadSuperseded,
    // whether it was still waiting for the server or already reading.
    void supersededReadsEnd()
    {
        ApiFixture f(std::chrono::seconds(5));
        HaldorRepository repo(*f.client);
        f.server.on("GET", catalogPath, FakeReply::silence());
        f.server.on("GET", ordersPath, FakeReply::silence());

        // The repository is passed as an argument and not captured: a coroutine copies its
        // parameters into its frame, while captures stay in the lambda object, which is gone at
        // the end of this statement. A QCoro task starts at once, so the request is on its way
        // before it is awaited.
        auto older = [](HaldorRepository *r) -> QCoro::Task<Catalog> { co_return co_await r->loadCatalog(); }(&repo);
        auto orders = [](HaldorRepository *r) -> QCoro::Task<QList<OrderSummary>> {
            co_return co_await r->loadOrders();
        }(&repo);
        Outcome<Catalog> olderOutcome;
        Outcome<QList<OrderSummary>> ordersOutcome;
        bool olderDone = false;
        bool ordersDone = false;
        // Keeps the value or the exception for later checks, since both reads must stay pending
        // while the test goes on. The flag is set in either case; the outcome and flag variables
        // must outlive the coroutine, which holds only pointers to them.
        auto watchOlder = [](QCoro::Task<Catalog> task, Outcome<Catalog> *out, bool *done) -> QCoro::Task<> {
            try {
                out->value.emplace(co_await std::move(task));
            } catch (...) {
                out->error = std::current_exception();
            }
            *done = true;
        }(std::move(older), &olderOutcome, &olderDone);
        auto watchOrders = [](QCoro::Task<QList<OrderSummary>> task, Outcome<QList<OrderSummary>> *out,
                              bool *done) -> QCoro::Task<> {
            try {
                out->value.emplace(co_await std::move(task));
            } catch (...) {
                out->error = std::current_exception();
            }
            *done = true;
        }(std::move(orders), &ordersOutcome, &ordersDone);
        // Both requests must have reached the server before the catalogue reply is changed, or the
        // older read could receive the new answer.
        QTRY_COMPARE(f.server.heldCount(), 2);

        // A newer catalogue read is answered first.
        f.server.on("GET", catalogPath, FakeReply::envelope({{"categories", Json::array({{{"id", "new"}}})}}));
        const auto newer = await(repo.loadCatalog());
        QVERIFY2(newer.ok(), qPrintable(newer.errorText()));
        QCOMPARE(newer.value->categories.value(0).id, QStringLiteral("new"));

        // Then the session ends, and the held answers arrive.
        repo.supersedeLoads();
        // Counting down keeps the remaining indices valid even if a released reply leaves the
        // list. The path decides the reply, so each read gets an answer of its own shape and
        // cannot fail for a wrong one.
        for (int i = f.server.heldCount() - 1; i >= 0; --i)
            f.server.release(i, f.server.heldPath(i).endsWith(catalogPath)
                                    ? FakeReply::envelope({{"categories", Json::array({{{"id", "old"}}})}})
                                    : FakeReply::envelope({{"items", Json::array()}}));
        QTRY_VERIFY(olderDone && ordersDone);
        QVERIFY(errorAs<ReadSuperseded>(olderOutcome));
        QVERIFY(errorAs<ReadSuperseded>(ordersOutcome));
    }
};

// Provides an event loop without a GUI, which the awaited requests and the QTRY macros need.
QTEST_GUILESS_MAIN(TestCatalogReader)
#include "tst_catalog_reader.moc"
