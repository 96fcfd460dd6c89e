#include "ui/sales/checkout_logic.h"

#include <QTest>

using Json = nlohmann::ordered_json;

Q_DECLARE_METATYPE(Json)

namespace {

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
        QVERIFY(!isCheckoutWide(899));
        QVERIFY(isCheckoutWide(900));
    }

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
        QTest::addRow("20 and 5 against 23.50") << cash << 25.0 << 23.5 << false << 1.5 << 1.5;
        QTest::addRow("only 20 against 23.50") << cash << 20.0 << 23.5 << true << 0.0 << 0.0;
        QTest::addRow("within a tenth of a penny") << cash << 23.4995 << 23.5 << false << 0.0 << 0.0;
        QTest::addRow("just past a tenth of a penny") << cash << 23.4989 << 23.5 << true << 0.0 << 0.0;
        QTest::addRow("no cash entered") << cash << 0.0 << 23.5 << false << 0.0 << 0.0;
        QTest::addRow("exact") << cash << 23.5 << 23.5 << false << 0.0 << 0.0;
        QTest::addRow("card ignores the cash") << card << 5.0 << 23.5 << false << 0.0 << 0.0;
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
        QVERIFY(qAbs(changeDue(m, cash, due) - change) < 1e-9);
        QVERIFY(qAbs(changeShown(cash, due) - shownChange) < 1e-9);
    }

    void amountsAndTexts()
    {
        QCOMPARE(amountDue(30.0, 2), 15.0);
        QCOMPARE(amountDue(10.0, 3), 10.0 / 3); // not rounded
        QCOMPARE(amountDue(10.0, 0), 10.0);     // never divides by zero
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
        QTest::addRow("too large") << s("99999999999") << 0;
    }

    void shares()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const std::optional<int> parts = parseShares(text);
        QCOMPARE(parts.value_or(0), expected);
    }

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
        QTest::addRow("pennies short of the shares") << 0.02 << 3 << QList<double>{0.0, 0.0, 0.02};
        QTest::addRow("zero total") << 0.0 << 2 << QList<double>{0.0, 0.0};
        // A total carrying binary noise still splits on whole pennies.
        QTest::addRow("binary noise") << 0.1 + 0.2 << 2 << QList<double>{0.15, 0.15};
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
            QCOMPARE(qRound64(amounts.at(i) * 100), qRound64(shares.at(i) * 100));
            // Whole pennies, exactly as written.
            QCOMPARE(amounts.at(i), qRound64(amounts.at(i) * 100) / 100.0);
            sum += qRound64(amounts.at(i) * 100);
        }
        QCOMPARE(sum, qRound64(total * 100));
    }

    void sharedPaymentTexts_data()
    {
        QTest::addColumn<QList<int>>("methods");
        QTest::addColumn<QString>("text");
        QTest::addRow("one card share") << QList<int>{1} << s("Card");
        QTest::addRow("all cash") << QList<int>{0, 0, 0} << s("Cash");
        QTest::addRow("card then cash") << QList<int>{1, 0} << s("Card+Cash");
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
        if (!approved)
            QCOMPARE(cardDeclineMessage(answer), message);
    }
};

QTEST_GUILESS_MAIN(TestCheckoutLogic)
#include "tst_checkout_logic.moc"
