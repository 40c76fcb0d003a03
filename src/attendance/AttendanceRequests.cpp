#include "attendance/AttendanceRequests.h"

#include "data/Database.h"
#include "data/ShellSettings.h"
#include "messaging/ReplyStore.h"

namespace tulipax {
namespace {

const QString kFinalizaAt = QStringLiteral("FINALIZAAT");

// The chatbot writes "dd/mm/yyyy hh:nn"; seconds would only add noise to the list.
QString shownDate(const ResultSet& rows, int row) {
    const QDateTime when = rows.dateTime(row, QStringLiteral("Data"));
    return when.isValid() ? when.toString(QStringLiteral("dd/MM/yyyy hh:mm"))
                          : rows.text(row, QStringLiteral("Data"));
}

} // namespace

AttendanceRequests::AttendanceRequests(Database& db)
    : m_db{db} {}

QList<AttendanceRequest> AttendanceRequests::openRequests() {
    const ResultSet rows = m_db.select(QStringLiteral(
        "Select * from tab_solicitacaoAtendimentoChat where\nStatusAtendimento = False"));
    QList<AttendanceRequest> requests;
    for (int row = 0; row < rows.count(); ++row)
        requests.append({rows.text(row, QStringLiteral("Codigo")),
                         rows.text(row, QStringLiteral("Nome")), shownDate(rows, row),
                         rows.text(row, QStringLiteral("NumeroTelefone"))});
    return requests;
}

void AttendanceRequests::close(const QString& codigo) {
    m_db.execute(QStringLiteral("update tab_solicitacaoAtendimentoChat set StatusAtendimento = "
                                "True \n where Codigo = :SCod "),
                 {{QStringLiteral("SCod"), codigo}});
}

QString AttendanceRequests::closingMessage() {
    return ReplyStore{m_db}.closingText();
}

QStringList AttendanceRequests::closingButtons() {
    const ResultSet rows =
        m_db.select(QStringLiteral("Select * from tab_auxBotoes where IdentificaBotao = ") +
                    jetLiteral(kFinalizaAt));
    QStringList rotulos;
    for (int row = 0; row < rows.count(); ++row)
        rotulos << rows.text(row, QStringLiteral("Rotulo"));
    return rotulos;
}

bool AttendanceRequests::numberedMenus() {
    return ShellSettings{m_db}.numberedMenus();
}

} // namespace tulipax
