#pragma once

// The rules behind the queue of orders the back office does not have yet: what each state is
// called, what the operator may do with an order in it, and what is said before giving one up or
// leaving with orders still in the journal.

#include "state/order_journal.h"

#include <QString>
#include <QStringList>

namespace QueueLogic {

// "Waiting to be sent", "Not confirmed by the server", ...
QString stateLabel(EntryState state);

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
// "Card £8.50", "Cash £12.00", "Unpaid"; the amount marked to read left to right in any language.
QString paymentText(const JournalEntry &entry);

// "L-5 · 12:03 · £23.50 · 2× Margherita": the order as the operator compares it with the server's
// (the amount marked as in paymentText).
QString entryLine(const JournalEntry &entry);
// "Dine-in · Eleanor", "Takeaway": what tells a server's order apart besides number, time and total.
QString orderDetail(const OrderSummary &order);

// What the operator confirms before an order is given up; a paid one says the payment must be refunded.
QString discardQuestion(const JournalEntry &entry);
// One line per kind of order still in the journal ("2 orders wait to be sent."); none when empty.
QStringList pendingLines(const JournalPending &pending);
// What stays in the journal if the session ends now; empty when nothing does.
QString leaveWarning(const JournalPending &pending);
// Said at sign-in when payments from before have no order yet; empty when there are none.
QString paidUnplacedPrompt(int count);
// The same, told apart by what the operator can do: place the orders of approved or refused
// payments, check the server for unconfirmed ones, and wait for the server the others' journals
// were kept for (`elsewhere`: those journals' counts).
QString paidUnplacedPrompt(const JournalPending &here, const JournalPending &elsewhere);
// "2 orders wait for another server."; empty when none do.
QString elsewhereLine(int count);
// "Server: backoffice.example.com · harbour", what an entry in the queue shows it belongs to.
QString serverText(const QString &label);
// Asked before the server address changes while orders of the session's server are unfinished; empty
// when none are. `server`: the session's server as the queue names it.
QString changeServerQuestion(const JournalPending &pending, const QString &server);
// What went wrong with the journals, one line each, in the screen's language; paths and the
// database's words stay as they are.
QString journalNoticesText(const QList<JournalNotice> &notices);

} // namespace QueueLogic
