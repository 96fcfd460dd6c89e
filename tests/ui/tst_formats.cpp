/*
 * Pins down the exact text for money, times and dates: pounds with comma grouping and two
 * decimals, a 24-hour clock, and day/month/year. The _data slots supply rows to the slots of the
 * same name, and the last test repeats a few values under Farsi and Arabic. The interface language
 * outlives a test, so it goes back to English after each one.
 */
#include "l10n/strings.h"
#include "ui/formats.h"

#include <QTest>

class TestFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after every test function and every data row, passed or failed.
    void cleanup() { Strings::setCurrentLocale(QStringLiteral("en")); }

    void money_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        QTest::addRow("zero") << 0.0 << "£0.00";
        QTest::addRow("grouping") << 1234.5 << "£1,234.50";
        QTest::addRow("millions") << 1234567.891 << "£1,234,567.89";
        QTest::addRow("negative has leading minus") << -3.0 << "-£3.00";
        QTest::addRow("negative with grouping") << -1234.5 << "-£1,234.50";
        QTest::addRow("rounded to two") << 10.456 << "£10.46";
        // Rounds to zero at two decimals, so the minus sign must go too.
        QTest::addRow("tiny negative is zero") << -0.001 << "£0.00";
        QTest::addRow("pennies") << 0.1 + 0.2 << "£0.30";
    }

    void money()
    {
        QFETCH(double, amount);
        QFETCH(QString, expected);
        // The :: is needed because this slot has the same name as the tested function and hides
        // it.
        QCOMPARE(::money(amount), expected);
    }

    void times_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("dateTime");
        QTest::addRow("morning") << QDateTime(QDate(2026, 3, 7), QTime(9, 5)) << "09:05" << "07/03/2026 09:05";
        // The 59 seconds are cut off, not rounded up to 21:41.
        QTest::addRow("evening") << QDateTime(QDate(2026, 12, 31), QTime(21, 40, 59)) << "21:40"
                                 << "31/12/2026 21:40";
        QTest::addRow("midnight") << QDateTime(QDate(2027, 1, 1), QTime(0, 0)) << "00:00" << "01/01/2027 00:00";
    }

    void times()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, time);
        QFETCH(QString, dateTime);
        QCOMPARE(timeOf(when), time);
        QCOMPARE(dateTimeOf(when), dateTime);
    }

    void formatsIgnoreInterfaceLanguage()
    {
        const QDateTime when(QDate(2026, 3, 7), QTime(9, 5));
        for (const char *code : {"fa", "ar"}) {
            Strings::setCurrentLocale(QString::fromLatin1(code));
            // Switches Qt's own default locale as well as the app's language, since either could
            // bring in other digits or separators.
            QLocale::setDefault(QLocale(QString::fromLatin1(code)));
            QCOMPARE(::money(1234.5), QStringLiteral("£1,234.50"));
            QCOMPARE(timeOf(when), QStringLiteral("09:05"));
            QCOMPARE(dateTimeOf(when), QStringLiteral("07/03/2026 09:05"));
        }
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
