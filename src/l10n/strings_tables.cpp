/*
 * Holds the Farsi and Arabic rows; both lists are empty, so lookups return the English text.
 */
#include "strings.h"

namespace Strings {

const QList<QPair<QString, QString>> &farsiTable()
{
    static const QList<QPair<QString, QString>> rows{};
    return rows;
}

const QList<QPair<QString, QString>> &arabicTable()
{
    static const QList<QPair<QString, QString>> rows{};
    return rows;
}

} // namespace Strings
