// The back office's answer as the API client decodes it: status, content type and body bytes in,
// a JSON value or an ApiException with a readable text out, and nothing else.

#include "fuzz_answers.h"

#include <iterator>

namespace {

const int statuses[] = {200, 201, 204, 299, 300, 302, 400, 401, 403, 404, 405, 409, 500, 502, 503, 504};

const char *const contentTypes[] = {
    "application/json",
    "application/json; charset=utf-8",
    "application/json;charset=\"UTF-8\"",
    "text/html",
    "",
    "application/json; charset=utf-16",
    "application/json; charset=utf-16be",
    "application/json; charset=iso-8859-1",
    "text/plain; charset=no-such-charset",
    "application/problem+json",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input input(data, size);
    const uint8_t statusByte = input.byte();
    // Mostly the statuses servers really send; now and then any number at all.
    const int status = statusByte < 0xF0 ? statuses[statusByte % std::size(statuses)]
                                         : int(input.byte()) * 256 + int(input.byte()) - 100;
    const uint8_t typeByte = input.byte();
    const QByteArray contentType = typeByte < 0xE0 ? QByteArray(contentTypes[typeByte % std::size(contentTypes)])
                                                   : input.take(input.byte() % 64);
    const QByteArray body = input.rest();

    try {
        const Json value = ApiClient::handle(ApiAnswer{status, contentType, body});
        // A value is what callers dump into messages and tickets; it must survive that.
        (void)value.dump(-1, ' ', false, Json::error_handler_t::replace);
        fuzz::require(status >= 200 && status <= 299, "a failed status gave a value");
    } catch (const ApiException &error) {
        fuzz::require(!error.message().isEmpty(), "an error without a message");
        fuzz::require(error.statusCode() == status, "an error with another status");
        (void)error.toString();
    }
    return 0;
}
