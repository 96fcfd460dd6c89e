/*
 * Turns the payment method, the bill total and the cash handed over into the amounts, decisions
 * and operator texts of a checkout. The functions keep no state, so each result follows from the
 * arguments alone. An amount due usually comes from amountDue() and then goes into the cash checks
 * and the change. Dividing treats fewer than one share as a single share, which rules out a
 * division by zero. The answer of the card terminal is read through AgentClient, with a fixed text
 * when it brings no usable message.
 */
#include "checkout_logic.h"

#include "domain/cart.h"

#include "agent/agent_client.h"
#include "ui/formats.h"

#include <QStringList>
#include <cmath>

bool isCheckoutWide(double windowWidth)
{
    return windowWidth >= checkoutWideWidth;
}

QString payMethodLabel(PayMethod method)
{
    return paymentText(method);
}

QString paymentText(PayMethod method)
{
    // A link leaves the switch for the last return, which therefore also covers a value outside
    // the enum.
    switch (method) {
    case PayMethod::cash:
        return QStringLiteral("Cash");
    case PayMethod::card:
        return QStringLiteral("Card");
    case PayMethod::link:
        break;
    }
    return QStringLiteral("Pay by link");
}

bool placesPaid(PayMethod method)
{
    return method != PayMethod::link;
}

double amountDue(double total, int parts)
{
    return total / (parts > 0 ? parts : 1);
}

bool isCashShort(PayMethod method, double cashGiven, double due)
{
    // The margin absorbs floating point noise: £20.00 given for £23.50 compares 20.001 with 23.50
    // and is short, while 19.9995 for 20.00 compares 20.0005 and passes.
    return method == PayMethod::cash && cashGiven > 0 && cashGiven + 0.001 < due;
}

double changeDue(PayMethod method, double cashGiven, double due)
{
    return method == PayMethod::cash && cashGiven > due ? cashGiven - due : 0.0;
}

double changeShown(double cashGiven, double due)
{
    return cashGiven > due ? cashGiven - due : 0.0;
}

QString cashShortMessage(double cashGiven, double due)
{
    return QStringLiteral("Cash given (") + money(cashGiven) +
           QStringLiteral(") is less than the amount due (") + money(due) + QLatin1Char(')');
}

QString perPersonLabel(int parts)
{
    return QStringLiteral("Per person (÷") + QString::number(parts) + QLatin1Char(')');
}

std::optional<int> parseShares(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Text that is no integer, such as "2.5" or an empty string, and numbers beyond the int range
    // fail the conversion; 0 and below are refused here.
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

QList<double> shareAmounts(double total, int parts)
{
    const int count = parts > 0 ? parts : 1;
    // Pennies as whole numbers: no share is ever a fraction of a penny.
    const qint64 pennies = qRound64(total * 100.0);
    // £20.00 in six shares is 2000 pennies, so each becomes 333 and the last share gets 2000 - 5 *
    // 333 = 335.
    const qint64 each = static_cast<qint64>(std::floor(static_cast<double>(pennies) / count));
    QList<double> shares;
    shares.reserve(count);
    // Runs count - 1 times; with one share it adds nothing and the append below takes the whole
    // bill.
    for (int share = 0; share + 1 < count; ++share)
        shares.append(static_cast<double>(each) / 100.0);
    shares.append(static_cast<double>(pennies - each * (count - 1)) / 100.0);
    return shares;
}

QString sharedPaymentText(const QList<PayMethod> &methods)
{
    QStringList texts;
    for (const PayMethod method : methods)
        texts.append(paymentText(method));
    return joinedPaymentText(texts);
}

bool isCardApproved(const nlohmann::ordered_json &answer)
{
    return AgentClient::isApproved(answer);
}

QString cardDeclineMessage(const nlohmann::ordered_json &answer)
{
    // A missing, null or empty message, or an answer that is not an object, ends at the fixed text
    // below.
    if (answer.is_object()) {
        const auto message = answer.find("message");
        if (message != answer.end() && !message->is_null()) {
            const QString text = AgentClient::textOf(*message);
            if (!text.isEmpty())
                return text;
        }
    }
    return QStringLiteral("Payment declined");
}

QString manualCardQuestion(double total)
{
    return QStringLiteral("Take ") + money(total) +
           QStringLiteral(" on the card machine.\nWas the payment successful?");
}
