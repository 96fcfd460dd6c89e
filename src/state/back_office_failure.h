#pragma once

#include "state/order_journal.h"

#include <QString>
#include <exception>

// How a failed call to the back office is read: what to show, whether it speaks of the server,
// whether the session expired, and what it makes of an order that was being sent.
namespace BackOfficeFailure {

// The text screens show for it (for back-office errors: message, then details).
QString text(const std::exception_ptr &failure);

// Whether it failed for the server's sake: it could not be reached or did not answer in time, its
// answer could not be read, the session expired or was refused, the server broke down or does not
// offer the call. A refusal of what was sent (a 4xx about its content) says the server is up.
bool isServerFault(const std::exception_ptr &failure);

// The back office no longer takes the session's token.
bool isSessionExpiry(const std::exception_ptr &failure);

// What a failed sending attempt makes of an order: queued when the request certainly never left,
// rejected when the server answered with an error, uncertain otherwise (a success status with an
// unreadable body included).
EntryState entryStateAfter(const std::exception_ptr &failure);

} // namespace BackOfficeFailure
