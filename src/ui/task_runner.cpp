#include "task_runner.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcScreenTasks, "pos.ui.tasks")

namespace TaskRunnerDetail {

QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void reportOrphanFailure(const QString &text)
{
    qCWarning(lcScreenTasks, "A command failed after its screen had closed: %s", qPrintable(text));
}

} // namespace TaskRunnerDetail
