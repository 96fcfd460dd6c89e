/*
 * Checks an installed build from the outside: the files lie where they are looked for, and the
 * installed program starts and gets as far as its sign-in screen. The platform picks one of two
 * classes with the same name. The Windows one inspects a folder filled before the test, the other
 * installs into a temporary folder itself. In both, initTestCase runs first and settles the paths
 * that the later slots read, and when it fails or skips, Qt Test does not run those slots. Both
 * start the program with a controlled environment and hand the running process to runUntilSignIn.
 */
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <chrono>

namespace {

// Callers unpack this with a structured binding as [running, output], so the order of the fields
// matters.
struct StartOutcome
{
    // Still running when the wait ended: it did not stop on its own.
    bool running = false;
    // Holds stderr as well as stdout only because the callers merge the channels; readAll alone
    // reads one channel.
    QString output;
};

// Reads a started terminal's output until it says its sign-in screen is shown, it ends or `timeout`
// passes; then stops it.
StartOutcome runUntilSignIn(QProcess &terminal, std::chrono::milliseconds timeout)
{
    // Expects a process that has already started: one that is not running ends the loop at once
    // and comes back with running false.
    StartOutcome outcome;
    QDeadlineTimer deadline(timeout);
    // Searches the whole text gathered so far, not the latest chunk, so a message split over two
    // reads is still found.
    while (!outcome.output.contains(QLatin1String("Sign-in screen shown")) && terminal.state() == QProcess::Running
           && !deadline.hasExpired()) {
        // Waits in steps of at most half a second, so a silent program still lets the loop look at
        // its state and the deadline again. A wait that brings nothing just adds an empty string.
        terminal.waitForReadyRead(500);
        outcome.output += QString::fromLocal8Bit(terminal.readAll());
    }
    // Must be read before kill(), after which it would always be false. It is also true when the
    // time ran out, so callers still have to look for the message in the output.
    outcome.running = terminal.state() == QProcess::Running;
    terminal.kill();
    // Lets the process end before the caller's QProcess is destroyed, and before the last output
    // is collected.
    terminal.waitForFinished();
    // Picks up what arrived after the last read, such as the final messages of a program that
    // ended early, for the caller's failure text.
    outcome.output += QString::fromLocal8Bit(terminal.readAll());
    return outcome;
}

} // namespace

#ifdef Q_OS_WIN

class TestInstall : public QObject
{
    Q_OBJECT

    // The folder ctest installed the build into before this test (tests/install/CMakeLists.txt):
    // the build machine's cmake cannot be started from a program running under Wine.
    const QString _prefix = QStringLiteral(POS_INSTALL_DIR);
    // This and the two folders below are empty until initTestCase fills them; the other slots only
    // read them.
    QString _programFolder;
    QString _pluginFolder;
    QString _qmlFolder;

    QString program() const { return QDir(_programFolder).filePath(QStringLiteral(POS_EXECUTABLE_NAME)); }

private Q_SLOTS:
    void initTestCase()
    {
        // Searches all subfolders, so the test does not depend on where under the prefix the
        // program is put. The first match decides the program folder.
        QDirIterator it(_prefix, {QStringLiteral(POS_EXECUTABLE_NAME)}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY2(it.hasNext(), qPrintable(QStringLiteral("No %1 installed in %2").arg(QStringLiteral(POS_EXECUTABLE_NAME), _prefix)));
        _programFolder = QFileInfo(it.next()).absolutePath();
        // Without qt.conf beside it the program looks for Qt's plugins where Qt was built.
        const QString conf = QDir(_programFolder).filePath(QStringLiteral("qt.conf"));
        // A skip here skips the whole test, so no slot runs with the plugin and QML folders still
        // empty.
        if (!QFileInfo::exists(conf))
            QSKIP("The install rules deploy no Qt runtime for Windows (no qt.conf beside the program)");
        QSettings settings(conf, QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Paths"));
        // filePath() leaves an absolute path as it is and joins a relative one, so qt.conf may use
        // either. Without a Prefix key the value is ".", the program folder itself, and without a
        // Plugins key the plugins are then expected in its "plugins" subfolder.
        const QDir prefix(QDir(_programFolder).filePath(settings.value(QStringLiteral("Prefix"), QStringLiteral(".")).toString()));
        _pluginFolder = prefix.filePath(settings.value(QStringLiteral("Plugins"), QStringLiteral("plugins")).toString());
        _qmlFolder = prefix.filePath(settings.value(QStringLiteral("QmlImports"), QStringLiteral("qml")).toString());
    }

    // What the program loads at start, beside it or where qt.conf says.
    void runtimeDeployed_data()
    {
        // Holds a word, not a path; runtimeDeployed turns it into one of the three folders.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        for (const char *dll : {"Qt6Core.dll", "Qt6Gui.dll", "Qt6Network.dll", "Qt6Sql.dll", "Qt6Qml.dll",
                                "Qt6Quick.dll", "Qt6QuickControls2.dll", "Qt6Svg.dll", "Qt6WebSockets.dll",
                                "libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll"})
            QTest::addRow("%s", dll) << QStringLiteral("program") << QString::fromLatin1(dll);
        for (const char *plugin : {"platforms/qwindows.dll", "sqldrivers/qsqlite.dll", "tls/qschannelbackend.dll",
                                   "imageformats/qsvg.dll"})
            QTest::addRow("%s", plugin) << QStringLiteral("plugins") << QString::fromLatin1(plugin);
        // A module is looked up by its qmldir file, so that file stands for the module here; the
        // module's other files are not checked.
        for (const char *module : {"QtQuick/qmldir", "QtQuick/Controls/qmldir", "QtQuick/Controls/Material/qmldir",
                                   "QtQuick/Layouts/qmldir", "QtQuick/Shapes/qmldir", "QtQml/qmldir"})
            QTest::addRow("%s", module) << QStringLiteral("qml") << QString::fromLatin1(module);
    }

    void runtimeDeployed()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        // Any word other than "program" and "plugins" means the QML folder, so a new kind of
        // folder in the data needs its own branch here.
        const QString base = folder == QLatin1String("program") ? _programFolder
                           : folder == QLatin1String("plugins") ? _pluginFolder
                                                                : _qmlFolder;
        const QFileInfo file(QDir(base).filePath(path));
        // An empty file counts as missing.
        QVERIFY2(file.isFile() && file.size() > 0, qPrintable(file.filePath()));
    }

    // Started from the installed folder, with nothing of the build tree on its search path, the
    // program reaches its sign-in screen.
    void installedProgramStarts()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only Windows' own folders: the Qt and MinGW DLLs must come from the installed folder.
        QStringList path;
        const QString systemRoot = environment.value(QStringLiteral("SystemRoot"), QStringLiteral("C:\\windows"));
        path << systemRoot + QStringLiteral("\\system32") << systemRoot;
        // Replaces the inherited search path instead of extending it. With SystemRoot at
        // C:\windows it becomes C:\windows\system32;C:\windows.
        environment.insert(QStringLiteral("PATH"), path.join(QDir::listSeparator()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Wine cannot run Qt Quick's Direct3D shaders; the software renderer stands in for it.
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        environment.remove(QStringLiteral("QT_QUICK_CONTROLS_STYLE"));
        // An inherited plugin or import path could supply files from another Qt and hide that the
        // installed folder lacks them.
        environment.remove(QStringLiteral("QT_PLUGIN_PATH"));
        environment.remove(QStringLiteral("QML_IMPORT_PATH"));
        environment.remove(QStringLiteral("QML2_IMPORT_PATH"));
        // A GUI program has no console: its messages on stderr, where this check reads them.
        environment.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));

        QProcess terminal;
        terminal.setProcessEnvironment(environment);
        terminal.setProcessChannelMode(QProcess::MergedChannels);
        terminal.setWorkingDirectory(_programFolder);
        terminal.start(program(), {});
        QVERIFY(terminal.waitForStarted());
        // The time is an upper limit: the call returns soon after the message appears.
        const auto [running, output] = runUntilSignIn(terminal, std::chrono::milliseconds(90000));
        // Checked first so that an early end is reported as such; the next check tells a shown
        // screen from a timeout.
        QVERIFY2(running, qPrintable(QStringLiteral("The program ended early:\n") + output));
        QVERIFY2(output.contains(QLatin1String("pos.ui: Sign-in screen shown")), qPrintable(output));
        // The macro has to be a string literal, as it is joined to the text before it when
        // compiled.
        QVERIFY2(output.contains(QLatin1String("pos.app: Version " POS_PROJECT_VERSION)), qPrintable(output));
    }
};

#else

namespace {

// The keys of a desktop entry's [Desktop Entry] group.
QHash<QString, QString> readDesktopEntry(const QString &path)
{
    // A file that cannot be opened gives an empty hash, so callers see each key as missing. If a
    // key is repeated, the last value stays.
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    // Other groups may use the same keys, such as Name or Exec, and would overwrite the main
    // group's values.
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        // Splits at the first "=", so a value may contain more of them. "GenericName[fa]=X" gives
        // the key "GenericName[fa]"; a line with no "=" or with nothing before it is dropped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inGroup && equals > 0)
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

// The program an Exec line starts: its first word, field codes aside.
QString execProgram(const QString &exec)
{
    // "prog %U" gives "prog". An empty Exec value gives an empty string, since first() must not be
    // called on an empty list.
    const QStringList words = exec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.isEmpty() ? QString() : words.first();
}

struct Run
{
    // Stays -1 unless the program ended normally, so a comparison with 0 also fails after a crash
    // or a timeout.
    int exitCode = -1;
    QString output;
};

// Blocks until the program ends or the time is up, and returns stdout and stderr as one text.
Run run(const QString &program, const QStringList &arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.output = QStringLiteral("timed out: ") + program;
        return result;
    }
    // exitCode() means something only after a normal exit, so a crash is mapped to -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

// Serves both as the stem of the installed file names and as the value expected inside those
// files, so the two cannot drift apart unnoticed.
const QString appId = QStringLiteral(POS_APPLICATION_ID);

} // namespace

// The slots share one installation in a temporary folder, which is removed with the test object.
// They only read from it, so none depends on another having run.
class TestInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir _prefix;

    // Only builds the path; whether the file exists is for the caller to check.
    QString installed(const QString &relative) const { return QDir(_prefix.path()).filePath(relative); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(_prefix.isValid());
        // The prefix given here overrides the one set when the build was configured, so the files
        // go to the temporary folder.
        const Run install = run(QStringLiteral(POS_CMAKE_COMMAND),
                                {QStringLiteral("--install"), QStringLiteral(POS_BUILD_DIR), QStringLiteral("--prefix"),
                                 _prefix.path()});
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    }

    // Each file where the freedesktop specifications look for it.
    void filesInTheirPlaces_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addRow("executable") << QStringLiteral("bin/" POS_EXECUTABLE_NAME);
        QTest::addRow("desktop entry") << QStringLiteral("share/applications/%1.desktop").arg(appId);
        QTest::addRow("AppStream data") << QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId);
        QTest::addRow("scalable icon") << QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(appId);
        // One row for each size in the comma-separated list: "48" gives the row "48 px icon" and a
        // path through the folder 48x48, as %1 is replaced in both places.
        const QStringList sizes = QStringLiteral(POS_ICON_SIZES).split(QLatin1Char(','));
        for (const QString &size : sizes) {
            QTest::addRow("%s px icon", qPrintable(size))
                << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size, appId);
        }
    }

    void filesInTheirPlaces()
    {
        QFETCH(QString, path);
        const QFileInfo file(installed(path));
        QVERIFY2(file.isFile(), qPrintable(path));
        QVERIFY(file.size() > 0);
        // The start and the ending of the path choose the extra checks, so a new row in the data
        // gets them without further change.
        if (path.startsWith(QLatin1String("bin/")))
            QVERIFY(file.isExecutable());
        // The expected size comes from the path: in share/icons/hicolor/48x48/apps, section 3
        // counted from 0 is "48x48", and the part before the "x" gives 48.
        if (path.endsWith(QLatin1String(".png"))) {
            // A PNG in the NxN folder is N pixels square, or the theme shows it blurred or not at all.
            const int size = path.section(QLatin1Char('/'), 3, 3).section(QLatin1Char('x'), 0, 0).toInt();
            const QImage image(file.filePath());
            QVERIFY2(!image.isNull(), qPrintable(path));
            QCOMPARE(image.size(), QSize(size, size));
            QVERIFY(image.hasAlphaChannel());
            // The logo, not an empty square: its middle is drawn.
            QVERIFY(qAlpha(image.pixel(size / 2, size / 2)) > 0);
        }
        if (path.endsWith(QLatin1String(".svg"))) {
            // Loading an SVG into a QImage needs Qt's SVG image plugin on the machine that runs
            // the test.
            const QImage image(file.filePath());
            QVERIFY2(!image.isNull(), "the scalable icon does not load as an image");
        }
    }

    void desktopEntry()
    {
        const QString path = installed(QStringLiteral("share/applications/%1.desktop").arg(appId));
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // A missing validator fails the test rather than skipping it, so the check cannot silently
        // drop out.
        QVERIFY2(!validator.isEmpty(), "desktop-file-validate is missing: run scripts/setup");
        const Run check = run(validator, {path});
        QVERIFY2(check.exitCode == 0 && !check.output.contains(QLatin1String("error:")), qPrintable(check.output));

        // The validator judges the format; the checks from here on judge the values.
        const QHash<QString, QString> entry = readDesktopEntry(path);
        QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
        // The icon is named without folder or extension, so that the icon theme can choose among
        // the installed sizes.
        QCOMPARE(entry.value(QStringLiteral("Icon")), appId);
        QCOMPARE(entry.value(QStringLiteral("Terminal")), QStringLiteral("false"));
        // The list normally ends with a semicolon, and skipping empty parts drops the empty entry
        // after it. Order and further categories do not matter.
        const QStringList categories = entry.value(QStringLiteral("Categories")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QVERIFY(categories.contains(QStringLiteral("Office")));
        QVERIFY(categories.contains(QStringLiteral("Finance")));
        // Menus in the terminal's other two languages.
        QVERIFY(entry.contains(QStringLiteral("GenericName[fa]")));
        QVERIFY(entry.contains(QStringLiteral("GenericName[ar]")));
        // The Exec line starts the installed program through the search path.
        QCOMPARE(execProgram(entry.value(QStringLiteral("Exec"))), QStringLiteral(POS_EXECUTABLE_NAME));
    }

    void appStreamData()
    {
        const QString path = installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId));
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
        QVERIFY2(!validator.isEmpty(), "appstreamcli is missing: run scripts/setup");
        // Without network access the result does not depend on whether the links in the file can
        // be reached.
        const Run check = run(validator, {QStringLiteral("validate"), QStringLiteral("--no-net"), path});
        QVERIFY2(check.exitCode == 0, qPrintable(check.output));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The reader only borrows the file, which therefore has to be declared before it and stay
        // open until the loop ends.
        QXmlStreamReader xml(&file);
        QString id;
        QString launchable;
        QString icon;
        QStringList languages;
        QStringList releases;
        bool screenshot = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            // A view into the reader's own data, not a copy: it must not be used again once a
            // branch has called readElementText().
            const auto name = xml.name();
            // Elements are matched by name at any depth. For id, launchable and icon the last one
            // found wins, while languages and releases are collected in file order.
            if (name == QLatin1String("id"))
                id = xml.readElementText();
            else if (name == QLatin1String("launchable"))
                launchable = xml.readElementText();
            else if (name == QLatin1String("icon"))
                icon = xml.readElementText();
            else if (name == QLatin1String("lang"))
                languages.append(xml.readElementText());
            else if (name == QLatin1String("release"))
                releases.append(xml.attributes().value(QLatin1String("version")).toString());
            else if (name == QLatin1String("screenshot"))
                screenshot = true;
        }
        // The loop also ends on malformed XML, so the values below count only after this check.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(id, appId);
        QCOMPARE(launchable, appId + QStringLiteral(".desktop"));
        QCOMPARE(icon, appId);
        // Compares the order too, so a language added to the file has to be added here in the same
        // place.
        QCOMPARE(languages, (QStringList{QStringLiteral("en"), QStringLiteral("fa"), QStringLiteral("ar")}));
        QVERIFY(!releases.isEmpty());
        // The first release listed has to be the version being built, so raising the project
        // version also needs a new entry at the top of the list.
        QCOMPARE(releases.first(), QStringLiteral(POS_PROJECT_VERSION));
        QVERIFY(screenshot);
    }

    // The installed program, started as the desktop entry starts it, reaches its sign-in screen.
    void installedProgramStarts()
    {
        const QHash<QString, QString> entry =
            readDesktopEntry(installed(QStringLiteral("share/applications/%1.desktop").arg(appId)));
        // Takes the name from the entry rather than from the macro, so a wrong Exec line fails
        // here as well.
        const QString program = execProgram(entry.value(QStringLiteral("Exec")));
        QVERIFY(!program.isEmpty());

        // Declared before the process, so it is destroyed after it and the folder outlives the
        // program using it.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The installed folder comes first, so it wins over a program of the same name elsewhere
        // on the machine.
        environment.insert(QStringLiteral("PATH"), installed(QStringLiteral("bin")) + QDir::listSeparator()
                                                       + environment.value(QStringLiteral("PATH")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // As on a counter: no test-only rendering or style settings, a user of its own.
        environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
        environment.remove(QStringLiteral("QT_QUICK_CONTROLS_STYLE"));
        // Inherited rules could turn off the very messages this check waits for.
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        // The log on stderr, where this check reads it, even where Qt would send it to the journal.
        environment.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
        environment.insert(QStringLiteral("HOME"), home.path());
        // Set one by one because inherited XDG variables would take precedence over HOME and lead
        // to the real user's files.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));

        // Found through the search path, as a desktop launches it.
        const QString resolved = QStandardPaths::findExecutable(
            program, environment.value(QStringLiteral("PATH")).split(QDir::listSeparator()));
        // Canonical paths resolve symbolic links, so a temporary folder reached through one still
        // compares equal.
        QCOMPARE(QFileInfo(resolved).canonicalFilePath(),
                 QFileInfo(installed(QStringLiteral("bin/" POS_EXECUTABLE_NAME))).canonicalFilePath());

        QProcess terminal;
        terminal.setProcessEnvironment(environment);
        terminal.setProcessChannelMode(QProcess::MergedChannels);
        terminal.setWorkingDirectory(home.path());
        // Started by its full path, because the search path set above is for the child and is not
        // where QProcess looks the program up.
        terminal.start(resolved, {});
        QVERIFY(terminal.waitForStarted());
        const auto [running, output] = runUntilSignIn(terminal, std::chrono::milliseconds(60000));
        QVERIFY2(running, qPrintable(QStringLiteral("The program ended early:\n") + output));
        QVERIFY2(output.contains(QLatin1String("pos.ui: Sign-in screen shown")), qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("pos.app: Version " POS_PROJECT_VERSION)), qPrintable(output));
    }
};

#endif

// Runs whichever class the platform branch defined. The moc include is needed because a class with
// Q_OBJECT is defined in a source file, and it has to follow that definition.
QTEST_MAIN(TestInstall)
#include "tst_install.moc"
