/*
 * SQL layer over tab_modelomsgs: each method binds its values as named parameters and hands one
 * statement to the shared Database, and the two listing methods share read() to turn result rows
 * into MessageTemplate values.
 */
#include "campaigns/TemplateStore.h"

#include "data/Database.h"

namespace tulipax {

TemplateStore::TemplateStore(Database& db)
    : m_db{db} {}

bool TemplateStore::nameExists(const QString& nome) {
    return !m_db.select(QStringLiteral("Select * from tab_modelomsgs where NomeMsg = :SNome "),
                        {{QStringLiteral("SNome"), nome}})
                .isEmpty();
}

void TemplateStore::save(const QString& nome, const QString& mensagem, const QDate& day) {
    // The day is stored as day-first text of ten characters, the same length read() cuts the saved
    // value back to.
    m_db.execute(QStringLiteral("insert into tab_modelomsgs (NomeMsg, Mensagem, DataMsgSalva) "
                                "values (:SNomeMsg, :sMensagem, :dDataMsgSalva) "),
                 {{QStringLiteral("SNomeMsg"), nome},
                  {QStringLiteral("sMensagem"), mensagem},
                  {QStringLiteral("dDataMsgSalva"), day.toString(QStringLiteral("dd/MM/yyyy"))}});
}

QList<MessageTemplate> TemplateStore::all() {
    return read(QStringLiteral("Select * from tab_modelomsgs"));
}

// The user's text goes in as a bound value, so a quote in it is just a character to find;
// its wild cards are bracketed, so "_" or "%" typed by the user is found as it is.
QList<MessageTemplate> TemplateStore::search(const QString& text) {
    // Each wild card or opening bracket is wrapped in brackets, so "50%_off" becomes "50[%][_]off"
    // and the two surrounding % signs added below are the only wild cards left.
    QString literal;
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            literal += QLatin1Char('[') + c + QLatin1Char(']');
        else
            literal += c;
    }
    return read(
        QStringLiteral("Select * from tab_modelomsgs where NomeMsg Like :SNome"),
        {{QStringLiteral("SNome"), QString{QLatin1Char('%') + literal + QLatin1Char('%')}}});
}

void TemplateStore::remove(const QString& nome) {
    m_db.execute(QStringLiteral("delete from tab_modelomsgs where NomeMsg = :SNome"),
                 {{QStringLiteral("SNome"), nome}});
}

QList<MessageTemplate> TemplateStore::read(const QString& sql, const QVariantMap& params) {
    const ResultSet rows = m_db.select(sql, params);
    QList<MessageTemplate> templates;
    for (int row = 0; row < rows.count(); ++row) {
        // Only the first ten characters of the saved day are kept, so any text stored after a
        // day-first date is dropped.
        const QString day = rows.text(row, QStringLiteral("DataMsgSalva"));
        templates.append({rows.text(row, QStringLiteral("NomeMsg")),
                          rows.text(row, QStringLiteral("Mensagem")), day.left(10)});
    }
    return templates;
}

} // namespace tulipax
