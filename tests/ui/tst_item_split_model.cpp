#include "l10n/strings.h"
#include "state/app_state.h"
#include "support/test_config.h"
#include "support/test_support.h"
#include "ui/checkout/checkout_model.h"
#include "ui/checkout/item_split_model.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

Product plainProduct(const char *id, double price)
{
    Product p;
    p.id = QString::fromLatin1(id);
    p.name = p.id;
    p.categoryId = QStringLiteral("c");
    p.price = price;
    return p;
}

// Three colas at £1.50 (one line), a pizza at £10.50 and a free dip: £15.00 before adjustments.
void fillBasket(Cart &cart)
{
    for (int i = 0; i < 3; ++i)
        cart.add(ItemSelection(plainProduct("Cola", 1.5)));
    cart.add(ItemSelection(plainProduct("Pizza", 10.5)));
    cart.add(ItemSelection(plainProduct("Dip", 0)));
}

QVariantMap row(const QVariantList &rows, int index)
{
    return rows.value(index).toMap();
}

// A demo session with the checkout's model over its basket, and a split model beside it.
struct SessionFixture
{
    QTemporaryDir dir;
    std::unique_ptr<AppConfig> config;
    std::unique_ptr<AppState> state;
    CheckoutModel checkout;
    ItemSplitModel split;

    SessionFixture()
    {
        config = offlineConfig(dir.filePath(QStringLiteral("settings.ini")));
        state = std::make_unique<AppState>(*config);
        state->setJournalFolder(dir.filePath(QStringLiteral("journal")));
        checkout.setCart(&state->cart());
        checkout.setCommands(state.get());
        split.setCart(&state->cart());
    }

    bool startDemo()
    {
        const auto outcome = await(state->startDemo());
        return outcome.ok() && !state->busy();
    }

    // Guest 1 the colas, Guest 2 the pizza, Guest 3 the dip.
    void assignToThree()
    {
        split.addGuest();
        split.selectGuest(0);
        split.giveRest(0);
        split.selectGuest(1);
        split.giveRest(1);
        split.selectGuest(2);
        split.giveRest(2);
    }
};

} // namespace

class TestItemSplitModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Strings::setCurrentLocale(QStringLiteral("en")); }

    // Taps give one unit to the selected guest, never more than is left; the guests' amounts carry
    // their part of the discount; starting waits for every unit.
    void tapsAssignTheSelectedGuest()
    {
        Cart cart;
        fillBasket(cart);
        cart.setAdjustments(10.0, std::nullopt, std::nullopt, std::nullopt);
        QCOMPARE(cart.total(), 13.5);
        ItemSplitModel split;
        split.setCart(&cart);
        QSignalSpy changes(&split, &ItemSplitModel::changed);
        QCOMPARE(split.guests().size(), 2);
        QCOMPARE(split.selectedGuest(), 0);
        QCOMPARE(split.lines().size(), 3);
        QCOMPARE(row(split.lines(), 0).value(s("owners")).toString(), s("3 left"));
        QCOMPARE(split.statusText(), s("Left to assign: \u200E£15.00\u200E"));
        QVERIFY(!split.canStart());

        split.giveOne(0);
        split.giveOne(0);
        QCOMPARE(changes.size(), 2);
        QCOMPARE(row(split.lines(), 0).value(s("owners")).toString(), s("Guest 1: 2 · 1 left"));
        QCOMPARE(row(split.lines(), 0).value(s("held")).toInt(), 2);
        split.selectGuest(1);
        QCOMPARE(split.selectedName(), s("Guest 2"));
        QCOMPARE(row(split.lines(), 0).value(s("held")).toInt(), 0);
        split.giveOne(0);
        changes.clear();
        split.giveOne(0); // none left
        QVERIFY(changes.isEmpty());
        QCOMPARE(row(split.lines(), 0).value(s("owners")).toString(), s("Guest 1: 2 · Guest 2: 1"));
        QCOMPARE(row(split.lines(), 0).value(s("left")).toInt(), 0);
        split.giveRest(1);
        // The free dip is left: nothing to pay, but someone must have it.
        QCOMPARE(split.statusText(), s("Left to assign: \u200E£0.00\u200E"));
        QVERIFY(!split.canStart());
        QVERIFY(!split.shareAmounts());
        split.giveEverythingLeft();
        QVERIFY(split.canStart());
        QCOMPARE(split.statusText(), s("Everything is assigned"));

        // £3.00 and £12.00 of £15.00, 10% off: £2.70 and £10.80.
        const QVariantList guests = split.guests();
        QCOMPARE(row(guests, 0).value(s("items")).toString(), s("£3.00"));
        QCOMPARE(row(guests, 0).value(s("share")).toString(), s("£2.70"));
        QCOMPARE(row(guests, 1).value(s("items")).toString(), s("£12.00"));
        QCOMPARE(row(guests, 1).value(s("share")).toString(), s("£10.80"));
        QCOMPARE(split.shareAmounts().value_or(QList<double>()), (QList<double>{2.7, 10.8}));

        // Taken back, the pizza holds the start again.
        split.takeOne(1);
        QVERIFY(!split.canStart());
        QCOMPARE(row(split.lines(), 1).value(s("left")).toInt(), 1);
        QVERIFY(!split.shareAmounts());
    }

    // Before everything is assigned a guest's amount is their own part only: the rounding rest goes
    // to nobody yet, so an amount never shrinks when another guest is given something.
    void amountsBeforeEverythingIsAssigned()
    {
        Cart cart;
        fillBasket(cart);
        cart.setAdjustments(std::nullopt, 1.01, std::nullopt, std::nullopt); // £16.01
        ItemSplitModel split;
        split.setCart(&cart);
        split.giveOne(0);
        // £1.50 of £15.00 is a tenth: £1.601, rounded down.
        QCOMPARE(row(split.guests(), 0).value(s("share")).toString(), s("£1.60"));
        QCOMPARE(row(split.guests(), 1).value(s("share")).toString(), s("£0.00"));
        split.selectGuest(1);
        split.giveRest(1);
        QCOMPARE(row(split.guests(), 0).value(s("share")).toString(), s("£1.60"));
        split.giveEverythingLeft();
        // Everything assigned: the last guest takes the rest, £16.01 in all.
        QCOMPARE(split.shareAmounts().value_or(QList<double>()), (QList<double>{1.6, 14.41}));
    }

    void guestsComeAndGo()
    {
        Cart cart;
        fillBasket(cart);
        ItemSplitModel split;
        split.setCart(&cart);
        QVERIFY(!split.canRemoveGuest());
        split.removeGuest();
        QCOMPARE(split.guests().size(), 2);

        split.addGuest();
        QCOMPARE(split.guests().size(), 3);
        QCOMPARE(split.selectedGuest(), 2);
        QCOMPARE(row(split.guests(), 2).value(s("name")).toString(), s("Guest 3"));
        split.giveOne(0);
        split.selectGuest(0);
        split.giveRest(0);
        split.giveRest(1);
        split.giveRest(2);
        split.selectGuest(1);
        split.selectGuest(7); // not there: stays
        QCOMPARE(split.selectedGuest(), 1);
        // Guest 2 had nothing: starting would make a share nobody pays.
        QVERIFY(!split.canStart());
        QVERIFY(row(split.guests(), 1).value(s("empty")).toBool());
        QCOMPARE(split.statusText(), s("Guest 2 has nothing assigned"));
        split.removeGuest();
        QCOMPARE(split.guests().size(), 2);
        QCOMPARE(split.selectedGuest(), 1);
        QCOMPARE(row(split.guests(), 1).value(s("items")).toString(), s("£1.50"));
        QVERIFY(split.canStart());

        // A removed guest's units are free again.
        split.addGuest();
        split.selectGuest(0);
        split.takeOne(0);
        split.selectGuest(2);
        split.giveOne(0);
        QCOMPARE(row(split.lines(), 0).value(s("owners")).toString(), s("Guest 1: 1 · Guest 2: 1 · Guest 3: 1"));
        split.removeGuest();
        QCOMPARE(row(split.lines(), 0).value(s("owners")).toString(), s("Guest 1: 1 · Guest 2: 1 · 1 left"));
    }

    // The split describes the basket it was made for: a changed basket starts it afresh, an
    // unchanged one keeps it when the dialog opens again.
    void aChangedBasketStartsAfresh()
    {
        Cart cart;
        fillBasket(cart);
        ItemSplitModel split;
        split.setCart(&cart);
        split.addGuest();
        split.giveOne(0);
        split.prepare();
        QCOMPARE(split.guests().size(), 3);
        QCOMPARE(row(split.lines(), 0).value(s("left")).toInt(), 2);

        cart.changeQty(0, 1);
        QCOMPARE(split.guests().size(), 2);
        QCOMPARE(row(split.lines(), 0).value(s("left")).toInt(), 4);
        QCOMPARE(row(split.lines(), 0).value(s("qty")).toString(), s("4×  "));

        split.selectGuest(1);
        split.giveEverythingLeft();
        split.takeOne(0);
        split.selectGuest(0);
        split.giveOne(0);
        QVERIFY(split.canStart());
        // A discount changes what everyone pays: start again rather than collect stale amounts.
        cart.setAdjustments(50.0, std::nullopt, std::nullopt, std::nullopt);
        QVERIFY(!split.canStart());
        QCOMPARE(split.lines().size(), 3);
        QCOMPARE(row(split.lines(), 0).value(s("left")).toInt(), 4);

        cart.clear();
        QVERIFY(split.lines().isEmpty());
        split.giveEverythingLeft();
        QVERIFY(!split.canStart());
    }

    // "Start" hands the spread to the share collection: one share a guest, in guest order, the
    // first due at once; it replaces an equal division, and is refused once a share was taken.
    void startingCollectsOneShareAGuest()
    {
        SessionFixture f;
        QVERIFY(f.startDemo());
        fillBasket(f.state->cart());
        f.state->cart().setAdjustments(std::nullopt, 2.0, std::nullopt, 0.5); // £17.50
        f.checkout.divide(2);
        QVERIFY(f.checkout.canSplitByItem());
        QVERIFY(!f.checkout.startSplitByItem(&f.split));
        QVERIFY(!f.state->shares());
        QVERIFY(!f.checkout.startSplitByItem(nullptr));

        f.assignToThree();
        QVERIFY(f.checkout.startSplitByItem(&f.split));
        const ShareCollection *shares = f.state->shares();
        QVERIFY(shares);
        // £4.50, £10.50 and £0.00 of £15.00, spread over £17.50: £5.25, £12.25, £0.00.
        QCOMPARE(shares->amounts, (QList<double>{5.25, 12.25, 0.0}));
        QCOMPARE(shares->snapshot.draft.total, 17.5);
        QCOMPARE(f.checkout.parts(), 3);
        QCOMPARE(f.checkout.shareText(), s("Share 1 of 3"));
        QCOMPARE(f.checkout.due(), 5.25);

        // Before any share is taken the split can be made again, and replaces the one before.
        f.split.selectGuest(2);
        f.split.removeGuest();
        f.split.selectGuest(1);
        f.split.giveEverythingLeft();
        QVERIFY(f.checkout.startSplitByItem(&f.split));
        QCOMPARE(f.state->shares()->amounts, (QList<double>{5.25, 12.25}));

        QVERIFY(f.state->collectShare(PaymentShare{s("Cash"), 5.25}, std::nullopt));
        QVERIFY(!f.checkout.canSplitByItem());
        QVERIFY(!f.checkout.startSplitByItem(&f.split));
        QCOMPARE(f.state->shares()->collected.size(), 1);
        QCOMPARE(f.checkout.shareText(), s("Share 2 of 2"));
    }

    // While a share is at the card machine, neither a new division nor a split by item nor "C" may
    // drop its collection: the answer would find none and place the whole bill as paid for one share.
    void nothingRedividesWhileAShareIsTaken()
    {
        SessionFixture f;
        QVERIFY(f.startDemo());
        fillBasket(f.state->cart()); // £15.00
        f.assignToThree();
        f.checkout.divide(2);
        f.checkout.pay();
        QVERIFY(f.checkout.awaitingManualCard());
        QVERIFY(f.checkout.busy());
        QVERIFY(!f.checkout.canSplitByItem());
        QVERIFY(!f.checkout.startSplitByItem(&f.split));
        f.checkout.divide(3);
        f.checkout.clearAmounts();
        QVERIFY(f.state->shares());
        QCOMPARE(f.state->shares()->amounts, (QList<double>{7.5, 7.5}));

        const int orders = static_cast<int>(f.state->orders().size());
        f.checkout.answerManualCard(true);
        QCOMPARE(f.state->shares()->collected.size(), 1);
        QCOMPARE(f.state->shares()->collected.at(0).amount, 7.5);
        QCOMPARE(f.checkout.shareText(), s("Share 2 of 2"));
        QCOMPARE(static_cast<int>(f.state->orders().size()), orders);
        QVERIFY(f.state->journal().entries({EntryState::placed}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestItemSplitModel)
#include "tst_item_split_model.moc"
