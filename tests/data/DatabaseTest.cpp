/*
 * Tests the Database wrapper on the program's tables, mostly on the local SQLite file and, through
 * the parameterised Statements suite, on a PostgreSQL server too. The Statements tests check that
 * Jet-style SQL (day-first dates, Jet functions, LIKE brackets, named parameters, case-insensitive
 * text) gives the same rows on both backends. TablesFixture creates the tables before each test
 * and offers inserts plus a raw query that bypasses the wrapper. Other tests check how each
 * failure maps to a DatabaseFault with a Portuguese message, how open reports bad files, how close
 * and program exit leave data in the main file, and how server connections recover after a stop.
 */
#include "support/BackendDatabase.h"

#include "data/DatabaseMessages.h"
#include "data/TableCatalogue.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

namespace tulipax::testing {
namespace {

// The program's tables, empty, on the backend the subclass names.
class TablesFixture : public BackendDatabase {
protected:
    // The base SetUp may skip the test or fail fatally; without the early return the creates would
    // run with no usable connection.
    void SetUp() override {
        BackendDatabase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const auto* table : {&TableCatalogue::configsGeral(), &TableCatalogue::modelomsgs(),
                                  &TableCatalogue::avaliacaoChatbot()})
            db->execute(table->createStatement());
        for (const TableDefinition& table : TableCatalogue::installedTables())
            db->execute(table.createStatement());
    }

    // StatusAtendimento is bound false, so every request starts open; the date goes in as
    // day-first text like the program's own inserts.
    void request(const QString& name, const QString& when, const QString& phone) {
        db->execute(QStringLiteral("Insert into tab_solicitacaoAtendimentoChat (Nome, Data, "
                                   "NumeroTelefone, StatusAtendimento)  values  (:SNome, :SData, "
                                   ":SNumeroTelefone, :SStatusAtendimento) "),
                    {{"SNome", name},
                     {"SData", when},
                     {"SNumeroTelefone", phone},
                     {"SStatusAtendimento", false}});
    }

    // The phone carries an "@" suffix so the report queries have a mark to cut at.
    void rating(const QString& when, const QString& grade) {
        db->execute(QStringLiteral("Insert Into tab_avaliacaoChatbot (NumFone, NomeCliente, "
                                   "DataNota, Nota)values (:sNumFone, :sNomeCliente, :dDataNota, "
                                   ":sNota)"),
                    {{"sNumFone", "5511999990000@c.us"},
                     {"sNomeCliente", "Ana"},
                     {"dDataNota", when},
                     {"sNota", grade}});
    }

    // Runs SQL straight on the Qt connection, skipping the wrapper's translation, to see values as
    // stored; it expects a row and returns the first column of the first row.
    QString raw(const QString& sql) {
        QSqlQuery q(db->connection());
        EXPECT_TRUE(q.exec(sql));
        EXPECT_TRUE(q.next());
        return q.value(0).toString();
    }
};

// What the local file alone does: its write-ahead log, its locks, its pages.
class DatabaseTest : public TablesFixture {
protected:
    Backend backend() const override { return Backend::LocalFile; }
};

// Every statement means the same on the local file and on the server.
class Statements : public TablesFixture, public ::testing::WithParamInterface<Backend> {
protected:
    // The backend comes from the test parameter, so each Statements test runs once per backend
    // that bothBackends yields.
    Backend backend() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Backends, Statements, bothBackends(), backendName);

TEST_P(Statements, DayFirstDatesAreStoredSortableAndShownDayFirst) {
    // Rows are inserted out of date order so that "order by DataNota" proves the stored form sorts
    // by time.
    rating(QStringLiteral("03/04/2024 10:05"), QStringLiteral("ÓTIMO"));
    rating(QStringLiteral("01/12/2023 08:00"), QStringLiteral("RUIM"));
    rating(QStringLiteral("02/05/2024 23:59"), QStringLiteral("REGULAR"));
    // Only the local file is checked raw: the day-first "03/04/2024 10:05" is stored as
    // "2024-04-03 10:05:00", which sorts correctly as text.
    if (GetParam() == Backend::LocalFile) {
        EXPECT_EQ(raw("select DataNota from tab_avaliacaoChatbot where Nota = 'ÓTIMO'"),
                  QStringLiteral("2024-04-03 10:05:00"));
    }

    const ResultSet rows = db->select(QStringLiteral(
        "select Nota, DataNota, DatePart(\"w\", DataNota) AS Dia, IIF(Nota = 'ruim', 'baixa', "
        "'boa') AS Faixa from tab_avaliacaoChatbot order by DataNota"));
    ASSERT_EQ(rows.count(), 3);
    // Field lookup ignores case: "nota" and "DATANOTA" both find their columns.
    EXPECT_EQ(rows.text(0, "nota"), QStringLiteral("RUIM"));
    EXPECT_EQ(rows.text(1, "DATANOTA"), QStringLiteral("03/04/2024 10:05:00"));
    EXPECT_EQ(rows.dateTime(1, "DataNota"), QDateTime(QDate(2024, 4, 3), QTime(10, 5)));
    // 3 April 2024 fell on a Wednesday; counting Sunday as 1 gives 4.
    EXPECT_EQ(rows.integer(1, "Dia"), 4); // a Wednesday, counting from Sunday = 1
    // Row 0 holds "RUIM", and IIF compares it against 'ruim' and picks 'baixa', so the comparison
    // ignores case.
    EXPECT_EQ(rows.text(0, "Faixa"), QStringLiteral("baixa"));

    // The ratings report: dates compared with day-first parameters, midnight bounds as Jet has
    // them.
    const QString report = QStringLiteral(
        " Select Left([NumFone],InStr(1,[NumFone],\"@\") - 1) AS TelAbr, "
        "tab_AvaliacaoChatbot.NomeCliente, tab_AvaliacaoChatbot.DataNota, tab_AvaliacaoChatbot.Nota"
        "   from tab_AvaliacaoChatbot where DataNota >= :SDtInicio and DataNota <= :sDtFim");
    // Bare dates are midnight, so the bounds run from 3 April 00:00 to 4 April 00:00. Only the
    // 10:05 rating falls inside; "02/05/2024" is 2 May, not 5 February.
    const ResultSet april =
        db->select(report, {{"SDtInicio", "03/04/2024"}, {"sDtFim", "04/04/2024"}});
    ASSERT_EQ(april.count(), 1);
    EXPECT_EQ(april.text(0, "TelAbr"), QStringLiteral("5511999990000"));
    // Both bounds at midnight on 3 April exclude 10:05 that day, as in Jet.
    EXPECT_TRUE(
        db->select(report, {{"SDtInicio", "03/04/2024"}, {"sDtFim", "03/04/2024"}}).isEmpty());
    // The bound 'ruim' matches the stored 'RUIM' across the whole two-year span.
    EXPECT_EQ(db->select(report + QStringLiteral(" and tab_AvaliacaoChatbot.Nota = :sNota "),
                         {{"SDtInicio", "01/01/2023"}, {"sDtFim", "31/12/2024"}, {"sNota", "ruim"}})
                  .count(),
              1);
}

TEST_P(Statements, AttendanceReportCutsTheChatIdAtItsMark) {
    request(QStringLiteral("Ana"), QStringLiteral("03/04/2024 09:00"),
            QStringLiteral("5511988887777@c.us"));
    // With no "@", InStr gives 0 and Left with length -1 gives empty text.
    request(QStringLiteral("Bia"), QStringLiteral("03/04/2024 09:30"), QStringLiteral("sem-marca"));
    const ResultSet rows = db->select(
        QStringLiteral(
            " Select Left([NumeroTelefone],InStr(1,[NumeroTelefone],\"@\") - 1) AS TelAbr, "
            "tab_solicitacaoAtendimentoChat.Nome, tab_solicitacaoAtendimentoChat.Data   "
            "from tab_solicitacaoAtendimentoChat where Data >= :SDtInicio and Data <= "
            ":sDtFim"),
        {{"SDtInicio", "03/04/2024"}, {"sDtFim", "04/04/2024"}});
    ASSERT_EQ(rows.count(), 2);
    // Headers come back as aliased or declared, in select order, because the report is exported
    // with them.
    EXPECT_EQ(rows.fieldNames(), (QStringList{"TelAbr", "Nome", "Data"})); // exported headers
    EXPECT_EQ(rows.text(0, "TelAbr"), QStringLiteral("5511988887777"));
    EXPECT_EQ(rows.text(1, "TelAbr"), QString()); // no "@": empty, not a failed report
    // The statement carries a newline and compares with the Jet literal False.
    const ResultSet open = db->select(QStringLiteral(
        "Select * from tab_solicitacaoAtendimentoChat where\nStatusAtendimento = False"));
    // "Select *" lists every declared column in table order, including ones the insert never set.
    EXPECT_EQ(open.fieldNames(), (QStringList{"Codigo", "Nome", "Data", "NumeroTelefone",
                                              "StatusAtendimento", "Estacao", "EstacaoProcesso"}));
    EXPECT_EQ(open.count(), 2);
    EXPECT_FALSE(open.flag(0, "StatusAtendimento"));
}

TEST_P(Statements, TextComparesLikeJet) {
    // The ids differ from the later searches only in case or trailing blanks.
    for (const char* id : {"Ótimo", "sair  ", "menu1", "#SERVICO#"}) {
        db->execute(
            QStringLiteral("insert into tab_chatbot (Identificacao, Mensagem, EnviaArquivo, "
                           "CaminhoArquivo, SolicitaAtendimento) values (:SId, :Smensagem, "
                           ":BArquivo, :SCaminhoArquivo, :bAtendimento)"),
            {{"SId", QString::fromUtf8(id)},
             {"Smensagem", "007"},
             {"BArquivo", false},
             {"SCaminhoArquivo", ""},
             {"bAtendimento", true}});
    }
    // Searching 'ÓTIMO' finds 'Ótimo', so case folding covers accented letters, not only ASCII.
    const ResultSet found = db->select(
        QStringLiteral("select * from tab_chatbot where Identificacao = ") + jetLiteral("ÓTIMO"));
    ASSERT_EQ(found.count(), 1);
    // A memo holding "007" keeps its leading zeros.
    EXPECT_EQ(found.text(0, "Mensagem"), QStringLiteral("007")); // memo text is never a number
    EXPECT_TRUE(found.flag(0, "SolicitaAtendimento"));
    // Columns the insert left out read back as false and "0".
    EXPECT_FALSE(found.flag(0, "AudioGravado"));
    EXPECT_EQ(found.text(0, "TempoAudio"), QStringLiteral("0"));

    // Of the four ids, only 'menu1' is outside the list, and 'sair  ' matches 'SAIR' only if
    // trailing blanks are ignored.
    db->execute(QStringLiteral(
        "delete from tab_chatbot where Identificacao not in ('#SERVICO#','SAIR','ÓTIMO','REGULAR',"
        "'RUIM', 'IDENTIFICAMSG', 'INATIVACHATBOT', 'INATIVACHATBOTAT','FINALIZAAT')"));
    const ResultSet kept = db->select(QStringLiteral("SELECT identificacao FROM tab_chatbot"));
    if (GetParam() == Backend::Server) {
        // The server's text ignores case only: trailing blanks count, "sair  " is not "SAIR".
        EXPECT_EQ(kept.count(), 2);
        return;
    }
    // The local file ignores trailing blanks in comparisons, so three rows survive.
    ASSERT_EQ(kept.count(), 3);
    // The comparison ignored the blanks, but the stored value keeps them.
    EXPECT_EQ(kept.text(1, "Identificacao"), QStringLiteral("sair  ")); // as stored, not trimmed
}

TEST_P(Statements, LikeAndLiteralsKeepTheirMeaning) {
    // The names hold an accent, a quote, a percent sign and brackets with an underscore, each of
    // which the LIKE tests below must treat as text.
    for (const char* name : {"PROMOÇÃO de maio", "Natal", "d'água", "50% off", "[a]_b"}) {
        db->execute(QStringLiteral("insert into tab_modelomsgs (NomeMsg, Mensagem, DataMsgSalva) "
                                   "values (:SNomeMsg, :sMensagem, :dDataMsgSalva) "),
                    {{"SNomeMsg", QString::fromUtf8(name)},
                     {"sMensagem", "texto"},
                     {"dDataMsgSalva", "03/04/2024"}});
    }
    const QString like = QStringLiteral("Select * from tab_modelomsgs where NomeMsg Like ");
    // Matches 'PROMOÇÃO de maio', ignoring the case of accented letters.
    EXPECT_EQ(db->select(like + jetLiteral("%promoção%")).count(), 1);
    // The quote inside the pattern stays part of the pattern text after jetLiteral.
    EXPECT_EQ(db->select(like + jetLiteral("%d'á%")).count(), 1);
    // "_" stands for exactly one character, so only 'Natal' matches.
    EXPECT_EQ(db->select(like + jetLiteral("N_tal")).count(), 1);
    // The whole string is one pattern, so the "or" never becomes SQL and nothing matches.
    EXPECT_EQ(db->select(like + jetLiteral("x' or '1'='1")).count(), 0);
    // A character in brackets stands for itself.
    EXPECT_EQ(db->select(like + jetLiteral("%[%]%")).count(), 1);
    // "[_]" is a literal underscore, matching only '[a]_b'.
    EXPECT_EQ(db->select(like + jetLiteral("%[_]%")).count(), 1);
    // "[[]" is a literal "[", followed by "a]" and anything, so again only '[a]_b' matches.
    EXPECT_EQ(db->select(like + jetLiteral("[[]a]%")).count(), 1);
    // Parameter names match whatever their case; a name inside quotes is only text.
    const ResultSet bound = db->select(
        QStringLiteral("select ':SNome' AS Texto, NomeMsg from tab_modelomsgs where NomeMsg = "
                       ":SNome or Mensagem = :SNome"),
        {{"snome", "Natal"}});
    ASSERT_EQ(bound.count(), 1);
    EXPECT_EQ(bound.text(0, "Texto"), QStringLiteral(":SNome"));
    // A bound value is compared as a whole text, so the quote in it cannot widen the match.
    EXPECT_EQ(db->select(QStringLiteral("select * from tab_modelomsgs where NomeMsg = :SNome"),
                         {{"SNome", "x' or '1'='1"}})
                  .count(),
              0);
    // "top 1" takes one row; 'natal' finds 'Natal', and a date saved without a time is shown
    // without one.
    const ResultSet natal = db->select(QStringLiteral("select top 1 * from tab_modelomsgs where "
                                                      "NomeMsg = 'natal'"));
    EXPECT_EQ(natal.text(0, "DataMsgSalva"), QStringLiteral("03/04/2024"));
}

// The Jet functions the dialect translates to answer alike on both: the local file's own
// and the ones the installation step creates on the server.
TEST_P(Statements, JetFunctionsGiveTheSameAnswers) {
    // The literal is read day-first: 31 December 2024 at 13:45:30, a Tuesday in a leap year.
    db->execute(QStringLiteral("insert into tab_modelomsgs (NomeMsg, Mensagem, DataMsgSalva) "
                               "values ('abcabc', 'x', '31/12/2024 13:45:30')"));
    // InStr(4, ..., 'B') starts at position 4 and finds "b" at 5, ignoring case. Day of year is
    // 366 because 2024 is a leap year. The final 'd' case reads a literal day-first and gives 3.
    const struct {
        const char* expression;
        const char* answer;
    } cases[] = {
        {"Left(NomeMsg, 2)", "ab"},
        {"Left(NomeMsg, -1)", ""},
        {"Right(NomeMsg, 2)", "bc"},
        {"Mid(NomeMsg, 2, 3)", "bca"},
        {"Mid(NomeMsg, 5)", "bc"},
        {"Len(NomeMsg)", "6"},
        {"InStr(NomeMsg, 'C')", "3"},
        {"InStr(4, NomeMsg, 'B')", "5"},
        {"InStr(1, NomeMsg, 'z')", "0"},
        {"UCase(NomeMsg) & LCase('X')", "ABCABCx"},
        {"DatePart('yyyy', DataMsgSalva)", "2024"},
        {"DatePart('q', DataMsgSalva)", "4"},
        {"DatePart('m', DataMsgSalva)", "12"},
        {"DatePart('y', DataMsgSalva)", "366"},
        {"DatePart('d', DataMsgSalva)", "31"},
        {"DatePart('w', DataMsgSalva)", "3"}, // a Tuesday
        {"DatePart('ww', DataMsgSalva)", "53"},
        {"DatePart('h', DataMsgSalva)", "13"},
        {"DatePart('n', DataMsgSalva)", "45"},
        {"DatePart('s', DataMsgSalva)", "30"},
        {"DatePart('d', '03/04/2024')", "3"},
        {"IIF(Len(NomeMsg) > 3, 'longo', 'curto')", "longo"},
    };
    // Each expression runs on the single row, and the answer is read as text, so numbers compare
    // by their decimal form.
    for (const auto& c : cases) {
        const ResultSet row =
            db->select(QStringLiteral("select ") + QString::fromUtf8(c.expression) +
                       QStringLiteral(" AS R from tab_modelomsgs"));
        ASSERT_EQ(row.count(), 1) << c.expression;
        EXPECT_EQ(row.text(0, "R"), QString::fromUtf8(c.answer)) << c.expression;
    }
}

TEST_F(DatabaseTest, TrailingBlanksDoNotHideASetting) {
    // Both the key and the value are stored with trailing blanks.
    db->execute(QStringLiteral("insert into tab_configsGeral  (TipoConfig, Config) values "
                               "(:STipoConfig, :SChatbot)"),
                {{"STipoConfig", "ChatbotTempo   "}, {"SChatbot", "0   "}});
    const ResultSet rows = db->select(QStringLiteral("select Config from tab_configsGeral where "
                                                     "TipoConfig = ") +
                                      jetLiteral("ChatbotTempo"));
    // The local file finds 'ChatbotTempo' despite the blanks, but hands back the value with its
    // blanks, so callers must trim.
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.text(0, "Config"), QStringLiteral("0   "));
    EXPECT_EQ(rows.text(0, "Config").trimmed(), QStringLiteral("0"));
}

TEST_P(Statements, DoNotSendLookupAndDeleteByTextKey) {
    db->execute(QStringLiteral("Insert Into tab_numeronaoenvio (numero)values (:SNum)"),
                {{"SNum", "5511977776666@c.us"}});
    const QString lookup =
        QStringLiteral("SELECT tab_numeronaoenvio.Numero\nFROM tab_numeronaoenvio\n"
                       "WHERE (((tab_numeronaoenvio.Numero)=:SNumero));");
    EXPECT_EQ(db->select(lookup, {{"SNumero", "5511977776666@c.us"}}).count(), 1);
    // The select between does not change lastInsertId, which still reports the insert's key and so
    // equals the highest Codigo.
    const qint64 added = db->lastInsertId();
    const ResultSet list =
        db->select(QStringLiteral("select * from tab_numeronaoenvio order by codigo desc"));
    EXPECT_EQ(list.integer(0, "Codigo"), added);
    // A transaction taken back leaves nothing behind.
    ASSERT_TRUE(db->connection().transaction());
    db->execute(QStringLiteral("Insert Into tab_numeronaoenvio (numero)values (:SNum)"),
                {{"SNum", "5511900000009@c.us"}});
    ASSERT_TRUE(db->connection().rollback());
    EXPECT_TRUE(db->select(lookup, {{"SNumero", "5511900000009@c.us"}}).isEmpty());
    // Codigo is bound as the text read from the list and still matches the numeric key.
    db->execute(QStringLiteral("delete from tab_numeronaoenvio where Codigo = :SCod "),
                {{"SCod", list.text(0, "Codigo")}});
    EXPECT_TRUE(db->select(lookup, {{"SNumero", "5511977776666@c.us"}}).isEmpty());
}

TEST_P(Statements, FailuresThrowPortugueseErrorsAndLeaveDataAlone) {
    const struct {
        const char* sql;
        SqlParams params;
        const char* phrase;
    } cases[] = {
        {"select * from tab_inexistente", {}, "Erro no banco de dados"},
        {"insert into tab_modelomsgs (NomeMsg) values (:SNome)", {{"SNome", "x"}}, "mensagem"},
        {"select * from tab_modelomsgs where NomeMsg = :SNome", {}, ":SNome"},
    };
    for (const auto& c : cases) {
        try {
            db->execute(QString::fromUtf8(c.sql), c.params);
            ADD_FAILURE() << c.sql;
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.phrase), Qt::CaseInsensitive))
                << e.message().toStdString();
        }
    }
    // The failed insert stored nothing.
    EXPECT_TRUE(db->select(QStringLiteral("select * from tab_modelomsgs")).isEmpty());
    // Reading a field of an empty result throws rather than returning empty text.
    EXPECT_THROW(db->select(QStringLiteral("select * from tab_modelomsgs")).text(0, "NomeMsg"),
                 DatabaseError);
}

// The advice shown depends on the cause, so each real failure carries its own: a file held by
// another connection, a disk that takes no more pages, a file that is not a database.
TEST_F(DatabaseTest, EachFailureTellsItsCause) {
    db->execute(QStringLiteral("create table tab_teste (Texto MEMO)"));
    db->execute(QStringLiteral("insert into tab_teste (Texto) values ('guardado')"));
    // With no busy wait, a held lock fails at once instead of stalling the test.
    raw(QStringLiteral("PRAGMA busy_timeout = 0"));
    const QString insert = QStringLiteral("insert into tab_teste (Texto) values (:STexto)");
    // 20000 characters need more than one new page, so the row cannot fit when growth is blocked.
    const SqlParams row{{"STexto", QString(20000, QLatin1Char('m'))}};
    const struct {
        const char* name;
        std::function<void()> fail;
        DatabaseFault fault;
        const char* phrase;
    } cases[] = {
        {"held by another connection",
         [&] {
             // The second connection takes the write lock with "begin immediate", so db's insert
             // finds the file locked.
             const auto other = db->openForCurrentThread();
             other->execute(QStringLiteral("begin immediate"));
             db->execute(insert, row);
         },
         DatabaseFault::Locked, "bloqueado"},
        {"no room for another page",
         [&] {
             // SQLite will not set max_page_count below the current page count, so this pins the
             // file at its present size and any page the insert needs fails.
             raw(QStringLiteral("PRAGMA max_page_count = 1"));
             db->execute(insert, row);
         },
         DatabaseFault::DiskFailure, "espaço em disco"},
        {"not a database",
         [&] {
             // 4096 bytes of 'x' have no database header, so opening the file reports it damaged.
             QFile garbage{db->fileName() + QStringLiteral(".lixo")};
             ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
             garbage.write(QByteArray(4096, 'x'));
             garbage.close();
             Database::open(garbage.fileName());
         },
         DatabaseFault::Damaged, "danificado"},
        {"a mistake in the statement",
         [&] { db->execute(QStringLiteral("select * from tab_inexistente")); },
         DatabaseFault::Other, "Erro no banco de dados"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.fail();
            ADD_FAILURE() << "no failure";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.fault(), c.fault);
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.phrase)))
                << e.message().toStdString();
        }
    }
    // None of the failures touched the row inserted first.
    EXPECT_EQ(db->select(QStringLiteral("select * from tab_teste")).count(), 1);
}

TEST_P(Statements, WorkerReadsOnItsOwnConnectionWhileTheWindowWrites) {
    constexpr int rounds = 200;
    std::atomic<int> failures{0};
    std::atomic<bool> done{false};
    // The worker reads until told to stop while the main thread inserts 200 rows, and any
    // DatabaseError in the worker is counted.
    std::thread worker([&] {
        try {
            // The connection is opened inside the worker because a Qt SQL connection may only be
            // used from the thread that created it.
            const auto own = db->openForCurrentThread();
            while (!done.load()) {
                own->select(
                    QStringLiteral("SELECT tab_numeronaoenvio.Numero FROM tab_numeronaoenvio "
                                   "WHERE (((tab_numeronaoenvio.Numero)=:SNumero));"),
                    {{"SNumero", "5511900000001@c.us"}});
            }
        } catch (const DatabaseError&) {
            ++failures;
        }
    });
    for (int i = 0; i < rounds; ++i) {
        db->execute(QStringLiteral("Insert Into tab_numeronaoenvio (numero)values (:SNum)"),
                    {{"SNum", QStringLiteral("55119%1@c.us").arg(i, 8, 10, QLatin1Char('0'))}});
    }
    // done must be set before join, or the worker loops forever.
    done = true;
    worker.join();
    EXPECT_EQ(failures.load(), 0);
    // Every insert was kept despite the concurrent reads.
    EXPECT_EQ(db->select(QStringLiteral("select * from tab_numeronaoenvio")).count(), rounds);
}

// Copies the database file alone, as a user backing it up would, and counts the do-not-send
// rows that copy holds.
qint64 rowsInFileAlone(const QString& file) {
    // Only the main file is copied, without its -wal companion, so rows still waiting in the log
    // are missing from the copy.
    QTemporaryDir backup;
    const QString copy = backup.filePath(QStringLiteral("BD.mdb"));
    EXPECT_TRUE(QFile::copy(file, copy));
    return Database::open(copy)->select(QStringLiteral("select * from tab_numeronaoenvio")).count();
}

void addDoNotSend(Database& db, int count) {
    for (int i = 0; i < count; ++i) {
        db.execute(QStringLiteral("Insert Into tab_numeronaoenvio (numero)values (:SNum)"),
                   {{"SNum", QStringLiteral("55119%1@c.us").arg(i, 8, 10, QLatin1Char('0'))}});
    }
}

TEST_F(DatabaseTest, CloseLeavesEverythingInTheFileAlone) {
    addDoNotSend(*db, 40);
    // Precondition: the inserts still sit in the write-ahead log.
    ASSERT_GT(QFileInfo(path() + QStringLiteral("-wal")).size(), 0); // waiting in the log

    db->close();
    // A second close must be harmless.
    db->close();

    EXPECT_FALSE(db->isOpen());
    // QFileInfo::size gives 0 for a missing file, so a log that was removed or emptied both pass.
    EXPECT_LE(QFileInfo(path() + QStringLiteral("-wal")).size(), 0);
    // All 40 rows are in the main file alone, so close moved the log into it.
    EXPECT_EQ(rowsInFileAlone(path()), 40);
    try {
        db->select(QStringLiteral("select * from tab_numeronaoenvio"));
        ADD_FAILURE() << "a closed connection answered";
    } catch (const DatabaseError& e) {
        // Once closed, queries throw a message containing "fechada" instead of reopening.
        EXPECT_TRUE(e.message().contains(QStringLiteral("fechada"))) << e.message().toStdString();
    }
}

// The program ends through ProcessTerminator::endAll, which leaves without unwinding; the
// helper writes, registers the close as the process entry does, and ends that way.
TEST_F(DatabaseTest, EndingTheProgramLeavesItsChangesInTheFile) {
    // Closed first so the helper process is the only one using the file.
    db->close();
    QProcess program;
    // The helper takes the database path and the number of rows to write, here 25.
    program.start(QStringLiteral(TULIPAX_PROGRAM_END_HELPER), {path(), QStringLiteral("25")});
    ASSERT_TRUE(program.waitForFinished(30000));
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit);
    // On failure, the helper's stderr shows why.
    ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(rowsInFileAlone(path()), 25);
}

class DatabaseOpenTest : public ::testing::Test {
protected:
    // Returns the DatabaseError message, or empty text if the open succeeded.
    QString openError(const QString& file) {
        try {
            Database::open(file);
        } catch (const DatabaseError& e) {
            return e.message();
        }
        return {};
    }
    QTemporaryDir dir;
};

TEST_F(DatabaseOpenTest, MissingFileOrFolderIsNamedAndNeverCreated) {
    const QString noFolder = dir.filePath(QStringLiteral("BDLOCAL/BD.mdb"));
    const QString noFile = dir.filePath(QStringLiteral("BD.mdb"));
    // Covers a missing folder and a missing file in an existing folder; both must point to the
    // installer and the run script without creating anything.
    for (const QString& file : {noFolder, noFile}) {
        const QString message = openError(file);
        EXPECT_TRUE(message.contains(QStringLiteral("tulipax-install"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("./scripts/run")));
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    // The message also names the full path that was tried.
    EXPECT_TRUE(openError(noFile).contains(noFile));
}

TEST_F(DatabaseOpenTest, CorruptFileIsReportedAsNotADatabase) {
    QFile file(dir.filePath(QStringLiteral("BD.mdb")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_TRUE(
        openError(file.fileName()).contains(QStringLiteral("não é um banco de dados válido")));
}

TEST_F(DatabaseOpenTest, ReadOnlyFileIsReportedBeforeAnyWrite) {
    // Root ignores the owner-read-only permission, so the test could not fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the super-user";
    QFile file(dir.filePath(QStringLiteral("BD.mdb")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Owner read only, so opening for writing is refused before anything is written.
    file.setPermissions(QFileDevice::ReadOwner);
    EXPECT_TRUE(openError(file.fileName()).contains(QStringLiteral("somente leitura")));
}

TEST(DatabaseMessages, OpenFailuresSayWhatHappened) {
    const struct {
        int code;
        const char* phrase;
    } cases[] = {
        {SQLITE_READONLY, "somente leitura"}, {SQLITE_BUSY, "bloqueado"},
        {SQLITE_LOCKED, "bloqueado"},         {SQLITE_NOTADB, "não é um banco de dados válido"},
        {SQLITE_CORRUPT, "danificado"},       {SQLITE_PERM, "permissão"},
        {SQLITE_IOERR_READ, "/x/BD.mdb"},
    };
    for (const auto& c : cases) {
        const QString message =
            DatabaseMessages::openFailure(c.code, QStringLiteral("/x/BD.mdb"), {});
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.phrase))) << c.code;
    }
}

// The server going away, or another desk holding a row, is the statement's one clear message
// of the matching kind; a server that does not answer is named when connecting.
TEST(ServerFaults, EachFailureTellsItsCause) {
    // The server tests can be switched off with that environment variable.
    if (PostgresServer::skipped())
        GTEST_SKIP() << "TULIPAX_SKIP_POSTGRES=1";
    PostgresServer own;
    // An empty error means the private server started.
    ASSERT_EQ(own.error().toStdString(), "");
    const ServerAddress address = own.newDatabase();
    const auto db = Database::open(address);
    ServerSchema::create(*db);
    db->execute(QStringLiteral("create table tab_teste ([Texto] MEMO)"));
    db->execute(QStringLiteral("insert into tab_teste (Texto) values ('guardado')"));
    // A second connection to the same database, used to hold row locks.
    const auto other = db->openForCurrentThread();
    const struct {
        const char* name;
        std::function<void()> fail;
        DatabaseFault fault;
        QString phrase;
    } cases[] = {
        {"a row another desk holds",
         [&] {
             // The other connection locks every row inside an open transaction. "nowait" makes db
             // fail at once with Locked instead of waiting.
             ASSERT_TRUE(other->connection().transaction());
             other->select(QStringLiteral("select * from tab_teste for update"));
             db->select(QStringLiteral("select * from tab_teste for update nowait"));
         },
         DatabaseFault::Locked, QStringLiteral("bloqueado por outra estação")},
        {"the server stopped mid-session",
         [&] {
             // Stopping the server under a live session makes the next statement fail as
             // ConnectionLost, with the address in the message.
             own.stop();
             db->execute(QStringLiteral("insert into tab_teste (Texto) values ('perdido')"));
         },
         DatabaseFault::ConnectionLost,
         QStringLiteral("A conexão com o servidor do banco de dados ") + address.describe() +
             QStringLiteral(" foi perdida")},
        {"no server answers", [&] { Database::open(address); }, DatabaseFault::Other,
         QStringLiteral("o servidor não responde")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.fail();
            ADD_FAILURE() << "no failure";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.fault(), c.fault);
            EXPECT_TRUE(e.message().contains(c.phrase)) << e.message().toStdString();
        }
    }
}

TEST(DatabaseMessages, ServerFailuresSayWhatHappened) {
    const struct {
        const char* sqlState;
        DatabaseFault fault;
    } states[] = {
        {"40P01", DatabaseFault::Locked},      {"55P03", DatabaseFault::Locked},
        {"53100", DatabaseFault::DiskFailure}, {"58030", DatabaseFault::DiskFailure},
        {"XX001", DatabaseFault::Damaged},     {"23505", DatabaseFault::Other},
    };
    // Each SQLSTATE listed maps to the fault beside it; the last shown falls to Other.
    for (const auto& c : states)
        EXPECT_EQ(DatabaseMessages::serverFaultOf(QLatin1String(c.sqlState)), c.fault)
            << c.sqlState;
    const struct {
        const char* engineText;
        const char* phrase;
    } refusals[] = {
        {"FATAL:  password authentication failed for user \"ana\"", "senha"},
        {"FATAL:  database \"loja\" does not exist", "não existe no servidor"},
        {"FATAL:  role \"ana\" does not exist", "usuário não existe"},
        {"server does not support SSL, but SSL was required", "TLS"},
        {"FATAL:  no pg_hba.conf entry for host \"10.0.0.2\", user \"ana\", database "
         "\"loja\", SSL off",
         "regras de acesso"},
        {"could not connect to server: Connection refused", "não responde"},
    };
    // Each engine text must yield its phrase, and every message names the address it was given.
    for (const auto& c : refusals) {
        const QString message = DatabaseMessages::serverOpenFailure(
            QStringLiteral("loja em db:5432"), QString::fromUtf8(c.engineText));
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.phrase))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("loja em db:5432")));
    }
}

TEST(ServerAddress, ReadsTheConnectionItems) {
    const auto full = ServerAddress::parse(
        {"host=db.loja", "port=6543", "dbname=loja", "user=caixa", "sslmode=require"});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->host, QStringLiteral("db.loja"));
    EXPECT_EQ(full->port, 6543);
    EXPECT_EQ(full->user, QStringLiteral("caixa"));
    EXPECT_EQ(full->tlsMode, QStringLiteral("require"));
    // A missing port defaults to 5432.
    EXPECT_EQ(ServerAddress::parse({"host=db", "dbname=loja"})->port, 5432);
    // Rejected lists: no dbname, a non-numeric port, an unknown sslmode, a password, and an item
    // without "=" and no host. Each must fill in the error text.
    for (const QStringList& wrong :
         {QStringList{"host=db"}, QStringList{"host=db", "dbname=x", "port=abc"},
          QStringList{"host=db", "dbname=x", "sslmode=sim"},
          QStringList{"host=db", "dbname=x", "password=segredo"}, QStringList{"dbname=x", "db"}}) {
        QString error;
        EXPECT_FALSE(ServerAddress::parse(wrong, &error)) << wrong.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
} // namespace tulipax::testing

namespace tulipax::testing {
namespace {

TEST_P(Statements, TransactionKeepsAllOrNothing) {
    const auto names = [this] {
        QStringList found;
        const ResultSet rows =
            db->select(QStringLiteral("select Numero from tab_numeronaoenvio order by Numero"));
        for (int row = 0; row < rows.count(); ++row)
            found << rows.text(row, QStringLiteral("Numero"));
        return found;
    };
    const auto insert = [this](const char* name) {
        db->execute(QStringLiteral("insert into tab_numeronaoenvio (Numero) values (:SNum)"),
                    {{"SNum", QString::fromLatin1(name)}});
    };
    // The inner transaction joins the outer one, and both rows are kept once the outer one ends.
    db->transaction([&] {
        insert("a");
        db->transaction([&] { insert("b"); });
    });
    EXPECT_EQ(names(), (QStringList{"a", "b"}));
    // A failing statement ends the transaction (on the server it aborts it): nothing of it is
    // kept, and the connection goes on.
    EXPECT_THROW(db->transaction([&] {
        insert("c");
        db->execute(QStringLiteral("insert into tab_inexistente values (1)"));
    }),
                 DatabaseError);
    // Any other exception rolls back "d" and passes through unchanged.
    EXPECT_THROW(db->transaction([&] {
        insert("d");
        throw std::runtime_error("o usuário cancelou");
    }),
                 std::runtime_error);
    EXPECT_EQ(names(), (QStringList{"a", "b"}));
    // After both rollbacks the connection still works.
    insert("e");
    EXPECT_EQ(names(), (QStringList{"a", "b", "e"}));
}

// A server of its own, since this one is stopped in the middle.
class LostServer : public OwnServerDatabase {
protected:
    void SetUp() override {
        OwnServerDatabase::SetUp();
        // Without a ready server the base has already skipped or failed, so there is nothing to
        // create.
        if (!ready())
            return;
        db->execute(QStringLiteral("create table tab_teste (Numero INTEGER)"));
    }

    qint64 count() {
        return db->select(QStringLiteral("select count(*) AS N from tab_teste"))
            .integer(0, QStringLiteral("N"));
    }

    void insert() { db->execute(QStringLiteral("insert into tab_teste (Numero) values (1)")); }

    // Records the message and returns the fault. It returns Other when nothing is thrown, so a
    // test expecting ConnectionLost also fails if the action succeeds.
    DatabaseFault faultOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const DatabaseError& e) {
            lastMessage = e.message();
            return e.fault();
        }
        return DatabaseFault::Other;
    }

    QString lastMessage;
};

TEST_F(LostServer, AnActionFailsWithOneMessageAndTheNextOneReconnects) {
    insert();
    server.stop();
    // The first action after the stop fails as ConnectionLost with a "foi perdida" message.
    EXPECT_EQ(faultOf([&] { insert(); }), DatabaseFault::ConnectionLost);
    EXPECT_TRUE(lastMessage.contains(QStringLiteral("foi perdida"))) << lastMessage.toStdString();
    // Still down: the reconnect of the next action fails the same way, and nothing hangs.
    EXPECT_EQ(faultOf([&] { count(); }), DatabaseFault::ConnectionLost);
    EXPECT_TRUE(lastMessage.contains(QStringLiteral("não responde"))) << lastMessage.toStdString();
    // After the restart an insert reconnects; the count is 2 because the insert before the stop
    // was kept and the failed ones were not.
    ASSERT_EQ(server.restart().toStdString(), "");
    insert();
    EXPECT_EQ(count(), 2);
}

TEST_F(LostServer, AConnectionLostInsideATransactionKeepsNothingAndReconnectsAfter) {
    EXPECT_EQ(faultOf([&] {
                  // The first insert and the restart happen inside one transaction. The next
                  // insert uses the dead connection, so the transaction fails and its first insert
                  // is discarded.
                  db->transaction([&] {
                      insert();
                      server.stop();
                      // ASSERT here returns only from the lambda, so a failed restart shows up as
                      // a wrong fault below.
                      ASSERT_EQ(server.restart().toStdString(), "");
                      insert(); // the connection died with the first server
                      insert();
                  });
              }),
              DatabaseFault::ConnectionLost);
    EXPECT_EQ(count(), 0) << "the insert before the loss is not kept";
    insert();
    EXPECT_EQ(count(), 1);
}

// A desk's list follows other desks through the channel it listens on; a new connection after
// a loss must still hear them.
TEST_F(LostServer, ChannelsAreHeardAgainAfterAReconnect) {
    // Listening is registered on the current connection, which a reconnect replaces.
    ASSERT_TRUE(db->listen(QStringLiteral("canal_teste")));
    const auto heardFromAnotherDesk = [&](const QString& payload) {
        // Spies on the driver's notification signal; argument 2 carries the payload.
        QSignalSpy heard(db->connection().driver(),
                         qOverload<const QString&, QSqlDriver::NotificationSource, const QVariant&>(
                             &QSqlDriver::notification));
        // A separate connection sends the notice and is released right after.
        Database::open(address)->notify(QStringLiteral("canal_teste"), payload);
        // The server's notice arrives on the connection's socket: only the event loop
        // delivers it.
        return heard.wait(10000) && heard.first().value(2).toString() == payload;
    };
    EXPECT_TRUE(heardFromAnotherDesk(QStringLiteral("antes")));
    server.stop();
    EXPECT_EQ(faultOf([&] { insert(); }), DatabaseFault::ConnectionLost);
    ASSERT_EQ(server.restart().toStdString(), "");
    // This insert reconnects, and the new connection must listen on the channel again for the next
    // notice to arrive.
    insert(); // reconnects
    EXPECT_TRUE(heardFromAnotherDesk(QStringLiteral("depois")));
}

} // namespace
} // namespace tulipax::testing
