/*
 * Turns order states, journal entries and pending counts into translated sentences and yes/no
 * answers. The functions keep no state of their own, so a result depends on the arguments, the
 * current translation and the locale. Longer texts are built from shorter ones: the discard
 * question embeds the payment text, and the leave and change-server warnings both start from the
 * pending lines. Where there is nothing to report, the warnings and prompts come back empty, which
 * lets a caller join or skip them without a separate check.
 */
#include "queue_logic.h"

#include "l10n/strings.h"
#include "ui/formats.h"

namespace QueueLogic {

namespace {

// "1 order waits to be sent" / "3 orders wait to be sent"
QString counted(int count, const QString &one, const QString &many)
{
    // The sentence is looked up with its %1 still in place and the number goes in afterwards, so a
    // translation has to keep the placeholder. Zero would take the plural form, but the callers
    // here drop counts of zero or less first.
    return (count == 1 ? Strings::t(one) : Strings::t(many)).arg(count);
}

} // namespace

QString stateLabel(EntryState state)
{
    // There is no default case, so a compiler that checks enum switches can point out a state
    // added later. Discarded leaves the switch and shares the final return with any value outside
    // the enum.
    switch (state) {
    case EntryState::approved:
        return Strings::t(QStringLiteral("Paid, not placed yet"));
    case EntryState::queued:
        return Strings::t(QStringLiteral("Waiting to be sent"));
    case EntryState::sending:
        return Strings::t(QStringLiteral("Sending"));
    case EntryState::placed:
        return Strings::t(QStringLiteral("Placed"));
    case EntryState::rejected:
        return Strings::t(QStringLiteral("Refused by the server"));
    case EntryState::uncertain:
        return Strings::t(QStringLiteral("Not confirmed by the server"));
    case EntryState::discarded:
        break;
    }
    return Strings::t(QStringLiteral("Discarded"));
}

bool canSendAgain(EntryState state)
{
    // An order in `sending` is left out because a second send could overlap the one under way;
    // placed and discarded orders are finished. canDiscard relies on this same list, so a state
    // added here also becomes discardable.
    return state == EntryState::approved || state == EntryState::queued || state == EntryState::rejected ||
           state == EntryState::uncertain;
}

QString sendLabel(EntryState state)
{
    return state == EntryState::approved ? Strings::t(QStringLiteral("Place order"))
                                         : Strings::t(QStringLiteral("Send again"));
}

QString sentMessage(const QString &number, const QString &reference)
{
    // Equal values mean the server has given no number yet. With reference "L-5", number "L-5"
    // says the order waits, while number "1042" gives "Order placed #1042". An empty reference
    // never counts as waiting.
    if (!reference.isEmpty() && number == reference)
        return Strings::t(QStringLiteral("Order %1 waits: it will be sent when the server can be reached."))
            .arg(reference);
    return Strings::t(QStringLiteral("Order placed")) + QStringLiteral(" #") + number;
}

bool canConfirmPlaced(EntryState state)
{
    // A refused order is accepted beside an unconfirmed one, so the operator can record either as
    // placed. Approved and queued orders are not offered this.
    return state == EntryState::uncertain || state == EntryState::rejected;
}

bool canDiscard(EntryState state)
{
    return canSendAgain(state);
}

QString linesSummary(const OrderDraft &draft)
{
    QStringList parts;
    for (const OrderDraftLine &line : draft.lines) {
        QString part = QString::number(line.qty) + QStringLiteral("× ") + line.name;
        // The size is optional, and its separator is added along with it so that a line without a
        // size does not end in a dangling dot. A draft without lines gives an empty string, which
        // entryLine checks for.
        if (!line.size.isEmpty())
            part += QStringLiteral(" · ") + line.size;
        parts.append(part);
    }
    return parts.join(QStringLiteral(", "));
}

QString paymentText(const JournalEntry &entry)
{
    if (!entry.payment.paid)
        return Strings::t(QStringLiteral("Unpaid"));
    // The approved amount wins when there is one, since it may differ from the order total: a
    // total of 20.00 with 22.00 approved shows 22.00. Without it the draft's total stands in.
    const double amount = entry.payment.approvedAmount.value_or(entry.draft.total);
    return Strings::t(entry.payment.method) + QLatin1Char(' ') + amountInText(amount);
}

QString discardQuestion(const JournalEntry &entry)
{
    QString question = Strings::t(QStringLiteral("Discard order %1? It will not be sent.")).arg(entry.reference());
    // The refund sentence is added for paid orders alone, and it names the method and amount
    // through paymentText so the operator knows what to give back.
    if (entry.payment.paid)
        question += QLatin1Char(' ') +
                    Strings::t(QStringLiteral("It was paid (%1): the payment must be refunded to the customer."))
                        .arg(paymentText(entry));
    return question;
}

QStringList pendingLines(const JournalPending &pending)
{
    QStringList lines;
    if (pending.queued > 0)
        lines.append(counted(pending.queued, QStringLiteral("%1 order waits to be sent."),
                             QStringLiteral("%1 orders wait to be sent.")));
    // Refused and unconfirmed orders that were paid are counted once, with the paid ones.
    const int uncertainUnpaid = pending.uncertain - pending.paidUncertain;
    // With uncertain 3 and paidUncertain 1, two orders are reported here and the third is left to
    // the paid line below.
    if (uncertainUnpaid > 0)
        lines.append(counted(uncertainUnpaid, QStringLiteral("%1 order may not have reached the server."),
                             QStringLiteral("%1 orders may not have reached the server.")));
    // The bracket is the number of paid refused orders: paidUnplaced less the approved and the
    // paid unconfirmed ones. With rejected 2, paidUnplaced 3, approved 1 and paidUncertain 1, the
    // bracket is 1 and one unpaid refusal remains. This holds as long as paidUnplaced counts just
    // those three kinds; another kind added to it would lower this result.
    const int refusedUnpaid = pending.rejected - (pending.paidUnplaced - pending.approved - pending.paidUncertain);
    if (refusedUnpaid > 0)
        lines.append(counted(refusedUnpaid, QStringLiteral("%1 order was refused by the server."),
                             QStringLiteral("%1 orders were refused by the server.")));
    if (pending.paidUnplaced > 0)
        lines.append(counted(pending.paidUnplaced, QStringLiteral("%1 paid order has not been placed."),
                             QStringLiteral("%1 paid orders have not been placed.")));
    return lines;
}

QString leaveWarning(const JournalPending &pending)
{
    if (!pending.any())
        return QString();
    QStringList lines = pendingLines(pending);
    lines.append(Strings::t(QStringLiteral("They stay in this terminal's journal and come back at the next sign-in "
                                           "to this server and organisation.")));
    return lines.join(QLatin1Char('\n'));
}

QString paidUnplacedPrompt(int count)
{
    if (count <= 0)
        return QString();
    // The follow-up sentence is chosen by the same test as in counted(), so both halves of the
    // prompt agree in number.
    const QString more = count == 1 ? Strings::t(QStringLiteral("The payment was taken: the order can be placed "
                                                                "from the order queue without charging again."))
                                    : Strings::t(QStringLiteral("The payments were taken: the orders can be placed "
                                                                "from the order queue without charging again."));
    return counted(count, QStringLiteral("%1 paid order has not been placed."),
                   QStringLiteral("%1 paid orders have not been placed.")) +
           QLatin1Char(' ') + more;
}

QString paidUnplacedPrompt(const JournalPending &here, const JournalPending &elsewhere)
{
    QStringList lines;
    // Approved, and refused after payment: placed from the queue without charging again.
    const int placeable = here.paidUnplaced - here.paidUncertain;
    // With paidUnplaced 3 and paidUncertain 1, two orders are announced as placeable and the third
    // gets the line below. The split matters because sending an unconfirmed order blindly could
    // put it on the server twice.
    if (placeable > 0)
        lines.append(paidUnplacedPrompt(placeable));
    if (here.paidUncertain > 0)
        lines.append(counted(here.paidUncertain,
                             QStringLiteral("%1 paid order may already be on the server: check the server's orders "
                                            "for it in the order queue, then send it again or discard it."),
                             QStringLiteral("%1 paid orders may already be on the server: check the server's orders "
                                            "for them in the order queue, then send them again or discard them.")));
    if (elsewhere.paidUnplaced > 0)
        lines.append(counted(elsewhere.paidUnplaced,
                             QStringLiteral("%1 paid order was taken for another server: it is sent when a session "
                                            "with that server runs."),
                             QStringLiteral("%1 paid orders were taken for another server: they are sent when a "
                                            "session with that server runs.")));
    return lines.join(QLatin1Char('\n'));
}

QString elsewhereLine(int count)
{
    if (count <= 0)
        return QString();
    return counted(count, QStringLiteral("%1 order waits for another server."),
                   QStringLiteral("%1 orders wait for another server."));
}

QString serverText(const QString &label)
{
    return Strings::t(QStringLiteral("Server: %1")).arg(label);
}

QString changeServerQuestion(const JournalPending &pending, const QString &server)
{
    if (!pending.any())
        return QString();
    QStringList lines = pendingLines(pending);
    lines.append(Strings::t(QStringLiteral("They were taken for %1 and are sent only to it, at the next sign-in to "
                                           "it. Until then they wait in the order queue."))
                     .arg(server));
    return lines.join(QLatin1Char('\n'));
}

QString entryLine(const JournalEntry &entry)
{
    QStringList parts{entry.reference(), timeOf(entry.createdAt.toLocalTime()), amountInText(entry.draft.total)};
    const QString lines = linesSummary(entry.draft);
    // A draft without lines adds no part, which avoids a trailing separator.
    if (!lines.isEmpty())
        parts.append(lines);
    return parts.join(QStringLiteral(" · "));
}

QString orderDetail(const OrderSummary &order)
{
    QString detail = Strings::t(serviceTypeLabel(order.service));
    // The name is trimmed for the test as well as for display, so one made of spaces adds nothing.
    if (!order.customerName.trimmed().isEmpty())
        detail += QStringLiteral(" · ") + order.customerName.trimmed();
    return detail;
}

QString journalNoticesText(const QList<JournalNotice> &notices)
{
    // Paths and the database's words keep their own direction inside a right-to-left sentence: a
    // path's leading slash would otherwise be drawn at its far end.
    const bool isolate = Strings::isRightToLeft(Strings::currentLocale());
    QStringList lines;
    lines.reserve(notices.size());
    // The loop takes each notice by value because its arguments may be wrapped below; the caller's
    // list stays unchanged.
    for (JournalNotice notice : notices) {
        if (isolate) {
            // U+2068 opens an isolate whose direction follows its first strong character, and
            // U+2069 closes it. The two must stay paired, or the isolation would run on into the
            // rest of the line.
            for (QString &argument : notice.arguments)
                argument = QChar(0x2068) + argument + QChar(0x2069);
        }
        // The template is translated before the arguments are filled in, since a text already
        // holding a path would not match a translation key.
        lines.append(notice.filled(Strings::t(notice.text)));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace QueueLogic
