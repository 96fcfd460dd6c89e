// The three answers of a sign-in: the organisation lookup, the token exchange and the session. Each
// either gives its value or fails with a message the sign-in screen can show.

#include "fuzz_answers.h"

#include "api/auth_api.h"

namespace {

template<typename Read>
void readOrRefuse(Read read)
{
    try {
        read();
    } catch (const ApiException &error) {
        fuzz::require(!error.toString().isEmpty(), "a refusal without a message");
    } catch (const ApiTypeError &error) {
        fuzz::require(!error.message().isEmpty(), "a type error without a message");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<Json> answer = fuzz::answerOf(fuzz::bytesOf(data, size));
    if (!answer)
        return 0;
    readOrRefuse([&] { (void)AuthApi::tenantFromAnswer(*answer, QStringLiteral(" Harbour Grill ")); });
    readOrRefuse([&] {
        const AuthApi::SignIn signIn = AuthApi::signInFromAnswer(*answer);
        fuzz::require(!signIn.accessToken.isEmpty(), "a sign-in without a token");
    });
    readOrRefuse([&] { (void)AuthApi::sessionFromAnswer(*answer); });
    return 0;
}
