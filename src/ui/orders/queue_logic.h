#pragma once

// The rules behind the queue of orders the back office does not have yet: what each state is
// called, what the operator may do with an order in it, and what is said before giving one up or
// leaving with orders still in the journal.

#include "state/order_journal.h"

#include <QString>

namespace QueueLogic {

// "Waiting to be sent", "Not confirmed by the server", ...
QString stateLabel(EntryState state);
// The state's name with a capital, for QML ("Queued", "Uncertain", ...).
QString stateKey(EntryState state);

// "Send again" (or "Place order" for an approved payment): every open state but one on its way.
bool canSendAgain(EntryState state);
// Its label: "Place order" for an approved payment (it is not charged again), else "Send again".
QString sendLabel(EntryState state);
// "It is there": only an order that may have reached the server.
bool canConfirmPlaced(EntryState state);
bool canDiscard(EntryState state);

// What a toast says after sending: the server's number, or that it waits (`number` is then the
// entry's own `reference`).
QString sentMessage(const QString &number, const QString &reference);

// "2× Margherita · Large, 1× Cola"
QString linesSummary(const OrderDraft &draft);
// "Card £8.50", "Cash £12.00", "Unpaid"
QString paymentText(const JournalEntry &entry);

// What the operator confirms before an order is given up; a paid one says the payment must be refunded.
QString discardQuestion(const JournalEntry &entry);
// What stays in the journal if the session ends now; empty when nothing does.
QString leaveWarning(const JournalPending &pending);

} // namespace QueueLogic
