#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace TaskRunnerDetail {
// The text of a failure: what() of a standard exception (the API and agent errors carry their text
// form there), a fixed text for anything else.
QString failureText(const std::exception_ptr &failure);
// A failure nobody is left to show (its screen closed): it is written to the log, never dropped.
void reportOrphanFailure(const QString &text);
} // namespace TaskRunnerDetail

// Starts a coroutine from a screen and routes its outcome back to it: onValue gets the result (no
// argument for a task without one), onError the text of a failure. Both run only while `context`
// lives; a screen that has closed is not called back, and a failure it can no longer show goes to
// the log. The coroutine itself runs to its end either way, so a command that was started (an
// order on its way) is never cut off half-done.
template<typename T, typename OnValue, typename OnError>
void runTask(QObject *context, QCoro::Task<T> task, OnValue onValue, OnError onError)
{
    // Everything the coroutine needs is taken by value: nothing refers into the caller's frame.
    [](QPointer<QObject> guard, QCoro::Task<T> running, OnValue valueHandler,
       OnError errorHandler) -> QCoro::Task<void> {
        std::exception_ptr failure;
        if constexpr (std::is_void_v<T>) {
            try {
                co_await std::move(running);
            } catch (...) {
                failure = std::current_exception();
            }
            if (!failure) {
                if (guard)
                    valueHandler();
                co_return;
            }
        } else {
            std::optional<T> value;
            try {
                value.emplace(co_await std::move(running));
            } catch (...) {
                failure = std::current_exception();
            }
            if (!failure) {
                if (guard)
                    valueHandler(std::move(*value));
                co_return;
            }
        }
        const QString text = TaskRunnerDetail::failureText(failure);
        if (guard)
            errorHandler(text);
        else
            TaskRunnerDetail::reportOrphanFailure(text);
    }(QPointer<QObject>(context), std::move(task), std::move(onValue), std::move(onError));
}
