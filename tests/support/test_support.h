#pragma once

#include <QCoroTask>
#include <QString>
#include <QTemporaryDir>
#include <exception>
#include <optional>
#include <variant>

namespace testsupport {

// The outcome of an awaited task: its value, or the exception it threw.
template<typename T>
struct Outcome
{
    std::optional<T> value;
    std::exception_ptr error;

    bool ok() const { return !error; }
    // The text of the thrown exception, for assertions on error messages.
    QString errorText() const
    {
        if (!error)
            return QString();
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
            return QStringLiteral("unknown exception");
        }
    }
};

// QCoro::waitFor hangs on a task that throws; this runs the task in a wrapper that catches, and
// spins the event loop until it ends.
template<typename T>
Outcome<T> await(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    auto wrapper = [](QCoro::Task<T> inner, Outcome<T> *out) -> QCoro::Task<> {
        try {
            out->value.emplace(co_await std::move(inner));
        } catch (...) {
            out->error = std::current_exception();
        }
    };
    QCoro::waitFor(wrapper(std::move(task), &outcome));
    return outcome;
}

struct Done
{};

inline Outcome<Done> await(QCoro::Task<void> task)
{
    Outcome<Done> outcome;
    auto wrapper = [](QCoro::Task<void> inner, Outcome<Done> *out) -> QCoro::Task<> {
        try {
            co_await std::move(inner);
            out->value.emplace();
        } catch (...) {
            out->error = std::current_exception();
        }
    };
    QCoro::waitFor(wrapper(std::move(task), &outcome));
    return outcome;
}

// A fixture file from tests/data.
QByteArray readTestData(const QString &name);

} // namespace testsupport
