#pragma once

#include "api/json_readers.h"

#include <QCoroTask>
#include <QString>
#include <optional>

class ApiClient;
class LoginCaptcha;

// What a successful sign-in reports besides the token, which goes straight into the ApiClient.
struct LoginResult
{
    std::optional<qint64> userId;
    std::optional<qint64> expireInSeconds;
};

// Who is signed in, for the screens.
struct SessionInfo
{
    QString userDisplayName;
    QString tenantName;
};

// Signs the operator in to the back office and out again: organisation name to tenant id, user name
// and password to a bearer token kept in the ApiClient, and the session's names.
class AuthApi
{
public:
    AuthApi(ApiClient &client, LoginCaptcha &captcha);

    // None, without asking the server, for a blank name (the host); the tenant id for an available
    // organisation; ApiException for an inactive or unknown one.
    QCoro::Task<std::optional<qint64>> resolveTenant(QString tenancyName);
    // Clears the old token, resolves the organisation, then exchanges the credentials for a token.
    QCoro::Task<LoginResult> login(QString tenancyName, QString userName, QString password);
    QCoro::Task<SessionInfo> session();
    // Tells the server, ignoring any failure, and forgets the token in every case.
    QCoro::Task<void> logout();

    // The readers of the three answers, apart from the requests so they can be fed any bytes.
    // The organisation lookup: the tenant id of an available organisation; ApiException for an
    // inactive or unknown one; ApiTypeError for a "state" or "tenantId" that is not a number.
    static std::optional<qint64> tenantFromAnswer(const Json &answer, const QString &tenancyName);
    // The sign-in: the access token and what else it reports; ApiException without a token.
    struct SignIn
    {
        QString accessToken;
        LoginResult result;
    };
    static SignIn signInFromAnswer(const Json &answer);
    static SessionInfo sessionFromAnswer(const Json &answer);

private:
    ApiClient &_client;
    LoginCaptcha &_captcha;
};
