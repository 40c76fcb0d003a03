/*
 * Runs every read and write on the tab_chatbot reply table through the shared Database and maps
 * rows to ReplyEntry values. Most lookups select whole rows and take the first, giving empty text
 * or an empty entry when none match. replies first scans only the identifiers with a forward-only
 * cursor, then fetches each matching row by its Codigo. Values are bound as parameters, except
 * identifiers spliced in through jetLiteral and the column name and list literal callers pass,
 * which become part of the SQL text. The menu setting is read through ShellSettings on the same
 * database.
 */
#include "messaging/ReplyStore.h"

#include "data/Database.h"
#include "data/ShellSettings.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tulipax {
namespace {

// Only the first row's field is read; later rows are never seen, and no rows give a null QString.
QString firstText(const ResultSet& rows, const QString& field) {
    return rows.isEmpty() ? QString{} : rows.text(0, field);
}

// An empty text is stored as empty, never as null: the columns refuse null or their readers
// compare with empty text.
QString stored(const QString& text) {
    // A null QString becomes an empty, non-null one; empty but non-null text passes unchanged.
    return text.isNull() ? QStringLiteral("") : text;
}

// Reading and saving share this statement, so saveMensagem's existence check asks exactly what
// mensagem reads.
QString mensagemQuery(const QString& identificacao) {
    return QStringLiteral("select mensagem from tab_chatbot where Identificacao = ") +
           jetLiteral(identificacao);
}

} // namespace

ReplyEntry replyEntryAt(const ResultSet& rows, int row) {
    // Each field is read by its column name, in the order of ReplyEntry's members.
    return {rows.text(row, QStringLiteral("Identificacao")),
            rows.text(row, QStringLiteral("Mensagem")),
            rows.flag(row, QStringLiteral("EnviaArquivo")),
            rows.text(row, QStringLiteral("CaminhoArquivo")),
            rows.flag(row, QStringLiteral("SolicitaAtendimento")),
            rows.flag(row, QStringLiteral("AudioGravado")),
            rows.text(row, QStringLiteral("TempoAudio"))};
}

ReplyStore::ReplyStore(Database& db)
    : m_db{db} {}

bool ReplyStore::numberedMenus() {
    // A fresh settings reader on each call, so a changed setting applies to the very next menu
    // sent.
    return ShellSettings{m_db}.numberedMenus();
}

ReplyEntry ReplyStore::rootEntry() {
    // The main menu's identifier is the text "0", bound as a string.
    const ResultSet rows =
        m_db.select(QStringLiteral("select * from tab_chatbot where Identificacao = :NNum "),
                    {{QStringLiteral("NNum"), QStringLiteral("0")}});
    return rows.isEmpty() ? ReplyEntry{} : replyEntryAt(rows, 0);
}

QList<ReplyEntry> ReplyStore::replies(const std::function<bool(const QString&)>& matches) {
    QList<ReplyEntry> entries;
    // Codes first, then one select per matching code, so the full columns are read only for
    // entries whose identifier matched.
    for (const qint64 codigo : matchingCodes(matches)) {
        const ResultSet rows =
            m_db.select(QStringLiteral("select * from tab_chatbot where Codigo = :NCodigo"),
                        {{QStringLiteral("NCodigo"), codigo}});
        // An entry deleted between the two reads is no longer in the table.
        if (!rows.isEmpty())
            entries << replyEntryAt(rows, 0);
    }
    return entries;
}

// The whole table is scanned with one cursor that keeps a single row: a message costs one
// pass over the identifiers, not a copy of every reply text.
QList<qint64> ReplyStore::matchingCodes(const std::function<bool(const QString&)>& matches) {
    QSqlQuery query{m_db.connection()};
    // Forward-only lets the driver discard rows already read instead of keeping the whole result.
    query.setForwardOnly(true);
    // A raw QSqlQuery on the shared connection: the text is translated here and its failures
    // become DatabaseError by hand.
    if (!query.exec(Database::translate(
            QStringLiteral("select Codigo, Identificacao from tab_chatbot order by Codigo"))))
        throw DatabaseError(QStringLiteral("Não foi possível ler as respostas do chatbot: ") +
                            query.lastError().text());
    QList<qint64> codes;
    while (query.next()) {
        // Column 1 is the identifier tested by `matches`; column 0 is the code kept for the second
        // pass.
        if (matches(query.value(1).toString()))
            codes << query.value(0).toLongLong();
    }
    // next() also returns false on a fetch error, so the error is checked after the loop as well
    // as after exec.
    if (query.lastError().isValid())
        throw DatabaseError(QStringLiteral("Não foi possível ler as respostas do chatbot: ") +
                            query.lastError().text());
    return codes;
}

QString ReplyStore::replyText(const QString& identificacao) {
    const ResultSet rows =
        m_db.select(QStringLiteral("Select * from tab_chatbot where identificacao = :SIdentifica"),
                    {{QStringLiteral("SIdentifica"), identificacao}});
    // Only the first matching row's text; an identifier used twice still gives one answer.
    return firstText(rows, QStringLiteral("mensagem"));
}

// The reserved identifiers here and in closingText go into the SQL as literals through jetLiteral
// rather than bound.
QString ReplyStore::exitText() {
    const ResultSet rows =
        m_db.select(QStringLiteral("select * from tab_chatbot where Identificacao = ") +
                    jetLiteral(QStringLiteral("SAIR")));
    return firstText(rows, QStringLiteral("Mensagem"));
}

QString ReplyStore::closingText() {
    const ResultSet rows =
        m_db.select(QStringLiteral("Select * from tab_chatbot where Identificacao = ") +
                    jetLiteral(QStringLiteral("FINALIZAAT")));
    return firstText(rows, QStringLiteral("mensagem"));
}

QString ReplyStore::mensagem(const QString& identificacao) {
    return firstText(m_db.select(mensagemQuery(identificacao)), QStringLiteral("mensagem"));
}

ReplyStore::Saved ReplyStore::saveMensagem(const QString& identificacao, const QString& text) {
    // Check, then write: a missing row is inserted with both flags false and an empty path; an
    // existing one has only its text replaced.
    if (m_db.select(mensagemQuery(identificacao)).isEmpty()) {
        m_db.execute(QStringLiteral("insert into tab_chatbot (Identificacao, Mensagem, "
                                    "EnviaArquivo, CaminhoArquivo, SolicitaAtendimento) values "
                                    "(:SId, :Smensagem, :BArquivo, :SCaminhoArquivo, "
                                    ":bAtendimento) "),
                     {{QStringLiteral("SId"), identificacao},
                      {QStringLiteral("Smensagem"), stored(text)},
                      {QStringLiteral("BArquivo"), false},
                      {QStringLiteral("SCaminhoArquivo"), stored({})},
                      {QStringLiteral("bAtendimento"), false}});
        return Saved::Inserted;
    }
    // Updates every row with this identifier, not just the first one the check found.
    m_db.execute(QStringLiteral("update tab_chatbot set mensagem = :SMensagem where "
                                "Identificacao = ") +
                     jetLiteral(identificacao),
                 {{QStringLiteral("SMensagem"), stored(text)}});
    return Saved::Updated;
}

QList<KeyedReplyEntry> ReplyStore::entries() {
    const ResultSet rows = m_db.select(QStringLiteral("select * from tab_chatbot"));
    QList<KeyedReplyEntry> result;
    for (int row = 0; row < rows.count(); ++row)
        result.append({rows.integer(row, QStringLiteral("Codigo")), replyEntryAt(rows, row)});
    return result;
}

QStringList ReplyStore::identifiers() {
    const ResultSet rows = m_db.select(QStringLiteral("SELECT identificacao FROM tab_chatbot"));
    QStringList result;
    for (int row = 0; row < rows.count(); ++row)
        result.append(rows.text(row, QStringLiteral("identificacao")));
    return result;
}

std::optional<ReplyEntry> ReplyStore::findEntry(const QString& identificacao,
                                                const QString& mensagem) {
    // Identifier and text must both be equal; the first such row is returned.
    const ResultSet rows = m_db.select(
        QStringLiteral("Select * from tab_chatbot where Identificacao = :SIdentifica and "
                       "Mensagem = :SMensagem "),
        {{QStringLiteral("SIdentifica"), identificacao}, {QStringLiteral("SMensagem"), mensagem}});
    if (rows.isEmpty())
        return std::nullopt;
    return replyEntryAt(rows, 0);
}

void ReplyStore::addEntry(const ReplyEntry& entry) {
    // All seven columns are bound from the entry as given.
    m_db.execute(QStringLiteral("insert into tab_chatbot (Identificacao, Mensagem, EnviaArquivo, "
                                "CaminhoArquivo, SolicitaAtendimento, AudioGravado, TempoAudio)  "
                                " values ( :SIdentifica, :SMsg, :BEnviaArquivo, :SCaminho, "
                                ":BSolicita, :BAudio, :STempoAudio) "),
                 {{QStringLiteral("SIdentifica"), entry.Identificacao},
                  {QStringLiteral("SMsg"), entry.Mensagem},
                  {QStringLiteral("BEnviaArquivo"), entry.EnviaArquivo},
                  {QStringLiteral("SCaminho"), entry.CaminhoArquivo},
                  {QStringLiteral("BSolicita"), entry.SolicitaAtendimento},
                  {QStringLiteral("BAudio"), entry.AudioGravado},
                  {QStringLiteral("STempoAudio"), entry.TempoAudio}});
}

void ReplyStore::setEntryField(qint64 codigo, const QString& column, const QVariant& value) {
    // The parameter's prefix follows the value's type: a bool binds as BValor, anything else as
    // SValor. With (5, "Mensagem", "Oi") it runs "update tab_chatbot set Mensagem = :SValor where
    // Codigo = :ICodigo".
    const QString parameter =
        value.typeId() == QMetaType::Bool ? QStringLiteral("BValor") : QStringLiteral("SValor");
    m_db.execute(QStringLiteral("update tab_chatbot set %1 = :%2 where Codigo = :ICodigo")
                     .arg(column, parameter),
                 {{parameter, value}, {QStringLiteral("ICodigo"), codigo}});
}

void ReplyStore::editEntry(const QString& identificacaoAntes, const QString& mensagemAntes,
                           const ReplyEntry& entry) {
    // Rows are found by the old identifier and old text, so every row sharing both changes, and
    // none if either was changed since it was read.
    m_db.execute(
        QStringLiteral("update tab_chatbot set Identificacao = :SIdentifica, Mensagem = "
                       ":SMensagem,   EnviaArquivo = :BArquivo, CaminhoArquivo = :SArquivo, "
                       "SolicitaAtendimento = :BAtendimento, AudioGravado = :BAudio , TempoAudio "
                       "= :STempoAudio  Where Identificacao = :SIdentificaAntes and Mensagem = "
                       ":SMensagemAntes "),
        {{QStringLiteral("SIdentifica"), entry.Identificacao},
         {QStringLiteral("SMensagem"), entry.Mensagem},
         {QStringLiteral("BArquivo"), entry.EnviaArquivo},
         {QStringLiteral("SArquivo"), entry.CaminhoArquivo},
         {QStringLiteral("BAtendimento"), entry.SolicitaAtendimento},
         {QStringLiteral("BAudio"), entry.AudioGravado},
         {QStringLiteral("STempoAudio"), entry.TempoAudio},
         {QStringLiteral("SIdentificaAntes"), identificacaoAntes},
         {QStringLiteral("SMensagemAntes"), mensagemAntes}});
}

void ReplyStore::deleteEntry(qint64 codigo) {
    // Removes the single row whose Codigo matches, if any.
    m_db.execute(QStringLiteral("Delete from tab_chatbot where codigo = :SCodigo "),
                 {{QStringLiteral("SCodigo"), codigo}});
}

void ReplyStore::deleteAllBut(const QString& reservedList) {
    // `reservedList` is appended as written, so it carries its own parentheses, e.g. ('0',
    // 'SAIR').
    m_db.execute(QStringLiteral("delete from tab_chatbot where Identificacao not in ") +
                 reservedList);
}

} // namespace tulipax
