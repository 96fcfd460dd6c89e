#include "data/pos_repository.h"

// Out of line so the interface's vtable is emitted in one place.
PosRepository::~PosRepository() = default;

OrderBodies PosRepository::orderBodies(const OrderDraft &, const QDateTime &) const
{
    return {};
}

QCoro::Task<QString> PosRepository::sendOrder(OrderDraft draft, OrderBodies bodies)
{
    // Sources that post nothing build the order from the draft. (Coroutine parameters are all
    // named: GCC 12 mishandles unnamed ones.)
    Q_UNUSED(bodies);
    co_return co_await submitOrder(std::move(draft));
}
