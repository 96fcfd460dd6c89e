#pragma once

// How an entry is kept in a row of the journal's orders table: states by name, times as UTC text,
// JSON as text, the draft as the journal's own JSON. Reading back never fails: what a damaged row
// lacks takes its default, and an unknown state reads as uncertain, for the operator to look at.

#include "state/order_journal.h"

#include <QList>
#include <QVariant>

class QSqlQuery;

namespace JournalRows {

QString stateName(EntryState state);
EntryState stateFromName(const QString &name);

// A text for a NOT NULL column: a null QString would bind as NULL.
QVariant textValue(const QString &text);
QString timeText(const QDateTime &moment);
QDateTime timeFrom(const QString &text);

// The payment's columns: payment_method, paid, approved_amount, terminal_answer.
QList<QVariant> paymentValues(const JournalPayment &payment);

// The entry in the current row of `query`, which selected JournalSchema::entryColumns().
JournalEntry entryFrom(const QSqlQuery &query);

// The draft as stored, and back; unknown or missing fields take their defaults.
Json draftToJson(const OrderDraft &draft);
OrderDraft draftFromJson(const Json &json);

} // namespace JournalRows
