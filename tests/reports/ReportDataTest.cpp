/*
 * Checks the queries ReportData runs for the requests and ratings reports. Rows are inserted
 * through the fixture in the chatbot's "dd/mm/yyyy hh:nn" text, and each test queries a date
 * range, optionally with a grade. The returned rows are then compared one column at a time, as
 * produced by the column helper, against the names expected in the order the query returned them.
 * The tests cover which rows fall inside a period, which fields come back and how the grade
 * narrows ratings.
 */
#include "ReportFixture.h"

namespace tulipax::testing {
namespace {

// Collects one field of every row as text, in row order, so a whole ResultSet column can be
// compared with a single EXPECT_EQ; an empty result gives an empty list.
QStringList column(const ResultSet& rows, const QString& field) {
    QStringList values;
    for (int row = 0; row < rows.count(); ++row)
        values.append(rows.text(row, field));
    return values;
}

// A day of March 2026, the month every stored moment here uses; day(4) is 04/03/2026.
QDate day(int d) {
    return QDate{2026, 3, d};
}

class ReportDataTest : public ReportFixture {};

// Requests at both edges of a day and in the middle of it; a period's last day counts whole.
TEST_F(ReportDataTest, RequestsOfThePeriodIncludeItsWholeLastDay) {
    // Six requests straddle the midnights between the 3rd, 4th and 5th, so each case below shows
    // whether a boundary minute lands inside or outside a range.
    request(QStringLiteral("Primeiro"), QStringLiteral("5511911110001@c.us"),
            QStringLiteral("01/03/2026 12:00"));
    request(QStringLiteral("Ontem"), QStringLiteral("5511911110002@c.us"),
            QStringLiteral("03/03/2026 23:59"));
    request(QStringLiteral("Meia-noite"), QStringLiteral("5511911110003@c.us"),
            QStringLiteral("04/03/2026 00:00"));
    request(QStringLiteral("Hoje"), QStringLiteral("5511911110004@c.us"),
            QStringLiteral("04/03/2026 09:30"));
    request(QStringLiteral("Fim do dia"), QStringLiteral("5511911110005@c.us"),
            QStringLiteral("04/03/2026 23:59"));
    request(QStringLiteral("Amanhã"), QStringLiteral("5511911110006@c.us"),
            QStringLiteral("05/03/2026 00:00"));
    // Each case pairs a period with the names its query must return, in stored order; "end before
    // start" expects nothing rather than a swapped range.
    const struct {
        const char* name;
        QDate from, to;
        QStringList names;
    } cases[]{
        {"today to today",
         day(4),
         day(4),
         {QStringLiteral("Meia-noite"), QStringLiteral("Hoje"), QStringLiteral("Fim do dia")}},
        {"yesterday's last minute", day(3), day(3), {QStringLiteral("Ontem")}},
        {"first to yesterday",
         day(1),
         day(3),
         {QStringLiteral("Primeiro"), QStringLiteral("Ontem")}},
        {"tomorrow's midnight", day(5), day(5), {QStringLiteral("Amanhã")}},
        {"nothing stored", day(6), day(9), {}},
        {"end before start", day(4), day(3), {}},
    };
    for (const auto& c : cases) {
        // All cases share one EXPECT, so the trace names the failing case.
        SCOPED_TRACE(c.name);
        // For today to today, 00:00 and 23:59 of the 4th are in and 00:00 of the 5th is out, so
        // the range runs to the end of its last day, not to its first minute.
        EXPECT_EQ(column(data->atendimentos(c.from, c.to), QStringLiteral("Nome")), c.names);
    }
}

TEST_F(ReportDataTest, RequestRowsCarryTheBareNumberAndTheStoredMoment) {
    request(QStringLiteral("Ana"), QStringLiteral("5511911110001@c.us"),
            QStringLiteral("04/03/2026 09:30"));
    request(QStringLiteral("Grupo"), QStringLiteral("120363041234567890@g.us"),
            QStringLiteral("04/03/2026 10:00"));
    // This chat id has no "@"; the test expects an empty TelAbr for it, while the other two lose
    // everything from the "@" on.
    request(QStringLiteral("Sem arroba"), QStringLiteral("5511911110003"),
            QStringLiteral("04/03/2026 11:00"));
    const ResultSet rows = data->atendimentos(day(4), day(4));
    EXPECT_EQ(rows.fieldNames(), (QStringList{QStringLiteral("TelAbr"), QStringLiteral("Nome"),
                                              QStringLiteral("Data")}));
    EXPECT_EQ(column(rows, QStringLiteral("TelAbr")),
              (QStringList{QStringLiteral("5511911110001"), QStringLiteral("120363041234567890"),
                           QString{}}));
    // The stored minute gains seconds when read back: "09:30" returns as "09:30:00".
    EXPECT_EQ(rows.text(0, QStringLiteral("Data")), QStringLiteral("04/03/2026 09:30:00"));
}

TEST_F(ReportDataTest, RatingsOfThePeriodOfEveryGradeOrOne) {
    // Three ratings fall on the 4th and 5th; Davi at 00:00 of the 6th and Eva at 23:59 of the 3rd
    // lie just outside the queried period.
    rating(QStringLiteral("Ana"), QStringLiteral("5511911110001@c.us"),
           QStringLiteral("04/03/2026 08:00"), QStringLiteral("ÓTIMO"));
    rating(QStringLiteral("Bia"), QStringLiteral("5511911110002@c.us"),
           QStringLiteral("04/03/2026 18:45"), QStringLiteral("RUIM"));
    rating(QStringLiteral("Caio"), QStringLiteral("5511911110003@c.us"),
           QStringLiteral("05/03/2026 23:59"), QStringLiteral("REGULAR"));
    rating(QStringLiteral("Davi"), QStringLiteral("5511911110004@c.us"),
           QStringLiteral("06/03/2026 00:00"), QStringLiteral("RUIM"));
    rating(QStringLiteral("Eva"), QStringLiteral("5511911110005@c.us"),
           QStringLiteral("03/03/2026 23:59"), QStringLiteral("RUIM"));
    const struct {
        const char* grade;
        QStringList names;
    } cases[]{
        {"TODOS", {QStringLiteral("Ana"), QStringLiteral("Bia"), QStringLiteral("Caio")}},
        {"RUIM", {QStringLiteral("Bia")}},
        {"ÓTIMO", {QStringLiteral("Ana")}},
        {"REGULAR", {QStringLiteral("Caio")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grade);
        // The period the ratings dialog proposes: today to tomorrow.
        const ResultSet rows = data->notas(day(4), day(5), QString::fromUtf8(c.grade));
        EXPECT_EQ(column(rows, QStringLiteral("NomeCliente")), c.names);
        // The all-grades case returns mixed grades, so only a filtered case checks that every
        // returned Nota equals the chosen grade.
        if (QString::fromUtf8(c.grade) != ReportData::kAllGrades) {
            for (const QString& grade : column(rows, QStringLiteral("Nota")))
                EXPECT_EQ(grade, QString::fromUtf8(c.grade));
        }
    }
    // A one-day query leaves Ana and Bia; their TelAbr drops the "@c.us" suffix as in the requests
    // report.
    const ResultSet rows = data->notas(day(4), day(4), ReportData::kAllGrades);
    EXPECT_EQ(rows.fieldNames(),
              (QStringList{QStringLiteral("TelAbr"), QStringLiteral("NomeCliente"),
                           QStringLiteral("DataNota"), QStringLiteral("Nota")}));
    EXPECT_EQ(column(rows, QStringLiteral("TelAbr")),
              (QStringList{QStringLiteral("5511911110001"), QStringLiteral("5511911110002")}));
}

} // namespace
} // namespace tulipax::testing
