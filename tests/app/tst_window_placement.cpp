#include "app/app_root.h"
#include "app/window_placement.h"

#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<WindowPlacement>)

namespace {

const QSize defaultSize(1280, 800);
const QRect fullHd(0, 0, 1920, 1040);
const QRect laptop(0, 0, 1366, 728);
const QRect small(0, 0, 1024, 728);
const QRect rightOfFullHd(1920, 0, 1280, 984);

} // namespace

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choosesWhereTheWindowOpens_data()
    {
        QTest::addColumn<std::optional<WindowPlacement>>("stored");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<WindowPlacement>("expected");

        using Stored = std::optional<WindowPlacement>;
        QTest::addRow("first start, large screen: default size, centred")
            << Stored() << QList<QRect>{fullHd} << WindowPlacement{QRect(320, 120, 1280, 800), false};
        QTest::addRow("first start, screen narrower than the default: maximised")
            << Stored() << QList<QRect>{small} << WindowPlacement{QRect(0, 0, 1024, 728), true};
        QTest::addRow("first start, screen lower than the default: maximised")
            << Stored() << QList<QRect>{laptop} << WindowPlacement{QRect(43, 0, 1280, 728), true};
        QTest::addRow("stored frame on the screen: kept")
            << Stored(WindowPlacement{QRect(100, 80, 900, 700), false}) << QList<QRect>{fullHd}
            << WindowPlacement{QRect(100, 80, 900, 700), false};
        QTest::addRow("stored maximised: maximised with its frame")
            << Stored(WindowPlacement{QRect(100, 80, 900, 700), true}) << QList<QRect>{fullHd}
            << WindowPlacement{QRect(100, 80, 900, 700), true};
        QTest::addRow("stored on the second screen while it is there: kept")
            << Stored(WindowPlacement{QRect(2000, 50, 1000, 700), false}) << QList<QRect>{fullHd, rightOfFullHd}
            << WindowPlacement{QRect(2000, 50, 1000, 700), false};
        QTest::addRow("stored on a second screen that is gone: back on the primary")
            << Stored(WindowPlacement{QRect(2000, 50, 1000, 700), false}) << QList<QRect>{fullHd}
            << WindowPlacement{QRect(460, 170, 1000, 700), false};
        QTest::addRow("gone screen, frame larger than the primary: fits it")
            << Stored(WindowPlacement{QRect(2000, 0, 1800, 1000), true}) << QList<QRect>{small}
            << WindowPlacement{QRect(0, 0, 1024, 728), true};
        QTest::addRow("partly off the edge but grabbable: kept")
            << Stored(WindowPlacement{QRect(1700, 900, 800, 600), false}) << QList<QRect>{fullHd}
            << WindowPlacement{QRect(1700, 900, 800, 600), false};
        QTest::addRow("only a sliver showing: back in the middle")
            << Stored(WindowPlacement{QRect(1900, 1020, 800, 600), false}) << QList<QRect>{fullHd}
            << WindowPlacement{QRect(560, 220, 800, 600), false};
    }

    void choosesWhereTheWindowOpens()
    {
        QFETCH(std::optional<WindowPlacement>, stored);
        QFETCH(QList<QRect>, screens);
        QFETCH(WindowPlacement, expected);
        const WindowPlacement chosen = chooseWindowPlacement(stored, screens, defaultSize);
        QCOMPARE(chosen.geometry, expected.geometry);
        QCOMPARE(chosen.maximised, expected.maximised);
    }

    void readsOnlyAUsableFrame_data()
    {
        QTest::addColumn<QVariant>("frame");
        QTest::addColumn<bool>("usable");
        QTest::addRow("rectangle") << QVariant(QRect(10, 20, 800, 600)) << true;
        QTest::addRow("empty rectangle") << QVariant(QRect(10, 20, 0, 0)) << false;
        QTest::addRow("text") << QVariant(QStringLiteral("left of the till")) << false;
        QTest::addRow("missing") << QVariant() << false;
    }

    void readsOnlyAUsableFrame()
    {
        QFETCH(QVariant, frame);
        QFETCH(bool, usable);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        {
            QSettings settings(path, QSettings::IniFormat);
            if (frame.isValid())
                settings.setValue(QStringLiteral("window.geometry"), frame);
            settings.setValue(QStringLiteral("window.maximised"), true);
        }
        QSettings settings(path, QSettings::IniFormat);
        const auto placement = readWindowPlacement(settings);
        QCOMPARE(placement.has_value(), usable);
        if (usable)
            QCOMPARE(*placement, (WindowPlacement{frame.toRect(), true}));
    }

    // The whole terminal: the window opens where it was left, maximised or not, and a maximised
    // window still returns to the frame it had before.
    void terminalOpensWhereItWasLeft()
    {
        QTemporaryDir dir;
        const QString settingsPath = dir.filePath(QStringLiteral("settings.ini"));
        const QRect frame(40, 50, 700, 500);
        {
            AppRoot root(settingsPath);
            QVERIFY2(root.start(), qPrintable(root.startupError()));
            // The offscreen screen (800×600) is smaller than the default size: maximised at first.
            QVERIFY(root.window()->windowStates().testFlag(Qt::WindowMaximized));
            root.window()->showNormal();
            root.window()->setGeometry(frame);
            QTRY_COMPARE(root.window()->geometry(), frame);
        }
        {
            AppRoot root(settingsPath);
            QVERIFY2(root.start(), qPrintable(root.startupError()));
            QTRY_COMPARE(root.window()->geometry(), frame);
            QCOMPARE(root.window()->windowStates(), Qt::WindowNoState);
            root.window()->showMaximized();
            QTRY_VERIFY(root.window()->geometry() != frame);
        }
        AppRoot root(settingsPath);
        QVERIFY2(root.start(), qPrintable(root.startupError()));
        QVERIFY(root.window()->windowStates().testFlag(Qt::WindowMaximized));
        root.window()->showNormal();
        QTRY_COMPARE(root.window()->geometry(), frame);
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
