#include "app/graphics.h"
#include "app/start_options.h"

#include <QDir>
#include <QTest>

using Graphics::Backend;
using Backends = QList<Backend>;

Q_DECLARE_METATYPE(Graphics::Environment)

namespace {

Graphics::Environment windows(bool wine = false)
{
    Graphics::Environment environment;
    environment.windows = true;
    environment.wine = wine;
    return environment;
}

} // namespace

class TestGraphics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void candidates_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<Graphics::Environment>("environment");
        QTest::addColumn<Backends>("expected");
        const Graphics::Environment other;
        Graphics::Environment offscreen = windows();
        offscreen.offscreen = true;
        QTest::addRow("Windows: Direct3D first")
            << "" << windows() << Backends{Backend::Direct3D11, Backend::OpenGL, Backend::Software};
        QTest::addRow("Windows: OpenGL asked for")
            << "opengl" << windows() << Backends{Backend::OpenGL, Backend::Direct3D11, Backend::Software};
        QTest::addRow("Windows: software asked for")
            << "software" << windows() << Backends{Backend::Software, Backend::Direct3D11, Backend::OpenGL};
        QTest::addRow("Wine: no Direct3D unless asked")
            << "" << windows(true) << Backends{Backend::OpenGL, Backend::Software};
        QTest::addRow("Wine: Direct3D asked for")
            << "d3d11" << windows(true) << Backends{Backend::Direct3D11, Backend::OpenGL, Backend::Software};
        QTest::addRow("Linux: OpenGL") << "" << other << Backends{Backend::OpenGL, Backend::Software};
        QTest::addRow("Linux: Direct3D asked for, none there")
            << "d3d11" << other << Backends{Backend::OpenGL, Backend::Software};
        QTest::addRow("no screen: only software") << "opengl" << offscreen << Backends{Backend::Software};
    }

    void candidates()
    {
        QFETCH(QString, requested);
        QFETCH(Graphics::Environment, environment);
        QFETCH(Backends, expected);
        QCOMPARE(Graphics::candidates(Graphics::parse(requested), environment), expected);
    }

    void choose_data()
    {
        QTest::addColumn<Backends>("working");
        QTest::addColumn<int>("expected");
        QTest::addRow("Direct3D works") << Backends{Backend::Direct3D11, Backend::OpenGL} << int(Backend::Direct3D11);
        QTest::addRow("no Direct3D driver") << Backends{Backend::OpenGL} << int(Backend::OpenGL);
        QTest::addRow("no driver at all") << Backends{} << int(Backend::Software);
    }

    // The first backend whose device starts; software when none does, never nothing.
    void choose()
    {
        QFETCH(Backends, working);
        QFETCH(int, expected);
        Backends tried;
        const Backend chosen = Graphics::choose(Graphics::candidates(std::nullopt, windows()), [&](Backend backend) {
            tried.append(backend);
            return working.contains(backend);
        });
        QCOMPARE(int(chosen), expected);
        // Software needs no probe, and nothing after the chosen one is tried.
        QVERIFY(!tried.contains(Backend::Software));
        QCOMPARE(tried.constLast(), chosen == Backend::Software ? Backend::OpenGL : chosen);
    }

    // A backend that fails once the window shows gives way to the next, down to software.
    void nextAfterFailure()
    {
        const Backends order = Graphics::candidates(std::nullopt, windows());
        QCOMPARE(Graphics::next(order, Backend::Direct3D11), std::optional(Backend::OpenGL));
        QCOMPARE(Graphics::next(order, Backend::OpenGL), std::optional(Backend::Software));
        QVERIFY(!Graphics::next(order, Backend::Software));
        QVERIFY(!Graphics::next({Backend::OpenGL, Backend::Software}, Backend::Direct3D11));
    }

    void apiOfEachBackend()
    {
        QCOMPARE(Graphics::apiOf(Backend::Direct3D11), QSGRendererInterface::Direct3D11);
        QCOMPARE(Graphics::apiOf(Backend::OpenGL), QSGRendererInterface::OpenGL);
        QCOMPARE(Graphics::apiOf(Backend::Software), QSGRendererInterface::Software);
    }

    void commandLine_data()
    {
        QTest::addColumn<QString>("arguments"); // separated by spaces
        QTest::addColumn<int>("graphics"); // -1: none
        QTest::addColumn<QString>("error");
        QTest::addRow("nothing") << "" << -1 << "";
        QTest::addRow("d3d11") << "--graphics d3d11" << int(Backend::Direct3D11) << "";
        QTest::addRow("opengl, joined") << "--graphics=opengl" << int(Backend::OpenGL) << "";
        QTest::addRow("software, any case") << "--graphics Software" << int(Backend::Software) << "";
        QTest::addRow("unknown interface")
            << "--graphics vulkan" << -1 << "Unknown graphics interface \"vulkan\": use d3d11, opengl or software";
        QTest::addRow("value missing") << "--graphics" << -1 << "Missing value after '--graphics'.";
        QTest::addRow("unknown option") << "--fast" << -1 << "Unknown option 'fast'.";
        QTest::addRow("stray argument") << "menu.json" << -1 << "Unexpected argument: menu.json";
    }

    void commandLine()
    {
        QFETCH(QString, arguments);
        QFETCH(int, graphics);
        QFETCH(QString, error);
        const StartOptions options = parseStartOptions(QStringList{QStringLiteral("olvento-pos")}
                                                         + arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        QCOMPARE(options.error, error);
        QCOMPARE(options.graphics ? int(*options.graphics) : -1, graphics);
        QVERIFY(!options.showHelp);
    }

    void runChoices_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("settings"); // relative to the working folder; "" for none
        QTest::addColumn<QString>("locale");
        QTest::addRow("none") << "" << false << "" << "";
        QTest::addRow("demo") << "--demo" << true << "" << "";
        QTest::addRow("relative settings file") << "--settings till-2.ini" << false << "till-2.ini" << "";
        QTest::addRow("language in capitals") << "--lang FA" << false << "" << "fa";
        QTest::addRow("all together") << "--lang=ar --demo --settings=support/shop.ini" << true << "support/shop.ini"
                                      << "ar";
    }

    // The settings file is made absolute (the log names it whatever folder the program runs in),
    // the language code is taken in any case.
    void runChoices()
    {
        QFETCH(QString, arguments);
        QFETCH(bool, demo);
        QFETCH(QString, settings);
        QFETCH(QString, locale);
        const StartOptions options = parseStartOptions(QStringList{QStringLiteral("olvento-pos")}
                                                         + arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        QCOMPARE(options.error, QString());
        QCOMPARE(options.demo, demo);
        QCOMPARE(options.settingsFile.value_or(QString()),
                 settings.isEmpty() ? QString() : QDir::current().absoluteFilePath(settings));
        QCOMPARE(options.localeCode.value_or(QString()), locale);
    }

    void helpAndVersion()
    {
        const StartOptions help = parseStartOptions({QStringLiteral("olvento-pos"), QStringLiteral("--help")});
        QVERIFY(help.showHelp);
        QVERIFY(help.error.isEmpty());
        QVERIFY2(help.helpText.contains(QStringLiteral("--graphics <api>")), qPrintable(help.helpText));
        QVERIFY(parseStartOptions({QStringLiteral("olvento-pos"), QStringLiteral("--version")}).showVersion);
    }
};

QTEST_GUILESS_MAIN(TestGraphics)
#include "tst_graphics.moc"
