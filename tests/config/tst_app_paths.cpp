#include "config/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Path = QString (*)();

bool isUnder(const QString &path, const QString &folder)
{
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

} // namespace

class TestAppPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Olvento"));
        QCoreApplication::setApplicationName(QStringLiteral("olvento-pos"));
    }

    void cleanup() { AppPaths::setRoot(QStringLiteral(POS_TEST_HOME)); }

    // A test program never sees the user's profile: its files go to its own test home.
    void testProgramsUseTheirOwnHome()
    {
        const QString home = QStringLiteral(POS_TEST_HOME);
        for (const Path path : {&AppPaths::journalFolder, &AppPaths::logFolder, &AppPaths::crashReportFolder,
                                &AppPaths::settingsFile})
            QVERIFY2(isUnder(path(), home), qPrintable(path()));
    }

    void platformPlaces_data()
    {
        QTest::addColumn<Path>("path");
        QTest::addColumn<QStandardPaths::StandardLocation>("location");
        QTest::addColumn<QString>("name");
        // On Linux exactly where the terminal has always kept them.
#ifdef Q_OS_WIN
        const QStandardPaths::StandardLocation journalLocation = QStandardPaths::AppLocalDataLocation;
#else
        const QStandardPaths::StandardLocation journalLocation = QStandardPaths::AppDataLocation;
#endif
        QTest::addRow("journal") << Path(&AppPaths::journalFolder) << journalLocation << QStringLiteral("journal");
        QTest::addRow("logs") << Path(&AppPaths::logFolder) << QStandardPaths::AppLocalDataLocation
                              << QStringLiteral("logs");
        QTest::addRow("crash reports") << Path(&AppPaths::crashReportFolder) << QStandardPaths::AppLocalDataLocation
                                       << QStringLiteral("crash-reports");
        QTest::addRow("settings") << Path(&AppPaths::settingsFile) << QStandardPaths::AppConfigLocation
                                  << QStringLiteral("settings.ini");
    }

    void platformPlaces()
    {
        QFETCH(Path, path);
        QFETCH(QStandardPaths::StandardLocation, location);
        QFETCH(QString, name);
        AppPaths::setRoot(QString());
        QCOMPARE(path(), QDir(QStandardPaths::writableLocation(location)).filePath(name));
#ifdef Q_OS_WIN
        // Local, never roaming: %APPDATA% is copied between machines, a SQLite database must not be.
        const QString roaming = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY2(!isUnder(path(), roaming), qPrintable(path()));
#endif
    }

    // Worked out when asked, so a name main sets later is the one used.
    void followsTheApplicationName()
    {
        AppPaths::setRoot(QString());
        const QString before = AppPaths::journalFolder();
        QCoreApplication::setApplicationName(QStringLiteral("olvento-pos-other"));
        const QString after = AppPaths::journalFolder();
        QVERIFY(before != after);
        QVERIFY2(after.contains(QStringLiteral("olvento-pos-other")), qPrintable(after));
    }

    // A root puts every file beneath it, each in a place of its own; an empty one restores the
    // platform's places.
    void rootHoldsEveryPath()
    {
        QTemporaryDir dir;
        AppPaths::setRoot(dir.path());
        const QStringList paths = {AppPaths::journalFolder(), AppPaths::logFolder(), AppPaths::crashReportFolder(),
                                   AppPaths::settingsFile()};
        for (const QString &path : paths)
            QVERIFY2(isUnder(path, dir.path()), qPrintable(path));
        QCOMPARE(QSet<QString>(paths.begin(), paths.end()).size(), paths.size());

        AppPaths::setRoot(QString());
        QVERIFY(!isUnder(AppPaths::journalFolder(), dir.path()));
        QCOMPARE(AppPaths::settingsFile(),
                 QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                     .filePath(QStringLiteral("settings.ini")));
    }
};

QTEST_GUILESS_MAIN(TestAppPaths)
#include "tst_app_paths.moc"
