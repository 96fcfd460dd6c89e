/*
 * Completes with no answer, which login() sends as JSON null.
 */
#include "captcha.h"

QCoro::Task<std::optional<QString>> LoginCaptcha::solve()
{
    co_return std::nullopt;
}
