/*
 * Runs the SQL behind the settings page against the Database it holds by reference: feature
 * switches and their messages in tab_habilitarecursos, the do-not-send list in tab_numeronaoenvio
 * and the closing buttons in tab_auxBotoes. Reply texts are handed to a ReplyStore built over the
 * same database on each call. Every other method runs a single statement and keeps no state
 * besides the reference, so the calls can come in any order.
 */
#include "app/settings/GeneralSettings.h"

#include "data/Database.h"
#include "messaging/ButtonOptions.h"

namespace tulipax {
GeneralSettings::GeneralSettings(Database& db)
    : m_db{db} {}

// Returns nullopt when no row matches name; when several match, only row 0 is read.
std::optional<Recurso> GeneralSettings::recurso(const QString& name) {
    const ResultSet rows =
        m_db.select(QStringLiteral("select * from tab_habilitarecursos where recurso = :SRecurso "),
                    {{QStringLiteral("SRecurso"), name}});
    if (rows.isEmpty())
        return std::nullopt;
    // Habilita is read as a flag and mensagem as text, both from row 0.
    return Recurso{rows.flag(0, QStringLiteral("Habilita")),
                   rows.text(0, QStringLiteral("mensagem"))};
}

// An unknown name matches no row, so the update changes nothing and adds no row.
void GeneralSettings::setRecursoEnabled(const QString& name, bool on) {
    m_db.execute(QStringLiteral("Update tab_habilitarecursos set habilita = :Bhabilita "
                                "where recurso = :SRecurso "),
                 {{QStringLiteral("Bhabilita"), on}, {QStringLiteral("SRecurso"), name}});
}

// Same row lookup as setRecursoEnabled; only the message column changes.
void GeneralSettings::setRecursoMessage(const QString& name, const QString& text) {
    m_db.execute(QStringLiteral("Update tab_habilitarecursos set mensagem = :SMensagem "
                                "where Recurso = :SRecurso "),
                 {{QStringLiteral("SMensagem"), text}, {QStringLiteral("SRecurso"), name}});
}

QString GeneralSettings::replyText(const QString& identificacao) {
    // A fresh ReplyStore over m_db serves each call, for reading here and for saving below.
    return ReplyStore{m_db}.mensagem(identificacao);
}

GeneralSettings::Saved GeneralSettings::saveReply(const QString& identificacao,
                                                  const QString& text) {
    return ReplyStore{m_db}.saveMensagem(identificacao, text);
}

QList<BlockedNumber> GeneralSettings::blockedNumbers() {
    // Sorting codigo descending gives the newest-first order the header promises.
    const ResultSet rows =
        m_db.select(QStringLiteral("select * from tab_numeronaoenvio order by codigo desc"));
    QList<BlockedNumber> numbers;
    for (int row = 0; row < rows.count(); ++row)
        numbers.append({rows.integer(row, QStringLiteral("Codigo")),
                        rows.text(row, QStringLiteral("Numero"))});
    return numbers;
}

// Codigo is not supplied; the table provides it, and the page reloads the list to show it.
void GeneralSettings::addBlockedNumber(const QString& numero) {
    m_db.execute(QStringLiteral("insert into tab_numeronaoenvio (Numero) values (:SNum)"),
                 {{QStringLiteral("SNum"), numero}});
}

void GeneralSettings::changeBlockedNumber(qint64 codigo, const QString& numero) {
    m_db.execute(
        QStringLiteral("update tab_numeronaoenvio set Numero = :SNum where Codigo = :ICod"),
        {{QStringLiteral("SNum"), numero}, {QStringLiteral("ICod"), codigo}});
}

void GeneralSettings::deleteBlockedNumber(qint64 codigo) {
    m_db.execute(QStringLiteral("delete from tab_numeronaoenvio where Codigo = :SCod "),
                 {{QStringLiteral("SCod"), codigo}});
}

QList<StoredButton> GeneralSettings::buttons(const QString& identificaBotao) {
    const ResultSet rows =
        m_db.select(QStringLiteral("Select * from tab_auxBotoes where IdentificaBotao = ") +
                    jetLiteral(identificaBotao));
    QList<StoredButton> buttons;
    for (int row = 0; row < rows.count(); ++row)
        buttons.append({rows.text(row, QStringLiteral("IdentificaBotao")),
                        rows.text(row, QStringLiteral("Rotulo"))});
    return buttons;
}

void GeneralSettings::addButton(const QString& identificaBotao, const QString& label,
                                const QString& idSuffix) {
    // The stored Rotulo comes from ButtonOptions::rotulo, given label followed by idSuffix and the
    // label itself; for label "Sim" and suffix "FIN" it receives "SimFIN" and "Sim".
    m_db.execute(QStringLiteral("insert into tab_auxbotoes (identificabotao, Rotulo) values "
                                "(:SIde, :SRotulo) "),
                 {{QStringLiteral("SIde"), identificaBotao},
                  {QStringLiteral("SRotulo"), ButtonOptions::rotulo(label + idSuffix, label)}});
}

void GeneralSettings::deleteButton(const StoredButton& button) {
    // Both columns must match, since the table has no key; every row with the same pair is deleted
    // together.
    m_db.execute(QStringLiteral("Delete from tab_auxBotoes where IdentificaBotao = :SiD and "
                                "Rotulo = :SRotulo"),
                 {{QStringLiteral("SiD"), button.identificaBotao},
                  {QStringLiteral("SRotulo"), button.rotulo}});
}

} // namespace tulipax
