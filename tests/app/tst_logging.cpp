#include "app/logging.h"
#include "logging/log_categories.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sstream>

namespace {

QStringList forwarded;
QtMessageHandler testHandler = nullptr;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    forwarded.append(message);
    if (testHandler)
        testHandler(type, context, message);
}

} // namespace

class TestLogging : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Whatever handled messages before keeps getting them.
        testHandler = qInstallMessageHandler(capture);
        Logging::install();
        Logging::install(); // a second call must not chain the recorder to itself
    }

    void keepsNewestLinesOldestFirst()
    {
        const int total = int(Logging::recentLineCount) + 7;
        for (int i = 0; i < total; ++i)
            qCInfo(lcState).noquote() << QStringLiteral("line %1").arg(i);
        const QStringList lines = Logging::recentLines();
        QCOMPARE(lines.size(), qsizetype(Logging::recentLineCount));
        QVERIFY2(lines.first().endsWith(QStringLiteral(" I pos.state: line 7")), qPrintable(lines.first()));
        QVERIFY2(lines.last().endsWith(QStringLiteral(" I pos.state: line %1").arg(total - 1)), qPrintable(lines.last()));
        QVERIFY(forwarded.contains(QStringLiteral("line 0")));
        QCOMPARE(forwarded.count(QStringLiteral("line 1")), 1);
    }

    // The crash handler's copy matches what ordinary code reads.
    void crashHandlerCopyMatches()
    {
        qCWarning(lcAgent) << "agent gone";
        std::ostringstream out;
        Logging::writeRecentLines(out);
        QCOMPARE(QString::fromStdString(out.str()), Logging::recentLines().join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }

    // Debug lines are off until support turns an area on.
    void debugOnlyWhenAreaTurnedOn()
    {
        qCDebug(lcApi) << "hidden detail";
        QVERIFY(!Logging::recentLines().constLast().contains(QStringLiteral("hidden detail")));
        QLoggingCategory::setFilterRules(QStringLiteral("pos.api.debug=true"));
        qCDebug(lcApi) << "shown detail";
        qCDebug(lcAgent) << "other area";
        QLoggingCategory::setFilterRules(QString());
        const QStringList lines = Logging::recentLines();
        QVERIFY2(lines.constLast().endsWith(QStringLiteral(" D pos.api: shown detail")), qPrintable(lines.constLast()));
    }

    // A long message is cut on a character boundary, and one message stays one line.
    void longAndMultiLineMessages()
    {
        qCInfo(lcUi).noquote() << QString(int(Logging::recentLineBytes), QChar(0x0641)); // Arabic feh: 2 bytes
        const QString kept = Logging::recentLines().constLast();
        QVERIFY(kept.toUtf8().size() <= qsizetype(Logging::recentLineBytes));
        QVERIFY(!kept.contains(QChar::ReplacementCharacter));
        QVERIFY(kept.endsWith(QChar(0x0641)));

        qCInfo(lcUi) << "first\nsecond";
        const QString joined = Logging::recentLines().constLast();
        QVERIFY(joined.contains(QStringLiteral("first second")));
    }

    // Once a file is named, it gets the lines kept so far and every line after, while the usual
    // output still gets each message.
    void linesGoToFile()
    {
        QTemporaryDir dir;
        qCInfo(lcApp) << "before the file";
        const QString path = Logging::writeToFile(dir.filePath(QStringLiteral("logs")), QStringLiteral("till"));
        qCWarning(lcAgent) << "after the file";
        Logging::stopWritingToFile();
        qCInfo(lcApp) << "after stopping";

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(QStringLiteral(" I pos.app: before the file\n")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(" W pos.agent: after the file\n")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("after stopping")));
        QCOMPARE(forwarded.count(QStringLiteral("after the file")), 1);
    }

    void formatLine_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("expected");
        QTest::addRow("debug") << int(QtDebugMsg) << "pos.api" << " D pos.api: text";
        QTest::addRow("info") << int(QtInfoMsg) << "pos.ui" << " I pos.ui: text";
        QTest::addRow("warning") << int(QtWarningMsg) << "pos.agent" << " W pos.agent: text";
        QTest::addRow("critical") << int(QtCriticalMsg) << "pos.app" << " E pos.app: text";
        QTest::addRow("fatal") << int(QtFatalMsg) << "pos.state" << " F pos.state: text";
        QTest::addRow("no category") << int(QtWarningMsg) << "" << " W default: text";
    }

    void formatLine()
    {
        QFETCH(int, type);
        QFETCH(QString, category);
        QFETCH(QString, expected);
        const QByteArray name = category.toUtf8();
        const QString line = Logging::formatLine(QtMsgType(type), name.constData(), QStringLiteral("text"));
        // UTC time first, to the millisecond.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z ")).match(line).hasMatch(),
                 qPrintable(line));
        QVERIFY2(line.endsWith(expected), qPrintable(line));
    }
};

QTEST_GUILESS_MAIN(TestLogging)
#include "tst_logging.moc"
