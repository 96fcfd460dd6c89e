/*
 * Gives superseded reads their own exception type and recognises it by rethrowing a stored
 * failure; a null one gives false.
 */
#include "background_read.h"

ReadSuperseded::ReadSuperseded()
    : std::runtime_error("The read was superseded by a newer one.")
{}

bool isSuperseded(const std::exception_ptr &failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const ReadSuperseded &) {
        return true;
    } catch (...) {
    }
    return false;
}
