/*
 * Sorts a failed call by rethrowing the captured exception and letting the catch clauses choose
 * the answer by type. The functions share no state, and `failure` must hold an exception, since
 * rethrowing a null pointer is undefined.
 */
#include "back_office_failure.h"

#include "api/api_client.h"
#include "api/api_exception.h"

namespace BackOfficeFailure {

QString text(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

bool isServerFault(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const UnreadableAnswerException &) {
        return true;
    } catch (const ApiException &error) {
        // An error without a status counts as 0 and so not as the server's fault. 503 and 404 give
        // true, 422 gives false.
        const int status = error.statusCode().value_or(0);
        return status >= 500 || status == 401 || status == 403 || status == 404 || status == 405;
    } catch (const HttpClientException &) {
        return true;
    } catch (const ApiTypeError &) {
        return true;
    } catch (...) {
        return false;
    }
}

bool isSessionExpiry(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &error) {
        // An empty status never equals 401, so an error without one is not taken for an expiry.
        return error.statusCode() == 401;
    } catch (...) {
        return false;
    }
}

EntryState entryStateAfter(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const UnreadableAnswerException &) {
        // A success status came back, only its body was lost on the way: the order may be stored.
        return EntryState::uncertain;
    } catch (const ApiException &) {
        return EntryState::rejected;
    } catch (const HttpClientException &error) {
        // Only a request known not to have left goes back to queued; sending again one that did
        // leave could place the order twice.
        return error.requestSent() ? EntryState::uncertain : EntryState::queued;
    } catch (...) {
        // Nothing says the request did not leave.
        return EntryState::uncertain;
    }
}

} // namespace BackOfficeFailure
