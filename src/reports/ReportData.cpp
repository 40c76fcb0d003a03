/*
 * Holds the two report queries and binds their named parameters, passing both dates as dd/MM/yyyy
 * text. notas appends one more condition, and binds one more parameter, only when a single grade
 * is chosen.
 */
#include "reports/ReportData.h"

namespace tulipax {
namespace {

// TelAbr is the text before the first "@". The placeholders SDtInicio and sDtFim differ in case
// and must match the keys that period() binds.
const QString kAtendimentosSql = QStringLiteral(
    " Select Left([NumeroTelefone],InStr(1,[NumeroTelefone],\"@\") - 1) AS TelAbr, "
    "tab_solicitacaoAtendimentoChat.Nome, tab_solicitacaoAtendimentoChat.Data   from "
    "tab_solicitacaoAtendimentoChat where Data >= :SDtInicio and Data < :sDtFim");

const QString kNotasSql = QStringLiteral(
    " Select Left([NumFone],InStr(1,[NumFone],\"@\") - 1) AS TelAbr, "
    "tab_AvaliacaoChatbot.NomeCliente, tab_AvaliacaoChatbot.DataNota, tab_AvaliacaoChatbot.Nota"
    "   from tab_AvaliacaoChatbot where DataNota >= :SDtInicio and DataNota < :sDtFim");

// Appended straight after ":sDtFim", so it starts with a space to keep the words apart and joins
// the date condition with "and".
const QString kGradeLine = QStringLiteral(" and tab_AvaliacaoChatbot.Nota = :sNota ");

// Dates go to the query as text in this one format, used for both ends of the period.
QString dayText(const QDate& day) {
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

const QString ReportData::kAllGrades = QStringLiteral("TODOS");

ReportData::ReportData(Database& db)
    : m_db{db} {}

QStringList ReportData::gradeChoices() {
    return {kAllGrades, QStringLiteral("ÓTIMO"), QStringLiteral("REGULAR"), QStringLiteral("RUIM")};
}

// The end is bound as the day after, compared with "<": the whole last day belongs to the
// period whatever time of day a row was stored at.
SqlParams ReportData::period(const QDate& from, const QDate& to) {
    // addDays(1) also crosses month and year ends: a period ending on 31/12 binds sDtFim as 01/01
    // of the next year.
    return {{QStringLiteral("SDtInicio"), dayText(from)},
            {QStringLiteral("sDtFim"), dayText(to.addDays(1))}};
}

ResultSet ReportData::atendimentos(const QDate& from, const QDate& to) const {
    return m_db.select(kAtendimentosSql, period(from, to));
}

ResultSet ReportData::notas(const QDate& from, const QDate& to, const QString& grade) const {
    // The choice is compared with kAllGrades as exact text. Any other text is bound as the grade
    // to match.
    if (grade == kAllGrades)
        return m_db.select(kNotasSql, period(from, to));
    SqlParams params = period(from, to);
    // sNota is bound only on this path, the only one that appends kGradeLine.
    params.insert(QStringLiteral("sNota"), grade);
    return m_db.select(kNotasSql + kGradeLine, params);
}

} // namespace tulipax
