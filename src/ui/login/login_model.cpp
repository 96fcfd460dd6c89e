/*
 * Starts a sign-in or a demo through AppState and turns the outcome into the state QML shows. Both
 * need commands to be set and do nothing while a sign-in runs.
 */
#include "login_model.h"

#include "common/property.h"

#include "state/app_state.h"
#include "ui/task_runner.h"

LoginModel::LoginModel(QObject *parent)
    : QObject(parent)
{}

void LoginModel::setCommands(AppState *commands)
{
    assignProperty(_commands, commands, this, &LoginModel::commandsChanged);
}

void LoginModel::signIn(const QString &tenancyName, const QString &userName, const QString &password)
{
    if (_busy || !_commands)
        return;
    _busy = true;
    _error.clear();
    Q_EMIT changed();
    // A successful sign-in replaces this screen; the model is then gone and nothing is called.
    auto finish = [this](const QString &failure) {
        _busy = false;
        _error = failure;
        Q_EMIT changed();
    };
    // Success passes an empty text and failure its message, so either end lowers busy through the
    // same steps.
    runTask(this, _commands->signIn(tenancyName, userName, password), [finish] { finish(QString()); }, finish);
}

void LoginModel::startDemo()
{
    if (_busy || !_commands)
        return;
    runTask(this, _commands->startDemo(), [] {}, [this](const QString &failure) {
        _error = failure;
        Q_EMIT changed();
    });
}
