#include "login_model.h"

#include "state/app_state.h"

namespace {

QCoro::Task<void> runSignIn(QPointer<LoginModel> model, QPointer<AppState> state, QString tenancyName,
                            QString userName, QString password, std::function<void(QString)> finish)
{
    QString failure;
    try {
        co_await state->signIn(tenancyName, userName, password);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    // The screen may be gone by now (a successful sign-in replaces it).
    if (model)
        finish(failure);
}

QCoro::Task<void> runDemo(QPointer<AppState> state)
{
    co_await state->startDemo();
}

} // namespace

LoginModel::LoginModel(QObject *parent)
    : QObject(parent)
{}

void LoginModel::setState(AppState *state)
{
    if (_state == state)
        return;
    _state = state;
    Q_EMIT stateChanged();
}

void LoginModel::signIn(const QString &tenancyName, const QString &userName, const QString &password)
{
    if (_busy || !_state)
        return;
    _busy = true;
    _error.clear();
    Q_EMIT changed();
    QPointer<LoginModel> self(this);
    runSignIn(self, _state, tenancyName, userName, password, [self](const QString &failure) {
        self->_busy = false;
        self->_error = failure;
        Q_EMIT self->changed();
    });
}

void LoginModel::startDemo()
{
    if (_busy || !_state)
        return;
    runDemo(_state);
}
