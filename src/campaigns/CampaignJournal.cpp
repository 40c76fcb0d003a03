/*
 * Keeps a durable record of message campaigns in tab_campanha and of each recipient in
 * tab_campanhadestinatario, so a campaign cut short can be resumed. begin() writes the campaign
 * and all its recipients as pending in one transaction. The mark methods then move each recipient
 * through sending to sent, failed or skipped through one reused prepared statement. finish(),
 * markInterrupted() and stopStranded() close campaigns, and resume() turns an interrupted or
 * stopped campaign back into a list of pending recipients owned by this process. Enum values reach
 * the file only as fixed words from lookup tables. Private holds the connection, clock, owning
 * process stamp and statements, which are prepared only after the tables are ensured.
 */
#include "campaigns/CampaignJournal.h"

#include "campaigns/JournalTables.h"
#include "campaigns/JournalTime.h"
#include "data/Database.h"
#include "data/JetDate.h"
#include "data/PreparedStatement.h"
#include "platform/Clock.h"
#include "spreadsheet/SpreadsheetExporter.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <array>
#include <iterator>
#include <stdexcept>

namespace tulipax {
namespace {

// How each value is written in the database: the stored words never change, whatever the
// screens come to call them.
template <typename E> struct Stored {
    // The enum value this entry names.
    E value;
    // The word written to and read from the database.
    const char* text;
};

constexpr Stored<CampaignKind> kinds[]{
    {CampaignKind::Contacts, "contatos"},
    {CampaignKind::Groups, "grupos"},
};

constexpr Stored<CampaignState> campaignStates[]{
    {CampaignState::Running, "andamento"},
    {CampaignState::Finished, "concluida"},
    {CampaignState::Stopped, "parada"},
    {CampaignState::Interrupted, "interrompida"},
};

// storedState is indexed by each entry's enum value, so this table must list exactly the values 0
// to N-1 of RecipientState.
constexpr Stored<RecipientState> recipientStates[]{
    {RecipientState::Pending, "pendente"}, {RecipientState::Sending, "enviando"},
    {RecipientState::Sent, "enviado"},     {RecipientState::Failed, "falhou"},
    {RecipientState::Skipped, "ignorado"},
};

// As the composer's "Tipo botão" names them.
constexpr Stored<ButtonType> buttonTypes[]{
    {ButtonType::SemBotao, "Sem botão"},
    {ButtonType::Url, "URL"},
    {ButtonType::Ligacao, "Ligação"},
    {ButtonType::Resposta, "Resposta"},
};

// Labels for screens and the exported sheet, separate from the stored words; a recipient still
// marked sending shows as "Não confirmado".
constexpr Stored<RecipientState> shownStates[]{
    {RecipientState::Pending, "Pendente"}, {RecipientState::Sending, "Não confirmado"},
    {RecipientState::Sent, "Enviado"},     {RecipientState::Failed, "Falhou"},
    {RecipientState::Skipped, "Ignorado"},
};

// An enum value missing from its table is a logic_error, a fault in this file rather than in the
// stored data.
template <typename E, std::size_t N> QString textOf(const Stored<E> (&table)[N], E value) {
    for (const auto& entry : table) {
        if (entry.value == value)
            return QString::fromUtf8(entry.text);
    }
    throw std::logic_error("valor sem nome no registro de campanhas");
}

// Compared without regard to case, as the text columns compare.
template <typename E, std::size_t N> E valueOf(const Stored<E> (&table)[N], const QString& text) {
    // For example, " ENVIADO " read from the file maps to RecipientState::Sent. Text matching no
    // entry comes from the file, so it raises a DatabaseError instead.
    for (const auto& entry : table) {
        if (text.trimmed().compare(QString::fromUtf8(entry.text), Qt::CaseInsensitive) == 0)
            return entry.value;
    }
    throw DatabaseError(QStringLiteral("Registro de campanhas com valor desconhecido: \"") + text +
                        QStringLiteral("\"."));
}

// Written into Motivo when recipients left sending are skipped instead of resent.
QString unconfirmedReason() {
    return QStringLiteral("não confirmado");
}

// Empty but not null: a null text would be written as NULL into a NOT NULL column.
QString noReason() {
    return QString(QLatin1String(""));
}

// For example, ["a.pdf", "b.jpg"] is stored as the compact text ["a.pdf","b.jpg"].
QString extraFilesText(const QStringList& files) {
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(files)).toJson(QJsonDocument::Compact));
}

// Text that is not a JSON array yields an empty list, and a non-string element becomes an empty
// string.
QStringList extraFilesFrom(const QString& text) {
    QStringList files;
    for (const QJsonValue& file : QJsonDocument::fromJson(text.toUtf8()).array())
        files.append(file.toString());
    return files;
}

SqlParams campaignKey(qint64 campaign) {
    return {{QStringLiteral("ICampanha"), campaign}};
}

// begin() passes its 13 values positionally in exactly this column order.
const QString insertCampaignSql = QStringLiteral(
    "insert into tab_campanha (Tipo, Inicio, Mensagem, Anexo, TipoBotao, Rotulo, Link, Preview, "
    "ArquivosExtras, Planilha, Situacao, Processo, InicioProcesso) values (:STipo, :DInicio, "
    ":SMensagem, :SAnexo, :STipoBotao, :SRotulo, :SLink, :BPreview, :SArquivos, :SPlanilha, "
    ":SSituacao, :IProcesso, :IInicioProcesso)");
// Positions 0 to 5: Campanha, Linha, Numero, Mensagem, Situacao, Motivo. begin() binds 0, 4 and 5
// once per campaign and 1 to 3 per recipient.
const QString insertRecipientSql = QStringLiteral(
    "insert into tab_campanhadestinatario (Campanha, Linha, Numero, Mensagem, Situacao, Motivo) "
    "values (:ICampanha, :ILinha, :SNumero, :SMensagem, :SSituacao, :SMotivo)");
// Positions 0 to 4: Situacao, Motivo, Horario, Campanha, Linha, bound in that order by
// setRecipient.
const QString markSql =
    QStringLiteral("update tab_campanhadestinatario set Situacao = :SSituacao, Motivo = :SMotivo, "
                   "Horario = :SHorario where Campanha = :ICampanha and Linha = :ILinha");
// The trailing space lets a where clause be appended directly.
const QString recipientColumns = QStringLiteral(
    "select Linha, Numero, Situacao, Motivo, Horario from tab_campanhadestinatario ");

// Invalid for a recipient never marked.
QDateTime markedAt(const ResultSet& rows, int i) {
    // A NULL or unparsable Horario gives no date, hence the invalid QDateTime.
    return JetDate::parse(rows.text(i, QStringLiteral("Horario"))).value_or(QDateTime());
}

RecipientRecord recordAt(const ResultSet& rows, int i) {
    return {static_cast<int>(rows.integer(i, QStringLiteral("Linha"))),
            rows.text(i, QStringLiteral("Numero")),
            valueOf(recipientStates, rows.text(i, QStringLiteral("Situacao"))),
            rows.text(i, QStringLiteral("Motivo")), markedAt(rows, i)};
}

QList<RecipientRecord> recordsOf(const ResultSet& rows) {
    QList<RecipientRecord> records;
    records.reserve(rows.count());
    for (int i = 0; i < rows.count(); ++i)
        records.append(recordAt(rows, i));
    return records;
}

// Reads row 0 of a select * on tab_campanha, so it expects every description column in that row.
CampaignDescription descriptionOf(const ResultSet& campaign) {
    const auto text = [&](const char* field) {
        return campaign.text(0, QString::fromLatin1(field));
    };
    return {valueOf(kinds, text("Tipo")),
            text("Mensagem"),
            text("Anexo"),
            {valueOf(buttonTypes, text("TipoBotao")), text("Rotulo"), text("Link"),
             campaign.flag(0, QStringLiteral("Preview"))},
            extraFilesFrom(text("ArquivosExtras")),
            text("Planilha")};
}

} // namespace

struct CampaignJournal::Private {
    // Before the statements are prepared: they need the tables.
    struct TablesReady {
        explicit TablesReady(Database& db) { JournalTables::ensure(db); }
    };

    Database& db;
    const Clock& clock;
    ProcessStamp owner;
    JournalTime timeText;
    TablesReady tablesReady;
    PreparedStatement insertCampaign;
    PreparedStatement insertRecipient;
    PreparedStatement mark;
    TransactionStatements transaction;
    // Indexed by RecipientState.
    std::array<QString, std::size(recipientStates)> storedState;

    // The clock is shared with timeText, so every Horario written here uses the same clock as
    // finish() and markInterrupted().
    Private(Database& database, const Clock& c, ProcessStamp o)
        : db(database)
        , clock(c)
        , owner(o)
        , timeText(c)
        , tablesReady(database)
        , insertCampaign(db, insertCampaignSql)
        , insertRecipient(db, insertRecipientSql)
        , mark(db, markSql)
        , transaction(db) {
        // Built once, so each mark copies a ready QString instead of searching the table.
        for (const auto& entry : recipientStates)
            storedState[static_cast<std::size_t>(entry.value)] = QString::fromUtf8(entry.text);
        checkWriteAheadLog();
    }

    // Without the write-ahead log a reader on the window's connection waits for each of the
    // worker's commits instead of reading beside them; the journal still works, only slower.
    void checkWriteAheadLog() {
        // A server has no such file mode: its readers never wait for writers.
        if (db.isServer())
            return;
        const ResultSet mode = db.select(QStringLiteral("PRAGMA journal_mode"));
        const QString name = mode.isEmpty() ? QString() : mode.text(0, mode.fieldNames().value(0));
        if (name.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            qWarning("Registro de campanhas: %s não usa o registro antecipado (modo %s)",
                     qUtf8Printable(db.fileName()), qUtf8Printable(name));
    }

    QString now() { return timeText.text(); }

    // Twice per recipient: the values are bound one by one, the state's text made once.
    void setRecipient(qint64 campaign, int row, RecipientState state, const QString& reason) {
        mark.bindText(0, storedState[static_cast<std::size_t>(state)]);
        mark.bindText(1, reason);
        mark.bindText(2, now());
        mark.bindInteger(3, campaign);
        mark.bindInteger(4, row);
        // run() returns the number of rows changed. For example, marking row 7 of campaign 3 when
        // no such recipient exists changes 0 rows and throws instead of passing silently.
        if (mark.run() != 1)
            throw DatabaseError(
                QStringLiteral("A linha %1 não faz parte da campanha %2 no registro "
                               "de campanhas.")
                    .arg(row)
                    .arg(campaign));
    }

    // Throws for a missing campaign, which lets callers check existence before they update.
    ResultSet campaignRow(qint64 campaign) {
        const ResultSet row =
            db.select(QStringLiteral("select * from tab_campanha where Cod = :ICampanha"),
                      campaignKey(campaign));
        if (row.isEmpty())
            throw DatabaseError(
                QStringLiteral("A campanha %1 não está no registro de campanhas.").arg(campaign));
        return row;
    }

    void setCampaign(qint64 campaign, CampaignState state, const QVariant& end) {
        db.execute(QStringLiteral("update tab_campanha set Situacao = :SSituacao, Fim = :DFim "
                                  "where Cod = :ICampanha"),
                   {{QStringLiteral("SSituacao"), textOf(campaignStates, state)},
                    {QStringLiteral("DFim"), end},
                    {QStringLiteral("ICampanha"), campaign}});
    }

    // The last moment anything of the campaign reached the file.
    QDateTime lastHeardOf(qint64 campaign) {
        const ResultSet latest = db.select(
            QStringLiteral("select top 1 Horario from tab_campanhadestinatario where Campanha = "
                           ":ICampanha and Horario is not null order by Horario desc"),
            campaignKey(campaign));
        if (!latest.isEmpty())
            return markedAt(latest, 0);
        // When no recipient was ever marked, the campaign's start is the last sign of it.
        return campaignRow(campaign).dateTime(0, QStringLiteral("Inicio"));
    }

    // The stamp pairs the pid with the process start, so a pid reused by a later process does not
    // match. A campaign stamped by this very process never counts as gone.
    bool ownerIsGone(const ResultSet& running, int i) const {
        const ProcessStamp stamp{running.integer(i, QStringLiteral("Processo")),
                                 running.integer(i, QStringLiteral("InicioProcesso"))};
        return stamp != owner && !stamp.isAlive();
    }

    // Each state is counted by one grouped query. Sending rows add to total only; summary() lists
    // them separately as unconfirmed. For example, 3 pending, 2 sent and 1 sending give total 6,
    // pending 3 and sent 2.
    void countInto(CampaignSummary& summary) {
        const ResultSet counts = db.select(
            QStringLiteral("select Situacao, count(*) as Total from tab_campanhadestinatario "
                           "where Campanha = :ICampanha group by Situacao"),
            campaignKey(summary.id));
        for (int i = 0; i < counts.count(); ++i) {
            const int n = static_cast<int>(counts.integer(i, QStringLiteral("Total")));
            summary.total += n;
            switch (valueOf(recipientStates, counts.text(i, QStringLiteral("Situacao")))) {
            case RecipientState::Pending:
                summary.pending += n;
                break;
            case RecipientState::Sending:
                break;
            case RecipientState::Sent:
                summary.sent += n;
                break;
            case RecipientState::Failed:
                summary.failed += n;
                break;
            case RecipientState::Skipped:
                summary.skipped += n;
                break;
            }
        }
    }

    // Rows still marked sending may or may not have gone out. Resending returns them to pending
    // with an empty reason; otherwise they are skipped with the reason "não confirmado".
    void settleUnconfirmed(qint64 campaign, bool resend) {
        const RecipientState next = resend ? RecipientState::Pending : RecipientState::Skipped;
        db.execute(
            QStringLiteral("update tab_campanhadestinatario set Situacao = :SNova, Motivo = "
                           ":SMotivo, Horario = :SHorario where Campanha = :ICampanha and "
                           "Situacao = :SEnviando"),
            {{QStringLiteral("SNova"), textOf(recipientStates, next)},
             {QStringLiteral("SMotivo"), resend ? noReason() : unconfirmedReason()},
             {QStringLiteral("SHorario"), now()},
             {QStringLiteral("ICampanha"), campaign},
             {QStringLiteral("SEnviando"), textOf(recipientStates, RecipientState::Sending)}});
    }

    // Restamps the campaign with this process and clears Fin, so markInterrupted in another
    // process sees a live owner.
    void takeOwnership(qint64 campaign) {
        db.execute(QStringLiteral("update tab_campanha set Situacao = :SSituacao, Processo = "
                                  ":IProcesso, InicioProcesso = :IInicio, Fim = null where Cod = "
                                  ":ICampanha"),
                   {{QStringLiteral("SSituacao"), textOf(campaignStates, CampaignState::Running)},
                    {QStringLiteral("IProcesso"), owner.pid},
                    {QStringLiteral("IInicio"), owner.started},
                    {QStringLiteral("ICampanha"), campaign}});
    }

    // Ordered by Linha, so a resumed campaign continues in the sheet's order.
    QList<JournalRecipient> pendingRecipients(qint64 campaign) {
        const ResultSet rows = db.select(
            QStringLiteral("select Linha, Numero, Mensagem from tab_campanhadestinatario where "
                           "Campanha = :ICampanha and Situacao = :SPendente order by Linha"),
            {{QStringLiteral("ICampanha"), campaign},
             {QStringLiteral("SPendente"), textOf(recipientStates, RecipientState::Pending)}});
        QList<JournalRecipient> recipients;
        recipients.reserve(rows.count());
        for (int i = 0; i < rows.count(); ++i)
            recipients.append({static_cast<int>(rows.integer(i, QStringLiteral("Linha"))),
                               rows.text(i, QStringLiteral("Numero")),
                               rows.text(i, QStringLiteral("Mensagem"))});
        return recipients;
    }
};

CampaignJournal::CampaignJournal(Database& db, const Clock& clock, ProcessStamp owner)
    : d(std::make_unique<Private>(db, clock, owner)) {}

CampaignJournal::~CampaignJournal() = default;

qint64 CampaignJournal::begin(const CampaignDescription& description,
                              const QList<JournalRecipient>& recipients) {
    // The campaign row and all its recipients are written under one immediate transaction and
    // committed together.
    ImmediateTransaction transaction(d->db);
    d->insertCampaign.run(
        {textOf(kinds, description.kind), d->now(), description.message, description.attachmentPath,
         textOf(buttonTypes, description.buttons.type), description.buttons.rotulo,
         description.buttons.link, description.buttons.preview,
         extraFilesText(description.extraFiles), description.sourceFile,
         textOf(campaignStates, CampaignState::Running), d->owner.pid, d->owner.started});
    // The generated Cod becomes every recipient's Campanha value.
    const qint64 campaign = d->insertCampaign.lastInsertId();
    // What every recipient shares stays bound; only its own values change from row to row.
    PreparedStatement& insert = d->insertRecipient;
    insert.bindInteger(0, campaign);
    insert.bindText(4, d->storedState[static_cast<std::size_t>(RecipientState::Pending)]);
    insert.bindText(5, noReason());
    // Only row, chat id and message are rebound per recipient; the bindings at positions 0, 4 and
    // 5 stay from above.
    for (const JournalRecipient& r : recipients) {
        insert.bindInteger(1, r.row);
        insert.bindText(2, r.chatId);
        insert.bindText(3, r.message);
        insert.run();
    }
    transaction.commit();
    return campaign;
}

// Built on the statements prepared once in Private, so callers can group several marks in one
// commit.
ImmediateTransaction CampaignJournal::transaction() {
    return ImmediateTransaction{d->transaction};
}

void CampaignJournal::markSending(qint64 campaign, int row) {
    d->setRecipient(campaign, row, RecipientState::Sending, noReason());
}

void CampaignJournal::markSent(qint64 campaign, int row) {
    d->setRecipient(campaign, row, RecipientState::Sent, noReason());
}

void CampaignJournal::markFailed(qint64 campaign, int row, const QString& reason) {
    d->setRecipient(campaign, row, RecipientState::Failed, reason);
}

void CampaignJournal::markSkipped(qint64 campaign, int row, const QString& reason) {
    d->setRecipient(campaign, row, RecipientState::Skipped, reason);
}

void CampaignJournal::finish(qint64 campaign, CampaignState end) {
    // Interrupted is set only by markInterrupted and Running only by begin or resume.
    if (end != CampaignState::Finished && end != CampaignState::Stopped)
        throw std::invalid_argument("uma campanha termina concluída ou parada");
    // Checked first because the update below would silently change nothing for an unknown
    // campaign.
    d->campaignRow(campaign);
    d->setCampaign(campaign, end, d->clock.now());
}

// Called at start-up: every running campaign whose owner process has ended is marked interrupted,
// and its end is backdated to the last moment it was heard from rather than now. Returns their ids
// in Cod order.
QList<qint64> CampaignJournal::markInterrupted() {
    const ResultSet running = d->db.select(
        QStringLiteral("select Cod, Processo, InicioProcesso from tab_campanha where Situacao = "
                       ":SSituacao order by Cod"),
        {{QStringLiteral("SSituacao"), textOf(campaignStates, CampaignState::Running)}});
    QList<qint64> interrupted;
    for (int i = 0; i < running.count(); ++i) {
        if (!d->ownerIsGone(running, i))
            continue;
        const qint64 campaign = running.integer(i, QStringLiteral("Cod"));
        d->setCampaign(campaign, CampaignState::Interrupted, d->lastHeardOf(campaign));
        qInfo("Campanha %lld interrompida: o processo %lld que a enviava terminou",
              static_cast<long long>(campaign),
              static_cast<long long>(running.integer(i, QStringLiteral("Processo"))));
        interrupted.append(campaign);
    }
    return interrupted;
}

// Only a campaign still running under this process's stamp is stopped; it returns false for one
// that ended or that another process has taken.
bool CampaignJournal::stopStranded(qint64 campaign) {
    const ResultSet row = d->campaignRow(campaign);
    const ProcessStamp owner{row.integer(0, QStringLiteral("Processo")),
                             row.integer(0, QStringLiteral("InicioProcesso"))};
    if (valueOf(campaignStates, row.text(0, QStringLiteral("Situacao"))) !=
            CampaignState::Running ||
        owner != d->owner)
        return false;
    d->setCampaign(campaign, CampaignState::Stopped, d->clock.now());
    qInfo("Campanha %lld parada: o envio terminou sem conseguir registrar o fim",
          static_cast<long long>(campaign));
    return true;
}

// Looks only at the newest campaign of this kind: if that one is running or finished the result is
// empty, even when an older one was interrupted.
std::optional<CampaignSummary> CampaignJournal::latestResumable(CampaignKind kind) {
    std::optional<CampaignSummary> last = latest(kind);
    if (last && last->state != CampaignState::Interrupted && last->state != CampaignState::Stopped)
        return std::nullopt;
    return last;
}

std::optional<CampaignSummary> CampaignJournal::latest(CampaignKind kind) {
    const ResultSet last = d->db.select(
        QStringLiteral("select top 1 Cod from tab_campanha where Tipo = :STipo order by Cod desc"),
        {{QStringLiteral("STipo"), textOf(kinds, kind)}});
    if (last.isEmpty())
        return std::nullopt;
    return summary(last.integer(0, QStringLiteral("Cod")));
}

// Throws through campaignRow when the campaign is unknown.
CampaignSummary CampaignJournal::summary(qint64 campaign) {
    const ResultSet row = d->campaignRow(campaign);
    CampaignSummary s;
    s.id = campaign;
    s.kind = valueOf(kinds, row.text(0, QStringLiteral("Tipo")));
    s.state = valueOf(campaignStates, row.text(0, QStringLiteral("Situacao")));
    s.started = row.dateTime(0, QStringLiteral("Inicio"));
    s.ended = row.dateTime(0, QStringLiteral("Fim"));
    d->countInto(s);
    // Recipients left sending are listed one by one, since whether they went out is unknown.
    s.unconfirmed = recordsOf(d->db.select(
        recipientColumns + QStringLiteral("where Campanha = :ICampanha and Situacao = :SEnviando "
                                          "order by Linha"),
        {{QStringLiteral("ICampanha"), campaign},
         {QStringLiteral("SEnviando"), textOf(recipientStates, RecipientState::Sending)}}));
    return s;
}

QString CampaignJournal::interruptedText(const CampaignSummary& summary) {
    // For example, 40 sent of 100 reads "Campanha interrompida em <end>: 40 de 100 enviados", with
    // the end as day/month/year hour:minute.
    return QStringLiteral("Campanha interrompida em %1: %2 de %3 enviados")
        .arg(summary.ended.toString(QStringLiteral("dd/MM/yyyy hh:mm")))
        .arg(summary.sent)
        .arg(summary.total);
}

// State check, settling of unconfirmed recipients, restamping and reading the pending list all
// happen inside one immediate transaction, so another process cannot take the campaign in between.
ResumePlan CampaignJournal::resume(qint64 campaign, bool resendUnconfirmed) {
    ImmediateTransaction transaction(d->db);
    const ResultSet row = d->campaignRow(campaign);
    const CampaignState state = valueOf(campaignStates, row.text(0, QStringLiteral("Situacao")));
    if (state != CampaignState::Interrupted && state != CampaignState::Stopped)
        throw std::runtime_error(
            QStringLiteral("A campanha %1 não pode ser retomada: ela não foi interrompida nem "
                           "parada.")
                .arg(campaign)
                .toStdString());
    d->settleUnconfirmed(campaign, resendUnconfirmed);
    d->takeOwnership(campaign);
    // The description comes from the row read before the updates, which change only the state,
    // owner and Fin columns.
    ResumePlan plan{campaign, descriptionOf(row), d->pendingRecipients(campaign)};
    transaction.commit();
    return plan;
}

QList<RecipientRecord> CampaignJournal::recipients(qint64 campaign) {
    return recordsOf(d->db.select(recipientColumns +
                                      QStringLiteral("where Campanha = :ICampanha order by Linha"),
                                  campaignKey(campaign)));
}

void CampaignJournal::exportSheet(qint64 campaign, const QString& path) {
    const QList<RecipientRecord> records = recipients(campaign);
    // One header row plus one row per recipient, in four columns.
    SpreadsheetGrid grid(static_cast<int>(records.size()) + 1, 4);
    const QStringList titles{QStringLiteral("Número"), QStringLiteral("Situação"),
                             QStringLiteral("Motivo"), QStringLiteral("Horário")};
    for (int c = 0; c < titles.size(); ++c)
        grid.setCell(0, c, titles[c]);
    for (int i = 0; i < records.size(); ++i) {
        const RecipientRecord& r = records[i];
        grid.setCell(i + 1, 0, r.chatId);
        grid.setCell(i + 1, 1, stateText(r.state));
        grid.setCell(i + 1, 2, r.reason);
        // A recipient never marked has an invalid time, which prints as an empty cell.
        grid.setCell(i + 1, 3, r.time.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    }
    SpreadsheetExporter::writeWorkbook(path, grid, {QStringLiteral("Campanha"), {0}, false, true});
}

QString CampaignJournal::stateText(RecipientState state) {
    return textOf(shownStates, state);
}

} // namespace tulipax
