#include "grill_store.h"
#include "state/session_journal.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace grillstore;

class TestSessionJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each server and organisation has a journal of its own, the demo another; signed out, none.
    void sessionWorksInTheJournalOfItsServer()
    {
        QTemporaryDir dir;
        const std::unique_ptr<AppConfig> config = grillConfig(dir, QStringLiteral("http://127.0.0.1:9"), QString());
        config->setTenancyName(QStringLiteral("harbour"));
        SessionJournal journals(*config);
        journals.setFolder(dir.filePath(QStringLiteral("journal")));

        journals.open(SessionMode::haldor);
        QCOMPARE(journals.fileName(), OrderJournal::fileNameFor(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("harbour")));
        QVERIFY(journals.journal().isOpen());
        journals.close();
        QVERIFY(journals.fileName().isEmpty());
        QVERIFY(!journals.journal().isOpen());

        journals.open(SessionMode::demo);
        QCOMPARE(journals.fileName(), OrderJournal::demoFileName());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("journal/")) + OrderJournal::demoFileName()));
        QVERIFY(journals.notices().isEmpty());
    }

    // A journal file that cannot be read is told once, however often it is met, and stays on the
    // list for the whole run after the operator has seen it.
    void aDamagedFileIsToldOnceAndKept()
    {
        QTemporaryDir dir;
        const std::unique_ptr<AppConfig> config = grillConfig(dir, QStringLiteral("http://127.0.0.1:9"), QString());
        SessionJournal journals(*config);
        journals.setFolder(dir.filePath(QStringLiteral("journal")));
        QVERIFY(QDir().mkpath(journals.folder()));
        QFile damaged(journals.folder() + QLatin1Char('/') + OrderJournal::demoFileName());
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();
        QSignalSpy changes(&journals, &SessionJournal::noticesChanged);

        journals.open(SessionMode::demo);
        QCOMPARE(journals.notices().size(), 1);
        QCOMPARE(journals.unseenNotices().size(), 1);
        QCOMPARE(changes.count(), 1);
        // The session still has a journal to work in.
        QVERIFY(journals.journal().isOpen());

        journals.markNoticesSeen();
        QVERIFY(journals.unseenNotices().isEmpty());
        QCOMPARE(journals.notices().size(), 1);
        journals.close();
        journals.open(SessionMode::demo);
        QCOMPARE(journals.notices().size(), 1);
        QVERIFY(journals.unseenNotices().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSessionJournal)
#include "tst_session_journal.moc"
