#pragma once

// Raw bytes as a back-office answer: the readers of answers are fed what the API client makes of a
// body, so every target sees exactly the values a real request would hand over.

#include "fuzz_support.h"

#include "api/api_client.h"
#include "api/api_exception.h"

namespace fuzz {

// The value a successful answer with this body hands to its caller, exactly as a request does;
// none when the body is refused (an envelope that reports a failure, or no JSON at all).
inline std::optional<Json> answerOf(const QByteArray &body)
{
    try {
        return ApiClient::handle(ApiAnswer{200, "application/json", body});
    } catch (const ApiException &) {
        return std::nullopt;
    }
}

} // namespace fuzz
