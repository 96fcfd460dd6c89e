#pragma once

// Reading a back-office answer (parsing and mapping it into records) runs on a worker thread, so a
// large menu never freezes the screen. The result comes back as a value on the caller's thread.
// A read can be made pointless while it runs: by a newer read of the same data or by the end of the
// session. It then stops at its next check and fails with ReadSuperseded, which callers drop
// quietly: a stale result is never applied.

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

class ReadSuperseded : public std::runtime_error
{
public:
    ReadSuperseded();
};

bool isSuperseded(const std::exception_ptr &failure);

// Hands out tickets to reads. next() supersedes every older ticket of this gate; current() joins
// the reads running now; supersedeAll() ends them all (the session is over).
class ReadGate
{
public:
    class Ticket
    {
    public:
        bool superseded() const { return _latest->load(std::memory_order_relaxed) != _id; }
        // Throws ReadSuperseded when the read is no longer wanted.
        void check() const
        {
            if (superseded())
                throw ReadSuperseded();
        }

    private:
        friend class ReadGate;
        Ticket(std::shared_ptr<const std::atomic<quint64>> latest, quint64 id)
            : _latest(std::move(latest))
            , _id(id)
        {}
        std::shared_ptr<const std::atomic<quint64>> _latest;
        quint64 _id;
    };

    Ticket next() { return Ticket(_latest, ++*_latest); }
    Ticket current() const { return Ticket(_latest, _latest->load()); }
    void supersedeAll() { ++*_latest; }

private:
    std::shared_ptr<std::atomic<quint64>> _latest = std::make_shared<std::atomic<quint64>>(0);
};

namespace BackgroundRead {

template<typename T>
struct Settled
{
    std::optional<T> value;
    std::exception_ptr failure;
};

template<typename T>
QCoro::Task<T> awaitSettled(QFuture<Settled<T>> future)
{
    Settled<T> settled = co_await future;
    if (settled.failure)
        std::rethrow_exception(settled.failure);
    co_return std::move(*settled.value);
}

} // namespace BackgroundRead

// Runs `work` (a callable without arguments that gives a value or throws) on Qt's thread pool and
// completes with its value, or its exception, on the calling thread. `work` must own what it reads.
template<typename Work>
QCoro::Task<std::invoke_result_t<const Work &>> readInBackground(Work work)
{
    using T = std::invoke_result_t<const Work &>;
    QFuture<BackgroundRead::Settled<T>> future = QtConcurrent::run([work = std::move(work)] {
        BackgroundRead::Settled<T> settled;
        try {
            settled.value.emplace(work());
        } catch (...) {
            settled.failure = std::current_exception();
        }
        return settled;
    });
    return BackgroundRead::awaitSettled<T>(std::move(future));
}
