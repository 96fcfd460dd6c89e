/*
 * Returns the POS_VERSION macro, which must expand to a string literal.
 */
#include "core_version.h"

QString posVersion()
{
    return QStringLiteral(POS_VERSION);
}
