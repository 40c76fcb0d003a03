// Stands in for a program that dies in the middle of a campaign: begins a campaign of <rows>
// recipients in <database>, marks rows 1 to <sent> sent and row <sent> + 1 sending, 20 s of
// virtual time apart from 09:00 on 04/03/2026, then kills itself: no destructor runs, no
// connection is closed and the write-ahead log is left as it is. Exit code 2 for a usage or
// database error.

#include "campaigns/CampaignJournal.h"
#include "data/Database.h"
#include "platform/testing/VirtualClock.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app{argc, argv};
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fputs("uso: campaigns_journal_crash_helper <banco> <linhas> <enviadas>\n", stderr);
        return 2;
    }
    try {
        const auto db = tulipax::Database::open(args.at(1));
        tulipax::VirtualClock clock;
        tulipax::CampaignJournal journal(*db, clock);
        QList<tulipax::JournalRecipient> recipients;
        for (int row = 1; row <= args.at(2).toInt(); ++row)
            recipients.append({row,
                               QStringLiteral("55119%1@c.us").arg(row, 8, 10, QLatin1Char('0')),
                               QStringLiteral("Olá, cliente %1!").arg(row)});
        const qint64 campaign = journal.begin({}, recipients);
        const int sent = args.at(3).toInt();
        for (int row = 1; row <= sent + 1; ++row) {
            clock.advance(20'000);
            journal.markSending(campaign, row);
            if (row <= sent)
                journal.markSent(campaign, row);
        }
        std::raise(SIGKILL);
    } catch (const tulipax::DatabaseError& error) {
        std::fputs(qUtf8Printable(error.message()), stderr);
    }
    return 2;
}
