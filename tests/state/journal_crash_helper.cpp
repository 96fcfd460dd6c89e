// Not part of the terminal. Signs in to the back office at argv[1] with its settings and journals in
// the folder argv[2], rings up one product, takes a card approval and places the paid order through
// the application state. At the step named in argv[3] it reports "reached <step>" on its standard
// output and stops dead right there, so the crash test can kill it at that point:
//   approved   the approval was committed to the journal
//   journaled  the order was committed as being sent, before the request leaves
//   answered   the server's answer was committed
// Any other step runs to the end ("placed <number>").

#include "brand/brand.h"
#include "config/app_config.h"
#include "state/app_state.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

void report(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

[[noreturn]] void stopHere(const QString &step)
{
    report(QStringLiteral("reached ") + step);
    // Nothing after this point runs: the journal is left exactly as the step left it.
    for (;;)
        QThread::sleep(1);
}

QString placedLine(const QString &number)
{
    return QStringLiteral("placed ") + number;
}

QString failedLine(const char *what)
{
    return QStringLiteral("failed ") + QString::fromUtf8(what);
}

QCoro::Task<void> placePaidOrder(AppState *state, QString tenancy, QString user, QString password)
{
    try {
        co_await state->signIn(tenancy, user, password);
        for (const Product &product : state->catalog().products) {
            if (!product.hasOptions()) {
                state->cart().add(ItemSelection(product));
                break;
            }
        }
        const nlohmann::ordered_json answer = {
            {"action", "pos.pay.result"}, {"id", "1"}, {"success", true}, {"authCode", "CRASH-1"}};
        const std::optional<qint64> approval = state->recordCardApproval(state->cart().total(), answer);
        if (!approval)
            throw std::runtime_error("the approval was not journaled");
        const QString number = co_await state->placeApprovedOrder(*approval);
        report(placedLine(number));
        QCoreApplication::exit(0);
    } catch (const std::exception &error) {
        report(failedLine(error.what()));
        QCoreApplication::exit(2);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        report(QStringLiteral("usage: journal_crash_helper <server> <folder> <step>"));
        return 1;
    }
    const QString server = args.at(1);
    const QString folder = args.at(2);
    const QString step = args.at(3);

    Brand brand;
    brand.id = QStringLiteral("olvento");
    brand.displayName = QStringLiteral("Olvento POS");
    brand.defaultApiBaseUrl = server;
    brand.defaultTenancyName = QStringLiteral("harbour");
    const std::unique_ptr<AppConfig> config = AppConfig::open(brand, folder + QStringLiteral("/settings.ini"));
    config->setApiBaseUrl(server);
    config->setAgentUrl(QString());
    AppState state(*config);
    state.setJournalFolder(folder + QStringLiteral("/journal"));

    QObject::connect(&state.journal(), &OrderJournal::entryChanged, &state, [step](qint64, EntryState reached) {
        if ((step == QStringLiteral("approved") && reached == EntryState::approved) ||
            (step == QStringLiteral("journaled") && reached == EntryState::sending) ||
            (step == QStringLiteral("answered") && reached == EntryState::placed))
            stopHere(step);
    });
    QTimer::singleShot(0, &state, [&state] {
        placePaidOrder(&state, QStringLiteral("harbour"), QStringLiteral("sam"), QStringLiteral("pw"));
    });
    return app.exec();
}
