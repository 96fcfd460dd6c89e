#include "server_dialog_model.h"

#include "l10n/strings.h"
#include "state/app_state.h"

QCoro::Task<void> runConnectionTest(QPointer<ServerDialogModel> model, QPointer<AppState> state, QString address)
{
    AppConfig &config = state->config();
    const QString previous = config.apiBaseUrl();
    QString result;
    try {
        config.setApiBaseUrl(address);
        co_await state->api().get(QStringLiteral("AbpUserConfiguration/GetAll"));
        result = QStringLiteral("✓ ") + Strings::t(QStringLiteral("Connection OK"));
    } catch (const std::exception &error) {
        result = QStringLiteral("✗ ") + QString::fromUtf8(error.what());
        try {
            if (state)
                state->config().setApiBaseUrl(previous);
        } catch (const std::exception &) {
            // The store refused the first write too; the address in use never changed.
        }
    }
    if (model)
        model->_finishTest(result);
}

ServerDialogModel::ServerDialogModel(QObject *parent)
    : QObject(parent)
{}

void ServerDialogModel::setState(AppState *state)
{
    if (_state == state)
        return;
    _state = state;
    _address = state ? state->config().apiBaseUrl() : QString();
    Q_EMIT stateChanged();
    Q_EMIT changed();
}

void ServerDialogModel::setAddress(const QString &address)
{
    if (_address == address)
        return;
    _address = address;
    Q_EMIT changed();
}

QString ServerDialogModel::defaultAddress() const
{
    return _state ? _state->config().buildDefaultApiBaseUrl() : QString();
}

QString ServerDialogModel::exampleAddress() const
{
    const QString address = defaultAddress();
    return address.isEmpty() ? address : address + QLatin1Char('/');
}

void ServerDialogModel::resetToDefault()
{
    setAddress(defaultAddress());
}

void ServerDialogModel::testConnection()
{
    if (_testing || !_state)
        return;
    _testing = true;
    Q_EMIT changed();
    runConnectionTest(QPointer<ServerDialogModel>(this), _state, _address);
}

void ServerDialogModel::_finishTest(const QString &result)
{
    _result = result;
    _testing = false;
    Q_EMIT changed();
}

QString ServerDialogModel::save()
{
    if (!_state)
        return QString();
    try {
        _state->config().setApiBaseUrl(_address);
    } catch (const std::exception &error) {
        _result = QStringLiteral("✗ ") + QString::fromUtf8(error.what());
        Q_EMIT changed();
        return QString();
    }
    return _state->config().apiBaseUrl();
}
