#include "server_dialog_model.h"

#include "l10n/strings.h"
#include "state/app_state.h"
#include "ui/task_runner.h"

ServerDialogModel::ServerDialogModel(QObject *parent)
    : QObject(parent)
{}

void ServerDialogModel::setConfig(AppConfig *config)
{
    if (_config == config)
        return;
    _config = config;
    _address = config ? config->apiBaseUrl() : QString();
    Q_EMIT dependenciesChanged();
    Q_EMIT changed();
}

void ServerDialogModel::setCommands(AppState *commands)
{
    if (_commands == commands)
        return;
    _commands = commands;
    Q_EMIT dependenciesChanged();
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
    return _config ? _config->buildDefaultApiBaseUrl() : QString();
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
    if (_testing || !_commands)
        return;
    _testing = true;
    Q_EMIT changed();
    runTask(
        this, _commands->testConnection(_address),
        [this] { _finishTest(QStringLiteral("✓ ") + Strings::t(QStringLiteral("Connection OK"))); },
        [this](const QString &failure) { _finishTest(QStringLiteral("✗ ") + failure); });
}

void ServerDialogModel::_finishTest(const QString &result)
{
    _result = result;
    _testing = false;
    Q_EMIT changed();
}

QString ServerDialogModel::save()
{
    if (!_config)
        return QString();
    try {
        _config->setApiBaseUrl(_address);
    } catch (const std::exception &error) {
        _result = QStringLiteral("✗ ") + QString::fromUtf8(error.what());
        Q_EMIT changed();
        return QString();
    }
    return _config->apiBaseUrl();
}
