#include "shell_model.h"

#include "l10n/strings.h"
#include "shell_logic.h"
#include "state/app_state.h"
#include "ui/theme.h"

namespace {

QCoro::Task<void> runRefresh(QPointer<AppState> state)
{
    co_await state->refreshAll();
}

QCoro::Task<void> runSignOut(QPointer<AppState> state)
{
    co_await state->signOut();
}

} // namespace

ShellModel::ShellModel(QObject *parent)
    : QObject(parent)
{}

void ShellModel::setState(AppState *state)
{
    if (_state == state)
        return;
    disconnect(_stateConnection);
    disconnect(_agentConnection);
    _state = state;
    if (state) {
        _stateConnection = connect(state, &AppState::changed, this, &ShellModel::changed);
        _agentConnection = connect(&state->agent(), &AgentClient::changed, this, &ShellModel::changed);
    }
    Q_EMIT stateChanged();
    Q_EMIT changed();
}

QString ShellModel::title() const
{
    if (!_state)
        return QString();
    return _state->config().brand().displayName + QStringLiteral("  ·  ") + _state->storeName();
}

int ShellModel::ordersBadge() const
{
    return _state ? openOrderCount(_state->orders()) : 0;
}

int ShellModel::tablesBadge() const
{
    return _state ? busyTableCount(_state->tables()) : 0;
}

QString ShellModel::serverLabel() const
{
    if (!_state)
        return QString();
    if (_state->mode() == SessionMode::demo)
        return Strings::t(QStringLiteral("Demo mode"));
    return Strings::t(QStringLiteral("Server")) + QStringLiteral(": ") +
           serverAddressLabel(_state->config().apiBaseUrl());
}

QColor ShellModel::serverColor() const
{
    if (_state && _state->mode() == SessionMode::demo)
        return Theme::orange();
    return _state && _state->hasError() ? Theme::red() : Theme::green();
}

QString ShellModel::agentLabel() const
{
    if (!_state)
        return QString();
    return Strings::t(QStringLiteral("Local agent")) + QStringLiteral(": ") + Strings::t(_state->agent().stateLabel());
}

QColor ShellModel::agentColor() const
{
    return _state ? _state->agent().stateColor() : Theme::grey();
}

QString ShellModel::tabLabel(int index) const
{
    static const char *const labels[] = {"Menu", "Orders", "Tables", "Management"};
    if (index < 0 || index > 3)
        return QString();
    return Strings::t(QString::fromLatin1(labels[index])).toUpper();
}

void ShellModel::choose(const QString &value)
{
    if (!_state)
        return;
    if (value == QLatin1String("out")) {
        runSignOut(_state);
        return;
    }
    const QString code = value.mid(5);
    if (value.startsWith(QLatin1String("lang_")) &&
        (code == QLatin1String("en") || code == QLatin1String("fa") || code == QLatin1String("ar"))) {
        try {
            _state->config().setLocaleCode(code);
        } catch (const std::exception &error) {
            Q_EMIT failed(QString::fromUtf8(error.what()));
        }
    }
}

void ShellModel::refresh()
{
    if (_state)
        runRefresh(_state);
}
