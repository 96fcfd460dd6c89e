/*
 * Reads a whole fixture file into memory, aborting the test program if it cannot be opened.
 */
#include "test_support.h"

#include <QFile>

namespace testsupport {

QByteArray readTestData(const QString &name)
{
#ifdef POS_TEST_DATA_DIR
    const QString dir = QStringLiteral(POS_TEST_DATA_DIR);
#else
    // Resolved against the process's current working directory.
    const QString dir = QStringLiteral(".");
#endif
    QFile file(dir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("test data %s cannot be read", qPrintable(file.fileName()));
    return file.readAll();
}

} // namespace testsupport
