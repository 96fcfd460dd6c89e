/*
 * Holds the parts of runTask that need no template, so the failure conversion and the logging
 * category stay out of the header.
 */
#include "task_runner.h"

#include "state/back_office_failure.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcScreenTasks, "pos.ui.tasks")

namespace TaskRunnerDetail {

QString failureText(const std::exception_ptr &failure)
{
    return BackOfficeFailure::text(failure);
}

void reportOrphanFailure(const QString &text)
{
    qCWarning(lcScreenTasks, "A command failed after its screen had closed: %s", qPrintable(text));
}

} // namespace TaskRunnerDetail
