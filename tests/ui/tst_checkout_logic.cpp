/*
 * Checks the arithmetic and wording of a till's checkout: change, equal and per-item splitting of
 * a bill, payment labels, and how a card terminal's answer is read. Qt Test runs the private
 * slots. A slot ending in _data fills a table first, then the slot with the same name without that
 * ending runs once per row and fetches the columns by name. The class has no fields, so nothing
 * carries over from one row or test to the next. Splits are checked in whole pennies, and the
 * shares must add up to the total again.
 */
#include "ui/checkout/checkout_logic.h"

#include <QTest>

using Json = nlohmann::ordered_json;

// Registers Json with Qt's metatype system, through which addColumn<Json> and QFETCH(Json, ...) in
// the cardAnswers pair hold and return a value. The macro has to stay at global scope, outside the
// unnamed namespace below.
Q_DECLARE_METATYPE(Json)

namespace {

// Decodes the literal as UTF-8, which matters for the texts with £ and ÷: each takes two bytes,
// and a Latin-1 conversion would turn them into two characters.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

class TestCheckoutLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void methods()
    {
        QCOMPARE(paymentText(PayMethod::cash), s("Cash"));
        QCOMPARE(paymentText(PayMethod::card), s("Card"));
        QCOMPARE(paymentText(PayMethod::link), s("Pay by link"));
        QVERIFY(placesPaid(PayMethod::cash));
        QVERIFY(placesPaid(PayMethod::card));
        QVERIFY(!placesPaid(PayMethod::link));
        // The wide layout starts at 900 inclusive, so both sides of the boundary are pinned.
        QVERIFY(!isCheckoutWide(899));
        QVERIFY(isCheckoutWide(900));
    }

    // cash is the amount handed over and due the amount to pay. change is expected from changeDue,
    // which knows the method, and shownChange from changeShown, which does not. The method travels
    // as an int and is cast back in the test.
    void cashCheckAndChange_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<double>("cash");
        QTest::addColumn<double>("due");
        QTest::addColumn<bool>("isShort");
        QTest::addColumn<double>("change");
        QTest::addColumn<double>("shownChange");
        const int cash = int(PayMethod::cash);
        const int card = int(PayMethod::card);
        // Values are streamed in the order of the addColumn calls, and QTest rejects a value whose
        // type differs from its column's. That is why whole amounts are written 25.0 and not 25.
        QTest::addRow("20 and 5 against 23.50") << cash << 25.0 << 23.5 << false << 1.5 << 1.5;
        QTest::addRow("only 20 against 23.50") << cash << 20.0 << 23.5 << true << 0.0 << 0.0;
        // 23.5 - 23.4995 is 0.0005, inside the 0.001 tolerance, so it is not short. The next row
        // is 0.0011 below and is short. In both the change stays at zero and never goes negative.
        QTest::addRow("within a tenth of a penny") << cash << 23.4995 << 23.5 << false << 0.0 << 0.0;
        QTest::addRow("just past a tenth of a penny") << cash << 23.4989 << 23.5 << true << 0.0 << 0.0;
        // Zero cash is not treated as short, although 0 is less than 23.50: an empty cash entry
        // must not raise the shortage message.
        QTest::addRow("no cash entered") << cash << 0.0 << 23.5 << false << 0.0 << 0.0;
        QTest::addRow("exact") << cash << 23.5 << 23.5 << false << 0.0 << 0.0;
        QTest::addRow("card ignores the cash") << card << 5.0 << 23.5 << false << 0.0 << 0.0;
        // The only row where the two change figures differ: changeDue gives 0 because nothing is
        // handed back on a card payment, while changeShown still works out 50 - 23.5 = 26.5.
        QTest::addRow("card gives no change") << card << 50.0 << 23.5 << false << 0.0 << 26.5;
        QTest::addRow("one share of two") << cash << 20.0 << 15.0 << false << 5.0 << 5.0;
    }

    void cashCheckAndChange()
    {
        QFETCH(int, method);
        QFETCH(double, cash);
        QFETCH(double, due);
        QFETCH(bool, isShort);
        QFETCH(double, change);
        QFETCH(double, shownChange);
        const auto m = static_cast<PayMethod>(method);
        QCOMPARE(isCashShort(m, cash, due), isShort);
        // An absolute tolerance is used because QCOMPARE compares doubles relatively, which does
        // not work against an expected value of zero, and most rows expect zero change.
        QVERIFY(qAbs(changeDue(m, cash, due) - change) < 1e-9);
        QVERIFY(qAbs(changeShown(cash, due) - shownChange) < 1e-9);
    }

    void amountsAndTexts()
    {
        // amountDue takes the bill and the number of sharers, so 30.00 between 2 is 15.00. It
        // keeps fractions of a penny, unlike shareAmounts, which hands out whole pennies.
        QCOMPARE(amountDue(30.0, 2), 15.0);
        QCOMPARE(amountDue(10.0, 3), 10.0 / 3); // not rounded
        QCOMPARE(amountDue(10.0, 0), 10.0);     // never divides by zero
        // Amounts passed as 20 and 23.5 must come out with two decimals.
        QCOMPARE(cashShortMessage(20, 23.5), s("Cash given (£20.00) is less than the amount due (£23.50)"));
        QCOMPARE(perPersonLabel(4), s("Per person (÷4)"));
        QCOMPARE(manualCardQuestion(30), s("Take £30.00 on the card machine.\nWas the payment successful?"));
    }

    void shares_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // 0: no answer
        QTest::addRow("three") << s("3") << 3;
        QTest::addRow("four with blanks") << s(" 4 ") << 4;
        QTest::addRow("zero") << s("0") << 0;
        QTest::addRow("negative") << s("-2") << 0;
        QTest::addRow("letters") << s("abc") << 0;
        QTest::addRow("decimal") << s("2.5") << 0;
        QTest::addRow("empty") << QString() << 0;
        // 99999999999 does not fit in a 32-bit int, so it must be refused and not wrap round to
        // some other count.
        QTest::addRow("too large") << s("99999999999") << 0;
    }

    void shares()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const std::optional<int> parts = parseShares(text);
        // An empty optional becomes 0 here, which is how the table writes a refused text.
        QCOMPARE(parts.value_or(0), expected);
    }

    // The rule is to round each share down to a penny and let the last one take the rest. For
    // 20.00 in three, 2000 / 3 is 666, and the last gets 2000 - 2 * 666 = 668.
    void equalShares_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("parts");
        QTest::addColumn<QList<double>>("shares");
        QTest::addRow("divides") << 30.0 << 2 << QList<double>{15.0, 15.0};
        QTest::addRow("ten in three") << 10.0 << 3 << QList<double>{3.33, 3.33, 3.34};
        QTest::addRow("twenty in three") << 20.0 << 3 << QList<double>{6.66, 6.66, 6.68};
        QTest::addRow("one share") << 23.5 << 1 << QList<double>{23.5};
        QTest::addRow("no shares counts as one") << 23.5 << 0 << QList<double>{23.5};
        // 2 pennies over 3 shares round down to 0 each, so the last share carries the whole
        // amount.
        QTest::addRow("pennies short of the shares") << 0.02 << 3 << QList<double>{0.0, 0.0, 0.02};
        QTest::addRow("zero total") << 0.0 << 2 << QList<double>{0.0, 0.0};
        // A total carrying binary noise still splits on whole pennies.
        QTest::addRow("binary noise") << 0.1 + 0.2 << 2 << QList<double>{0.15, 0.15};
        // 1221 pennies over 20 is 61 with 1 left over: nineteen shares of 0.61 and a last one of
        // 0.62.
        QList<double> twenty(19, 0.61);
        twenty.append(0.61 + 0.01);
        QTest::addRow("twenty shares") << 12.21 << 20 << twenty;
    }

    void equalShares()
    {
        QFETCH(double, total);
        QFETCH(int, parts);
        QFETCH(QList<double>, shares);
        const QList<double> amounts = shareAmounts(total, parts);
        QCOMPARE(amounts.size(), shares.size());
        qint64 sum = 0;
        for (int i = 0; i < amounts.size(); ++i) {
            // Both sides are turned into pennies first, so binary noise in either double cannot
            // make equal amounts look different.
            QCOMPARE(qRound64(amounts.at(i) * 100), qRound64(shares.at(i) * 100));
            // Whole pennies, exactly as written.
            QCOMPARE(amounts.at(i), qRound64(amounts.at(i) * 100) / 100.0);
            sum += qRound64(amounts.at(i) * 100);
        }
        // The shares must give back the total to the penny. For 0.1 + 0.2 the total rounds to 30
        // pennies, matching 15 + 15.
        QCOMPARE(sum, qRound64(total * 100));
    }

    // A bill split by item: each guest's lines carry their part of the discount, extra and tips.
    void spreadByItem_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("subtotal");
        QTest::addColumn<QList<qint64>>("guestLines");
        QTest::addColumn<QList<qint64>>("shares");
        using L = QList<qint64>;
        // The LL suffix makes the literals qint64, as the columns require; a plain int would be a
        // type mismatch. Each guest but the last gets lines * total / subtotal, rounded down.
        QTest::addRow("no adjustments") << 3000LL << 3000LL << L{1350, 1050, 600} << L{1350, 1050, 600};
        // £21.01 over 10.00 / 5.00 / 5.00: 10.505 and 5.2525 are rounded down, the last takes the rest.
        QTest::addRow("total that does not divide") << 2101LL << 2000LL << L{1000, 500, 500} << L{1050, 525, 526};
        // 12.5% off £10.50 is £1.31 off.
        QTest::addRow("discount that does not divide") << 919LL << 1050LL << L{699, 299, 52} << L{611, 261, 47};
        QTest::addRow("a guest with only a free line") << 2200LL << 2000LL << L{0, 1200, 800} << L{0, 1320, 880};
        // The rule gives the last guest the rounding, free line or not.
        QTest::addRow("free line last takes the rounding") << 2201LL << 2000LL << L{1200, 800, 0}
                                                            << L{1320, 880, 1};
        // 20% off £23.00 is £4.60, more than the second guest's £3.00: still no share below zero.
        QTest::addRow("discount larger than one guest's lines") << 1840LL << 2300LL << L{2000, 300} << L{1600, 240};
        QTest::addRow("one guest") << 2585LL << 2350LL << L{2350} << L{2585};
        // 105 * 2011 / 2100 is 100.55, so nineteen guests pay 100 and the last pays 2011 - 1900 =
        // 111. The rounding collected by the last guest grows with the number of guests.
        L twenty(20, 105);
        L twentyShares(19, 100);
        twentyShares.append(111);
        QTest::addRow("twenty guests") << 2011LL << 2100LL << twenty << twentyShares;
        // Only free lines and an extra charge: shared equally, as "Divide / N" would.
        QTest::addRow("subtotal 0") << 500LL << 0LL << L{0, 0, 0} << L{166, 166, 168};
        QTest::addRow("nothing to pay") << 0LL << 0LL << L{0, 0} << L{0, 0};
        QTest::addRow("no guests") << 1000LL << 1000LL << L{} << L{};
    }

    void spreadByItem()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, subtotal);
        QFETCH(QList<qint64>, guestLines);
        QFETCH(QList<qint64>, shares);
        const QList<qint64> spread = spreadPennies(total, subtotal, guestLines);
        QCOMPARE(spread, shares);
        qint64 sum = 0;
        for (const qint64 share : spread) {
            QVERIFY(share >= 0);
            sum += share;
        }
        // Without guests the result is an empty list, so there are no shares that could add up to
        // the total of 1000.
        if (!spread.isEmpty())
            QCOMPARE(sum, total);
    }

    void pennies()
    {
        // 0.1 + 0.2 lies slightly above 0.30, and 1.005 * 1000 slightly below 1005. Conversion to
        // pennies has to round to the nearest, since cutting off the second would lose a penny.
        QCOMPARE(penniesOf(0.1 + 0.2), qint64(30));
        QCOMPARE(penniesOf(23.5), qint64(2350));
        QCOMPARE(penniesOf(1.005 * 1000), qint64(100500));
        QCOMPARE(poundsOf(1050), 10.5);
        QCOMPARE(equalPennies(1000, 3), (QList<qint64>{333, 333, 334}));
        QCOMPARE(equalPennies(1000, 0), (QList<qint64>{1000}));
    }

    // Assigning a basket of 3 colas at £1.50, a pizza at £10.50 and a free dip to guests. Steps:
    // "a<line>:<guest>:<units>" assign, "t<line>:<guest>:<units>" take back, "+" add a guest,
    // "-<guest>" remove one; `moved` is what each step reports (units, or 1/0 for a removal).
    void itemSplitRules_data()
    {
        // The remaining columns describe the state after the last step: units nobody has, each
        // guest's sum in pennies, the indexes of guests without units, and whether the split is
        // complete.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("moved");
        QTest::addColumn<int>("unassigned");
        QTest::addColumn<QList<qint64>>("guestSums");
        QTest::addColumn<QList<int>>("empty");
        QTest::addColumn<bool>("complete");
        using I = QList<int>;
        using L = QList<qint64>;
        QTest::addRow("nothing assigned") << QStringList{} << I{} << 5 << L{0, 0} << I{0, 1} << false;
        QTest::addRow("a line's units go to two guests")
            << QStringList{s("a0:0:2"), s("a0:1:1")} << I{2, 1} << 2 << L{300, 150} << I{} << false;
        // A request for more than is left is cut down, not refused: after 2 of 3 colas are taken,
        // asking for 5 moves 1. The pizza is then gone, so the last step moves 0.
        QTest::addRow("no more than what is left")
            << QStringList{s("a0:0:2"), s("a0:1:5"), s("a1:1:1"), s("a1:0:1")} << I{2, 1, 1, 0} << 1
            << L{300, 1200} << I{} << false;
        QTest::addRow("everything assigned")
            << QStringList{s("a0:0:3"), s("a1:1:1"), s("a2:1:1")} << I{3, 1, 1} << 0 << L{450, 1050} << I{}
            << true;
        // The dip costs nothing, so the sums already cover the whole price, but completeness
        // counts units and one is still unassigned.
        QTest::addRow("a free line still has to be someone's")
            << QStringList{s("a0:0:3"), s("a1:1:1")} << I{3, 1} << 1 << L{450, 1050} << I{} << false;
        QTest::addRow("a guest with nothing holds the start")
            << QStringList{s("+"), s("a0:0:3"), s("a1:1:1"), s("a2:1:1")} << I{1, 3, 1, 1} << 0
            << L{450, 1050, 0} << I{2} << false;
        QTest::addRow("removing the guest with nothing frees the start")
            << QStringList{s("+"), s("a0:0:3"), s("a1:1:1"), s("a2:1:1"), s("-2")} << I{1, 3, 1, 1, 1} << 0
            << L{450, 1050} << I{} << true;
        // Three guests hold a cola each and the middle one is removed. That cola returns to the
        // pool, leaving 3 units with the pizza and the dip, and the former guest 2 moves up to
        // index 1.
        QTest::addRow("a removed guest's units are free again")
            << QStringList{s("+"), s("a0:0:1"), s("a0:1:1"), s("a0:2:1"), s("-1")} << I{1, 1, 1, 1, 1} << 3
            << L{150, 150} << I{} << false;
        QTest::addRow("never fewer than two guests")
            << QStringList{s("-1"), s("-0")} << I{0, 0} << 5 << L{0, 0} << I{0, 1} << false;
        // Taking back is capped by what that guest holds: after 1 of 3 is returned, asking for 5
        // moves 2, and a guest without any moves 0.
        QTest::addRow("taking back")
            << QStringList{s("a0:0:3"), s("t0:0:1"), s("t0:0:5"), s("t0:1:1")} << I{3, 1, 2, 0} << 5 << L{0, 0}
            << I{0, 1} << false;
        // Unknown lines, unknown guests and counts of zero or less report 0 and leave the split
        // unchanged.
        QTest::addRow("lines and guests that are not there")
            << QStringList{s("a3:0:1"), s("a-1:0:1"), s("a0:2:1"), s("a0:0:0"), s("a0:0:-1"), s("-5")}
            << I{0, 0, 0, 0, 0, 0} << 5 << L{0, 0} << I{0, 1} << false;
    }

    void itemSplitRules()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, moved);
        QFETCH(int, unassigned);
        QFETCH(QList<qint64>, guestSums);
        QFETCH(QList<int>, empty);
        QFETCH(bool, complete);
        // Units per line, then the price of one unit in pennies, in the same line order. A new
        // split already has two guests, which is why the steps can use guests 0 and 1 without a
        // "+".
        ItemSplit split({3, 1, 1}, {150, 1050, 0});
        QList<int> reported;
        for (const QString &step : steps) {
            if (step == QLatin1String("+")) {
                split.addGuest();
                reported.append(1);
            } else if (step.startsWith(QLatin1Char('-'))) {
                // A leading minus means removal. A step such as "a-1:0:1" starts with its letter
                // and so goes to the branch below, where -1 is read as the line.
                reported.append(split.removeGuest(step.mid(1).toInt()) ? 1 : 0);
            } else {
                const QStringList numbers = step.mid(1).split(QLatin1Char(':'));
                const int line = numbers.at(0).toInt();
                const int guest = numbers.at(1).toInt();
                const int units = numbers.at(2).toInt();
                reported.append(step.startsWith(QLatin1Char('a')) ? split.assign(line, guest, units)
                                                                  : split.takeBack(line, guest, units));
            }
        }
        QCOMPARE(reported, moved);
        QCOMPARE(split.unassignedUnits(), unassigned);
        QList<qint64> sums;
        for (int guest = 0; guest < split.guestCount(); ++guest)
            sums.append(split.guestPennies(guest));
        QCOMPARE(sums, guestSums);
        QCOMPARE(split.emptyGuests(), empty);
        QCOMPARE(split.complete(), complete);
        // What is left and what the guests have always make up the basket.
        qint64 assignedSum = 0;
        for (const qint64 sum : sums)
            assignedSum += sum;
        // The free dip adds 0 and is left out of the basket's value of 1500.
        QCOMPARE(assignedSum + split.unassignedPennies(), qint64(3 * 150 + 1050));
    }

    // The shares of an assigned basket are the spread of the guests' sums: 10% off £15.00.
    void itemSplitShares()
    {
        ItemSplit split({3, 1, 1}, {150, 1050, 0});
        split.assign(0, 0, 3);
        split.assign(1, 1, 1);
        split.assign(2, 0, 1);
        // Guest 0 has the colas and the dip, 450, and guest 1 the pizza, 1050. At 1350 / 1500 that
        // is 405 and 945. Moving one cola to a third guest below makes the sums 300, 1050 and 150.
        QCOMPARE(split.sharePennies(1350, 1500), (QList<qint64>{405, 945}));
        split.addGuest();
        split.takeBack(0, 0, 1);
        split.assign(0, 2, 1);
        QCOMPARE(split.sharePennies(1350, 1500), (QList<qint64>{270, 945, 135}));
    }

    void sharedPaymentTexts_data()
    {
        QTest::addColumn<QList<int>>("methods");
        QTest::addColumn<QString>("text");
        // Methods are written as the numbers of PayMethod, 0 for cash and 1 for card, so
        // reordering that enum would break these rows.
        QTest::addRow("one card share") << QList<int>{1} << s("Card");
        QTest::addRow("all cash") << QList<int>{0, 0, 0} << s("Cash");
        QTest::addRow("card then cash") << QList<int>{1, 0} << s("Card+Cash");
        // Each method is named once, at the place of its first use, however often it returns.
        QTest::addRow("first use decides the order") << QList<int>{0, 1, 0, 1} << s("Cash+Card");
    }

    void sharedPaymentTexts()
    {
        QFETCH(QList<int>, methods);
        QFETCH(QString, text);
        QList<PayMethod> used;
        for (const int method : methods)
            used.append(static_cast<PayMethod>(method));
        QCOMPARE(sharedPaymentText(used), text);
    }

    void cardAnswers_data()
    {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<bool>("approved");
        QTest::addColumn<QString>("message");
        QTest::addRow("success") << Json{{"action", "pos.pay.result"}, {"success", true}} << true
                                 << QString();
        QTest::addRow("status approved") << Json{{"status", "approved"}} << true << QString();
        // One positive sign is enough: approved being true wins over success being false.
        QTest::addRow("approved flag") << Json{{"approved", true}, {"success", false}} << true << QString();
        QTest::addRow("declined without message")
            << Json{{"success", false}} << false << s("Payment declined");
        QTest::addRow("declined with message")
            << Json{{"success", false}, {"message", "Card expired"}} << false << s("Card expired");
        QTest::addRow("agent not connected") << Json{{"success", false}, {"message", "Agent not connected"}}
                                             << false << s("Agent not connected");
        QTest::addRow("timed out") << Json{{"success", false}, {"message", "Payment timed out"}} << false
                                   << s("Payment timed out");
        QTest::addRow("cancelled") << Json{{"action", "pos.pay.cancelled"}, {"id", "1"}} << false
                                   << s("Payment declined");
        // Only the real true counts: texts and numbers that merely look like it do not.
        QTest::addRow("success as text") << Json{{"success", "true"}} << false << s("Payment declined");
        QTest::addRow("approved as number") << Json{{"approved", 1}} << false << s("Payment declined");
        // A message that is not a string is shown as its text, so 51 becomes "51". Null and empty
        // messages fall back to the standard wording instead.
        QTest::addRow("other status") << Json{{"status", "declined"}, {"message", 51}} << false << s("51");
        QTest::addRow("null message") << Json{{"message", nullptr}} << false << s("Payment declined");
        QTest::addRow("empty message") << Json{{"message", ""}} << false << s("Payment declined");
        QTest::addRow("not an object") << Json::array({true}) << false << s("Payment declined");
    }

    void cardAnswers()
    {
        QFETCH(Json, answer);
        QFETCH(bool, approved);
        QFETCH(QString, message);
        QCOMPARE(isCardApproved(answer), approved);
        // The message matters only for a declined payment, so approved rows leave that column as a
        // null QString that is not compared.
        if (!approved)
            QCOMPARE(cardDeclineMessage(answer), message);
    }
};

// Runs the tests with a QCoreApplication and no GUI, so the functions called here must not need
// widgets or a display. The moc include has to follow because a class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TestCheckoutLogic)
#include "tst_checkout_logic.moc"
