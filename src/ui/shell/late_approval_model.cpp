/*
 * Shows the first entry of AppState's list of late approvals and hands the operator's answer back
 * to AppState. The model keeps no copy of the list: when lateApprovalsChanged arrives, the getters
 * read whichever entry is then first. Placing runs as a task and blocks both answers until it
 * ends, while a refund is a plain call.
 */
#include "late_approval_model.h"

#include "common/property.h"

#include "l10n/strings.h"
#include "state/app_state.h"
#include "ui/formats.h"
#include "ui/task_runner.h"

LateApprovalModel::LateApprovalModel(QObject *parent)
    : QObject(parent)
{}

void LateApprovalModel::setCommands(AppState *commands)
{
    if (!assignFollowed(_commands, commands, _connection, &AppState::lateApprovalsChanged, this, &LateApprovalModel::changed))
        return;
    Q_EMIT commandsChanged();
    Q_EMIT changed();
}

bool LateApprovalModel::pending() const
{
    return _commands && !_commands->lateApprovals().isEmpty();
}

bool LateApprovalModel::recorded() const
{
    // pending() has to come first, since constFirst must not be called on an empty list.
    return pending() && _commands->lateApprovals().constFirst().entryId > 0;
}

QString LateApprovalModel::message() const
{
    if (!pending())
        return QString();
    const LateCardApproval &late = _commands->lateApprovals().constFirst();
    // The left-to-right marks (U+200E) on both sides keep the amount in order inside a
    // right-to-left sentence.
    QString text = Strings::t(QStringLiteral("The card terminal approved a cancelled payment")) +
                   QStringLiteral(": ") + QChar(0x200E) + money(late.amount) + QChar(0x200E) + QStringLiteral(". ");
    text += late.entryId > 0
                ? Strings::t(QStringLiteral("Place the order it was taken for, or refund it on the card machine."))
                : Strings::t(QStringLiteral("It could not be recorded. Refund it on the card machine."));
    return text;
}

void LateApprovalModel::place()
{
    if (_busy || !recorded())
        return;
    _busy = true;
    Q_EMIT changed();
    // The id is taken once, before the task starts. The callbacks do not look at the list, whose
    // first entry may be another payment by then.
    const qint64 entryId = _commands->lateApprovals().constFirst().entryId;
    runTask(
        this, _commands->placeLateApproval(entryId),
        [this](const QString &number) {
            _busy = false;
            Q_EMIT changed();
            Q_EMIT placed(number, JournalEntry::isLocalReference(number));
        },
        [this](const QString &text) {
            _busy = false;
            Q_EMIT changed();
            Q_EMIT failed(text);
        });
}

void LateApprovalModel::refund()
{
    // Asks for pending() and not recorded(), because a payment the journal could not take can
    // still be refunded.
    if (_busy || !pending())
        return;
    _commands->refundLateApproval(_commands->lateApprovals().constFirst().entryId);
}
