/*
 * Checks JetDialect::translate, which rewrites Jet SQL into SQLite text, and
 * JetDialect::parameterNames, which lists the named parameters a statement uses. Each translation
 * case pairs a Jet statement with its exact expected output, covering TOP moved to a trailing
 * LIMIT, true and false turned into 1 and 0, functions mapped to jet_ helpers or upper,
 * double-quoted strings requoted with single quotes, & turned into ||, and CREATE TABLE types
 * given collations. Quoted text, bracketed names and parameters stay as written. The parameter
 * tests compare names before and after translation, so no rewrite may join a parameter to the word
 * beside it.
 */
#include "data/JetDialect.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

// A Jet statement and the exact text translate must return for it; both are UTF-8 bytes read
// through QString::fromUtf8.
struct Translation {
    const char* jet;
    const char* sqlite;
};

TEST(JetDialect, TranslatesTheDialect) {
    const Translation cases[] = {
        {"select top 1 NumFone from tab_avaliacaoChatbot",
         "select NumFone from tab_avaliacaoChatbot LIMIT 1"},
        {"SELECT DISTINCT TOP 5 a FROM t ORDER BY a;",
         "SELECT DISTINCT a FROM t ORDER BY a LIMIT 5;"},
        {"select a from t where b in (select top 2 c from u order by c) order by a",
         "select a from t where b in (select c from u order by c LIMIT 2) order by a"},
        {"update tab_ChatBotAtivo set Ligado = false", "update tab_ChatBotAtivo set Ligado = 0"},
        {"Select * from x where\nStatusAtendimento = True",
         "Select * from x where\nStatusAtendimento = 1"},
        {R"( Select Left([NumFone],InStr(1,[NumFone],"@") - 1) AS TelAbr from t)",
         " Select jet_left([NumFone],jet_instr(1,[NumFone],'@') - 1) AS TelAbr from t"},
        {R"(select DatePart("w", Data), UCase(Nome) from t)",
         "select jet_datepart('w', Data), upper(Nome) from t"},
        {R"(select * from t where x = "a""b's")", "select * from t where x = 'a\"b''s'"},
        {"select a & b from t left join u on t.k = u.k",
         "select a || b from t left join u on t.k = u.k"},
        {"select IIF(a > 1, 'x', 'y'), t.true from t",
         "select IIF(a > 1, 'x', 'y'), t.true from t"},
        // Literals, brackets and parameters are never rewritten.
        {"select * from t where a = 'select top 1 true' and b = :SNome",
         "select * from t where a = 'select top 1 true' and b = :SNome"},
        {"select [top], [false] from t", "select [top], [false] from t"},
        {"select 'unterminated top 1", "select 'unterminated top 1"},
        {"CREATE TABLE tab_x (\n[Cod] AUTOINCREMENT PRIMARY KEY ,\n[Nome] Char NOT NULL,\n"
         "[Data] DateTime,\n[M] MEMO NOT NULL, \n[L] LONGTEXT NOT NULL,\n[B] BIT NOT NULL "
         "DEFAULT false,\n[N] INTEGER);",
         "CREATE TABLE tab_x (\n[Cod] INTEGER PRIMARY KEY AUTOINCREMENT ,\n"
         "[Nome] Char COLLATE JETTEXT NOT NULL,\n[Data] DateTime COLLATE JETDATE,\n"
         "[M] MEMO TEXT COLLATE JETTEXT NOT NULL, \n[L] LONGTEXT COLLATE JETTEXT NOT NULL,\n"
         "[B] BIT NOT NULL DEFAULT 0,\n[N] INTEGER);"},
        {"CREATE TABLE t ([Codigo] COUNTER(1,1) PRIMARY KEY, [S] VARCHAR(50))",
         "CREATE TABLE t ([Codigo] INTEGER PRIMARY KEY AUTOINCREMENT, [S] VARCHAR(50) COLLATE "
         "JETTEXT)"},
        // Dropped tokens leave a blank, so their neighbours never merge (found by fuzz_jet).
        {"CREATE TABLE(]AUTOINCREMENT(:2)l)", "CREATE TABLE(]INTEGER :2 l)"},
    };
    // All cases share one assertion, so the Jet input is streamed to name the failing one.
    for (const Translation& c : cases)
        EXPECT_EQ(JetDialect::translate(QString::fromUtf8(c.jet)), QString::fromUtf8(c.sqlite))
            << c.jet;
}

// A rewrite that joins a parameter to the next word renames it, and its value is lost.
TEST(JetDialect, RewritesKeepEveryParameterAsWritten) {
    // Each input sets a parameter right against a token that translate drops or moves, such as
    // AUTOINCREMENT's parentheses, COUNTER's arguments or TOP n.
    for (const char* jet :
         {"CREATE TABLE(]AUTOINCREMENT(:2)l)", "CREATE TABLE t ([c] COUNTER(:a)b, [d] Char)",
          "CREATE TABLE t ([c] AUTOINCREMENT(1):x PRIMARY KEY)", "select top 5:SId from t",
          "select top 5 :SId, (select top 1 x from u):b from t"}) {
        const QString sql = QString::fromUtf8(jet);
        // The lists are compared whole, so the translation must keep every name, its count and its
        // order.
        EXPECT_EQ(JetDialect::parameterNames(JetDialect::translate(sql)),
                  JetDialect::parameterNames(sql))
            << jet << " -> " << JetDialect::translate(sql).toStdString();
    }
}

TEST(JetDialect, ListsParametersOutsideQuotesOnce) {
    // Text inside either kind of quote is not a parameter, and SId, used twice, is listed once
    // where it first appears.
    const QString sql = QStringLiteral(
        "update t set a = :SId, b = ':SQuoted', c = \":SDouble\" where d = :SId and e = :bOk");
    EXPECT_EQ(JetDialect::parameterNames(sql), (QStringList{"SId", "bOk"}));
}

} // namespace
} // namespace tulipax
