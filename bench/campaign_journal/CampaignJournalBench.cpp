// What the campaign journal costs for each recipient of a campaign.
//
// One contacts campaign of 100,000 recipients (a chat id and a merged message of about 120
// characters each) is begun in the journal, then every recipient is marked "sending" and
// "sent" as the worker does, each mark its own committed transaction, on a database file in
// the given folder opened the way the program opens its own (write-ahead log, normal sync).
//
// Two comparisons, measured in the same run:
// - the floor: the same two committed updates per recipient through the sqlite3 C API on a
//   bare table of the same shape. No journal can mark a recipient for less; on a virtual
//   machine, where every system call of a commit is slow, the floor is most of the cost.
// - the connection's general statement path, which translates and prepares each statement
//   anew: the reason the journal keeps its marks prepared.
//
// Wall time and processor time are both shown: on a loaded machine the wall time also holds
// the time other processes had the processor.
//
// Usage: campaign_journal_bench <empty folder>.
// Last line: "campaign_journal: <x> us/recipient (target 20)" (x: wall time, begin + marks).
#include "campaign/CampaignFloor.h"
#include "campaigns/CampaignJournal.h"
#include "data/Database.h"
#include "platform/RealClock.h"
#include "support/BenchMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using namespace tulipax;

constexpr int kRecipients = 100'000;
constexpr int kGeneralPathMarks = 5'000;
constexpr double kTargetUs = 20.0;

// Wall and processor time of one phase, per item.
struct Cost {
    double wallUs{};
    double cpuUs{};
};

Cost timed(int items, const std::function<void()>& phase) {
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = bench::processCpuUs();
    phase();
    const std::chrono::duration<double, std::micro> elapsed =
        std::chrono::steady_clock::now() - wall;
    return {elapsed.count() / items, (bench::processCpuUs() - cpu) / items};
}

QList<JournalRecipient> recipients() {
    QList<JournalRecipient> list;
    list.reserve(kRecipients);
    for (int row = 1; row <= kRecipients; ++row)
        list.append({row, QStringLiteral("55119%1@c.us").arg(row, 8, 10, QLatin1Char('0')),
                     QStringLiteral("Olá, cliente %1! Nossa promoção de março chegou: todos os "
                                    "produtos com 20% de desconto até o fim do mês.")
                         .arg(row)});
    return list;
}

CampaignDescription description() {
    return {CampaignKind::Contacts,
            QStringLiteral("Olá, *NOME*! Nossa promoção de março chegou."),
            QStringLiteral("VOdezirAnexos/folheto.pdf"),
            {ButtonType::Url, QStringLiteral("Ver ofertas"), QStringLiteral("https://example.com"),
             true},
            {},
            QStringLiteral("clientes.xlsx")};
}

bool createEmpty(const QString& file) {
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        return true;
    std::fprintf(stderr, "cannot create %s\n", qPrintable(file));
    return false;
}

// ---- the floor: bare SQLite (shared with the campaign bench) ---------------------------

Cost floorCost(const QString& folder) {
    bench::BareMarks table(QDir(folder).filePath(QStringLiteral("floor.db")), kRecipients);
    return timed(kRecipients, [&] {
        for (int row = 1; row <= kRecipients; ++row) {
            table.mark(row, "enviando");
            table.mark(row, "enviado");
        }
    });
}

// ---- the journal ------------------------------------------------------------------------

// The same update as a mark, through Database::execute.
Cost generalPathCost(Database& db, qint64 campaign) {
    return timed(kGeneralPathMarks, [&] {
        for (int row = 1; row <= kGeneralPathMarks; ++row)
            db.execute(QStringLiteral("update tab_campanhadestinatario set Situacao = :SSituacao, "
                                      "Motivo = :SMotivo, Horario = :SHorario where Campanha = "
                                      ":ICampanha and Linha = :ILinha"),
                       {{QStringLiteral("SSituacao"), QStringLiteral("enviado")},
                        {QStringLiteral("SMotivo"), QStringLiteral("")},
                        {QStringLiteral("SHorario"), QStringLiteral("2026-03-04 09:00:00")},
                        {QStringLiteral("ICampanha"), campaign},
                        {QStringLiteral("ILinha"), row}});
    });
}

void print(const char* what, const Cost& cost) {
    std::printf("%s: %.2f us wall, %.2f us processor\n", what, cost.wallUs, cost.cpuUs);
}

int run(const QString& folder) {
    const QString file = QDir(folder).filePath(QStringLiteral("BD.mdb"));
    if (!createEmpty(file))
        return 1;
    auto db = Database::open(file);
    RealClock clock;
    CampaignJournal journal(*db, clock);
    const QList<JournalRecipient> list = recipients();

    qint64 campaign = 0;
    const Cost begin = timed(kRecipients, [&] { campaign = journal.begin(description(), list); });
    const Cost marks = timed(kRecipients, [&] {
        for (const JournalRecipient& r : list) {
            journal.markSending(campaign, r.row);
            journal.markSent(campaign, r.row);
        }
    });
    journal.finish(campaign, CampaignState::Finished);
    if (journal.summary(campaign).sent != kRecipients) {
        std::fprintf(stderr, "not every recipient was marked sent\n");
        return 1;
    }
    const Cost general = generalPathCost(*db, campaign);
    const Cost floor = floorCost(folder);

    std::printf("%d recipients, per recipient:\n", kRecipients);
    print("  begin (one transaction)", begin);
    print("  sending + sent (two commits)", marks);
    print("  floor: two bare committed updates through the sqlite3 C API", floor);
    print("  one mark through the general statement path (per mark)", general);
    std::printf("journal over the floor: %.2f us wall, %.2f us processor\n",
                begin.wallUs + marks.wallUs - floor.wallUs,
                begin.cpuUs + marks.cpuUs - floor.cpuUs);
    std::printf("campaign_journal: %.2f us/recipient (target %.0f)\n", begin.wallUs + marks.wallUs,
                kTargetUs);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return bench::folderBenchMain<QCoreApplication>(argc, argv, "campaign_journal_bench", run);
}
