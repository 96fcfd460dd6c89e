/*
 * Keeps one process-wide copy of the shared pointers, all null until provided.
 */
#include "screen_services.h"

namespace {
ScreenServices currentServices;
} // namespace

void ScreenServices::provide(const ScreenServices &services)
{
    currentServices = services;
}

const ScreenServices &ScreenServices::current()
{
    return currentServices;
}
