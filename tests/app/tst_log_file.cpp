#include "app/log_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray numbered(int i)
{
    return QByteArray("line ") + QByteArray::number(i).rightJustified(4, '0'); // 9 bytes
}

} // namespace

class TestLogFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void staysBounded_data()
    {
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("written");
        QTest::addRow("fits in one file") << 1000 << 3 << 20;
        QTest::addRow("rotates, fewer than kept") << 50 << 3 << 12;
        QTest::addRow("rotates past what is kept") << 50 << 3 << 200;
        QTest::addRow("keeps no old file") << 50 << 0 << 40;
    }

    // Whatever is written, the files together stay within their limits, every file starts with a
    // whole line, and what is kept is the newest lines in order with none missing.
    void staysBounded()
    {
        QFETCH(int, maxBytes);
        QFETCH(int, keep);
        QFETCH(int, written);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("logs"));
        LogFile log(folder, QStringLiteral("till"), {maxBytes, keep});
        for (int i = 0; i < written; ++i)
            QVERIFY(log.write(numbered(i)));

        QStringList kept;
        for (int n = keep; n >= 1; --n)
            kept += linesOf(log.oldPath(n));
        kept += linesOf(log.path());
        QVERIFY(!QFile::exists(log.oldPath(keep + 1)));
        const QStringList files = QDir(folder).entryList(QDir::Files);
        QVERIFY2(files.size() <= keep + 1, qPrintable(files.join(QLatin1Char(' '))));
        for (const QString &name : files)
            QVERIFY2(QFileInfo(QDir(folder).filePath(name)).size() <= maxBytes + 2, qPrintable(name)); // CR LF

        QVERIFY(!kept.isEmpty());
        QCOMPARE(kept.constLast(), QString::fromLatin1(numbered(written - 1)));
        const int first = written - int(kept.size());
        for (int i = 0; i < kept.size(); ++i)
            QCOMPARE(kept.at(i), QString::fromLatin1(numbered(first + i)));
        if (maxBytes >= written * 10)
            QCOMPARE(first, 0);
    }

    void lastLines_data()
    {
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("expected");
        QTest::addRow("all in the current file") << 1000 << 20 << 5 << 5;
        QTest::addRow("reaches into the files set aside") << 50 << 30 << 12 << 12;
        QTest::addRow("more than is kept") << 50 << 200 << 100 << -1; // all the five files hold
        QTest::addRow("nothing written yet") << 50 << 0 << 10 << 0;
    }

    // The newest lines in the order written, taken across the files set aside, never more than is
    // kept.
    void lastLines()
    {
        QFETCH(int, maxBytes);
        QFETCH(int, written);
        QFETCH(int, asked);
        QFETCH(int, expected);
        QTemporaryDir dir;
        LogFile log(dir.path(), QStringLiteral("till"), {maxBytes, 4});
        for (int i = 0; i < written; ++i)
            QVERIFY(log.write(numbered(i)));
        QStringList wanted;
        if (expected < 0) {
            for (int n = 4; n >= 1; --n)
                wanted += linesOf(log.oldPath(n));
            wanted += linesOf(log.path());
            QVERIFY(wanted.size() < asked);
        } else {
            for (int i = written - expected; i < written; ++i)
                wanted.append(QString::fromLatin1(numbered(i)));
        }
        QCOMPARE(log.lastLines(asked), wanted);
    }

    // A new run carries on in the same file.
    void nextRunAppends()
    {
        QTemporaryDir dir;
        {
            LogFile first(dir.path(), QStringLiteral("till"));
            QVERIFY(first.write("first run"));
        }
        LogFile second(dir.path(), QStringLiteral("till"));
        QVERIFY(second.write("second run"));
        QCOMPARE(linesOf(second.path()), (QStringList{QStringLiteral("first run"), QStringLiteral("second run")}));
        QCOMPARE(second.path(), QDir(dir.path()).filePath(QStringLiteral("till.log")));
    }

    // A folder that cannot be made is reported, not a crash.
    void unwritableFolderFails()
    {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(QStringLiteral("not-a-folder"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        LogFile log(QDir(blocker).filePath(QStringLiteral("logs")), QStringLiteral("till"));
        QVERIFY(!log.write("lost"));
        QVERIFY(!log.write("lost again"));
    }
};

QTEST_GUILESS_MAIN(TestLogFile)
#include "tst_log_file.moc"
