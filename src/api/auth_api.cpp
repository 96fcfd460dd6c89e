/*
 * Turns an organisation name and credentials into a tenant id and a bearer token, both held by the
 * ApiClient. login() drives the sequence: it drops the old token, stores the tenant id, waits for
 * the captcha answer and only then posts the credentials. The lookup, sign-in and session answers
 * each go through a static reader that sends nothing. Failures reach the caller as exceptions,
 * except in logout(), which swallows them.
 */
#include "auth_api.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/captcha.h"
#include "api/json_readers.h"

AuthApi::AuthApi(ApiClient &client, LoginCaptcha &captcha)
    : _client(client)
    , _captcha(captcha)
{}

QCoro::Task<std::optional<qint64>> AuthApi::resolveTenant(QString tenancyName)
{
    const QString name = tenancyName.trimmed();
    if (name.isEmpty())
        co_return std::nullopt;

    Json body = Json::object();
    body["tenancyName"] = name.toStdString();
    const Json result =
        co_await _client.post(QStringLiteral("api/services/app/Account/IsTenantAvailable"), std::move(body));

    co_return tenantFromAnswer(result, tenancyName);
}

std::optional<qint64> AuthApi::tenantFromAnswer(const Json &answer, const QString &tenancyName)
{
    // An absent state matches neither number below and ends as "not found".
    const std::optional<qint64> state = JsonRead::integer(answer, "state");
    if (state == 1)
        return JsonRead::integer(answer, "tenantId");
    if (state == 2)
        throw ApiException(QStringLiteral("This organisation is inactive."));
    throw ApiException(QStringLiteral("Organisation \"%1\" was not found.").arg(tenancyName));
}

QCoro::Task<LoginResult> AuthApi::login(QString tenancyName, QString userName, QString password)
{
    _client.setAccessToken(std::nullopt);
    _client.setTenantId(co_await resolveTenant(tenancyName));
    const std::optional<QString> captcha = co_await _captcha.solve();

    const QString tenancy = tenancyName.trimmed();
    Json body = Json::object();
    body["userNameOrEmailAddress"] = userName.trimmed().toStdString();
    body["password"] = password.toStdString();
    // A blank organisation is sent as JSON null, not as an empty string.
    body["tenancyName"] = tenancy.isEmpty() ? Json() : Json(tenancy.toStdString());
    body["captchaResponse"] = captcha ? Json(captcha->toStdString()) : Json();
    body["rememberClient"] = true;

    const Json result = co_await _client.post(QStringLiteral("api/TokenAuth/Authenticate"), std::move(body));

    // Read everything before keeping the token, so that a failed sign-in never leaves one behind.
    SignIn signIn = signInFromAnswer(result);
    _client.setAccessToken(signIn.accessToken);
    co_return signIn.result;
}

AuthApi::SignIn AuthApi::signInFromAnswer(const Json &answer)
{
    // An answer that is not an object, or a null token, reads as the empty text and is refused
    // below.
    const QString token = JsonRead::text(answer, "accessToken", QString());
    if (!answer.is_object() || token.isEmpty())
        throw ApiException(QStringLiteral("Sign-in failed: the server returned no access token."));
    // Either integer() call may throw ApiTypeError; login() has not stored the token by then.
    return {token, LoginResult{JsonRead::integer(answer, "userId"), JsonRead::integer(answer, "expireInSeconds")}};
}

QCoro::Task<SessionInfo> AuthApi::session()
{
    const Json result =
        co_await _client.get(QStringLiteral("api/services/app/Session/GetCurrentLoginInformations"));
    co_return sessionFromAnswer(result);
}

SessionInfo AuthApi::sessionFromAnswer(const Json &answer)
{
    const Json *user = JsonRead::object(answer, "user");
    const Json *tenant = JsonRead::object(answer, "tenant");
    // Stands in for a missing user and must live as long as the pointer to it; all names then read
    // as empty.
    const Json noUser = Json::object();
    if (!user)
        user = &noUser;

    QStringList names;
    // Empty parts are skipped, so "Ann" with a null surname gives "Ann" without a trailing space.
    for (const char *key : {"name", "surname"}) {
        const QString part = JsonRead::text(*user, key, QString());
        if (!part.isEmpty())
            names.append(part);
    }
    SessionInfo info;
    info.userDisplayName = names.join(QLatin1Char(' '));
    if (info.userDisplayName.isEmpty())
        info.userDisplayName = JsonRead::text(*user, "userName", QString());
    if (tenant) {
        info.tenantName = JsonRead::text(*tenant, "name", QString());
        JsonRead::integer(*tenant, "id"); // an id that is not a number means the answer is not a session
    }
    return info;
}

QCoro::Task<void> AuthApi::logout()
{
    // The request is made while the client still holds the token; clearing it first would log out
    // without one.
    try {
        co_await _client.get(QStringLiteral("api/TokenAuth/LogOut"));
    } catch (...) {
        // Signing out locally must always work; the server forgets the token on its own.
    }
    _client.setAccessToken(std::nullopt);
}
