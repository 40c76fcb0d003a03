/*
 * Reads and updates the attendance request table and the chatbot's closing texts through the
 * database. Open requests are rows whose StatusAtendimento is false. claim assigns a row to this
 * desk's computer and process with one conditional update, and close marks the row finished. The
 * closing message and buttons are looked up under the FINALIZAAT identification. The
 * numbered-menus choice is reread from the shell settings on every call.
 */
#include "attendance/AttendanceRequests.h"

#include "data/Database.h"
#include "data/ShellSettings.h"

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

AttendanceRequests::AttendanceRequests(Database& db, DeskIdentity me)
    : m_db{db}
    , m_me{std::move(me)} {}

QList<AttendanceRequest> AttendanceRequests::openRequests() {
    // StatusAtendimento false marks an open request; close sets it true.
    const ResultSet rows = m_db.select(QStringLiteral(
        "Select * from tab_solicitacaoAtendimentoChat where\nStatusAtendimento = False"));
    QList<AttendanceRequest> requests;
    for (int row = 0; row < rows.count(); ++row)
        requests.append({rows.text(row, QStringLiteral("Codigo")),
                         rows.text(row, QStringLiteral("Nome")), shownDate(rows, row),
                         rows.text(row, QStringLiteral("NumeroTelefone")),
                         rows.text(row, QStringLiteral("Estacao"))});
    return requests;
}

std::optional<QString> AttendanceRequests::claim(const QString& codigo) {
    // The row changes only while it is open and either unassigned (empty Estacao) or already held
    // by this same computer and process. Reclaiming one's own request therefore succeeds, while a
    // request another desk took first is left unchanged.
    const qint64 changed = m_db.executeCounted(
        QStringLiteral("update tab_solicitacaoAtendimentoChat set Estacao = :SEst, "
                       "EstacaoProcesso = :NProc where Codigo = :SCod and StatusAtendimento = "
                       "False and (Estacao = '' or (Estacao = :SEst and EstacaoProcesso = "
                       ":NProc))"),
        {{QStringLiteral("SEst"), m_me.computer},
         {QStringLiteral("NProc"), m_me.process},
         {QStringLiteral("SCod"), codigo}});
    // Exactly one changed row means the claim held, and nullopt signals that success; any other
    // count leads to an explanation.
    if (changed == 1)
        return std::nullopt;
    const ResultSet rows =
        m_db.select(QStringLiteral("select Nome, Estacao, StatusAtendimento from "
                                   "tab_solicitacaoAtendimentoChat where Codigo = :SCod"),
                    {{QStringLiteral("SCod"), codigo}});
    // A missing row or a closed request is both reported as finished on another computer.
    if (rows.isEmpty() || rows.flag(0, QStringLiteral("StatusAtendimento")))
        return QStringLiteral("Este atendimento já foi encerrado em outro computador.");
    // Otherwise the request is still open but held by another station, which is named from
    // Estacao.
    return QStringLiteral("O atendimento de %1 está com o computador %2.")
        .arg(rows.text(0, QStringLiteral("Nome")), rows.text(0, QStringLiteral("Estacao")));
}

void AttendanceRequests::close(const QString& codigo) {
    m_db.execute(QStringLiteral("update tab_solicitacaoAtendimentoChat set StatusAtendimento = "
                                "True \n where Codigo = :SCod "),
                 {{QStringLiteral("SCod"), codigo}});
}

QString AttendanceRequests::closingMessage() {
    const ResultSet rows =
        m_db.select(QStringLiteral("Select * from tab_chatbot where Identificacao = ") +
                    jetLiteral(kFinalizaAt));
    // No row gives an empty string, which AttendanceDesk treats as a missing closing message.
    return rows.isEmpty() ? QString{} : rows.text(0, QStringLiteral("mensagem"));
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
    // A fresh ShellSettings over the same database is built on each call, so a changed menu style
    // is seen at the next finish.
    return ShellSettings{m_db}.numberedMenus();
}

} // namespace tulipax
