#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

// Where the answer to a sign-in captcha would come from. This build has no captcha: every sign-in
// sends a null answer.
class LoginCaptcha
{
public:
    virtual ~LoginCaptcha() = default;
    virtual QCoro::Task<std::optional<QString>> solve();
};
