#pragma once

// The bodies a new order is posted with, one for each of the back office's two order endpoints,
// built from the draft when the order is taken.

#include "api/json_readers.h"
#include "domain/cart.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace HaldorOrderBodies {

// The terminal's own contract order; the store id goes in when one is set.
Json contractOrder(const OrderDraft &draft, const std::optional<QString> &storeId);
// The generic order with its entries, stamped with `timestamp` (see utcTimestamp).
Json genericOrder(const OrderDraft &draft, const QString &timestamp);
// The moment in UTC as 2024-05-01T18:30:05.123Z.
QString utcTimestamp(const QDateTime &moment);
// Service keys of the contract: "delivery", "collection", "dinein", "takeaway".
QString serviceKey(ServiceType service);

} // namespace HaldorOrderBodies
