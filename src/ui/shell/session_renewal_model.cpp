/*
 * Turns an expired session into a password question and the answer into a renewal. AppState holds
 * whether the session is expired; this model adds only the busy flag and the last error. An expiry
 * report leads to expired, then renew runs the renewal as a task that ends in renewed or in an
 * error text.
 */
#include "session_renewal_model.h"

#include "common/property.h"

#include "l10n/strings.h"
#include "ui/task_runner.h"

SessionRenewalModel::SessionRenewalModel(QObject *parent)
    : QObject(parent)
{}

void SessionRenewalModel::setCommands(AppState *commands)
{
    // Two signals are followed, so the connections are kept as a list, made anew for the AppState
    // given.
    const auto follow = [this](AppState *now) {
        return QList<QMetaObject::Connection>{
            connect(now, &AppState::sessionExpiryReported, this,
                    [this] {
                        // changed goes first, so pending and message are up to date when expired
                        // is handled.
                        Q_EMIT changed();
                        Q_EMIT expired();
                    }),
            connect(now, &AppState::sessionRenewed, this, &SessionRenewalModel::changed),
        };
    };
    if (!assignFollowed(_commands, commands, _connections, follow))
        return;
    Q_EMIT commandsChanged();
    Q_EMIT changed();
}

QString SessionRenewalModel::message() const
{
    if (!_commands)
        return QString();
    return Strings::t(QStringLiteral("Enter the password of %1 to carry on. The basket and any payment are kept."))
        // Isolated, so a Latin name keeps its order inside a right-to-left sentence.
        .arg(QChar(0x2068) + _commands->signedInUser() + QChar(0x2069));
}

void SessionRenewalModel::renew(const QString &password)
{
    if (_busy || !pending())
        return;
    _busy = true;
    // The previous reason is removed at once, so it does not stand beside the new attempt.
    _error.clear();
    Q_EMIT changed();
    runTask(
        this, _commands->renewSession(password),
        [this] {
            _busy = false;
            Q_EMIT changed();
            Q_EMIT renewed();
        },
        [this](const QString &text) {
            _busy = false;
            // A failure is kept as text and has no signal of its own; with busy cleared the
            // operator can try again.
            _error = text;
            Q_EMIT changed();
        });
}
