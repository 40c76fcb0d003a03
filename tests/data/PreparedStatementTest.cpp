#include "data/PreparedStatement.h"

#include "DataFixture.h"

#include <gtest/gtest.h>

namespace tulipax::testing {
namespace {

class PreparedStatementTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        db->execute(QStringLiteral("create table t (Cod counter primary key, Nome text(50) not "
                                   "null, Idade long, Ativo bit)"));
    }

    QStringList rows() {
        const ResultSet all = db->select(QStringLiteral("select Nome, Idade, Ativo from t order "
                                                        "by Cod"));
        QStringList texts;
        for (int i = 0; i < all.count(); ++i)
            texts << QStringLiteral("%1|%2|%3")
                         .arg(all.text(i, QStringLiteral("Nome")))
                         .arg(all.integer(i, QStringLiteral("Idade")))
                         .arg(all.flag(i, QStringLiteral("Ativo")) ? QStringLiteral("sim")
                                                                   : QStringLiteral("não"));
        return texts;
    }
};

// Run again and again with new values, in the parameters' order; a null text goes in as an
// empty one, a flag as the column's truth value.
TEST_F(PreparedStatementTest, RunsOnceTranslatedWithEachRunsValues) {
    PreparedStatement insert{*db, QStringLiteral("insert into t (Nome, Idade, Ativo) values "
                                                 "(:SNome, :IIdade, :BAtivo)")};
    EXPECT_EQ(insert.run({QStringLiteral("Ana"), 31, true}), 1);
    const qint64 first = insert.lastInsertId();
    EXPECT_EQ(insert.run({QString{}, qint64{5'000'000'000}, false}), 1);
    EXPECT_EQ(insert.lastInsertId(), first + 1);
    insert.bindText(0, QStringLiteral("Zé"));
    EXPECT_EQ(insert.run(), 1);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Ana|31|sim"), QStringLiteral("|5000000000|não"),
                                   QStringLiteral("Zé|5000000000|não")}));

    PreparedStatement rename{*db, QStringLiteral("update t set Nome = :SNome where Idade > "
                                                 ":IIdade")};
    EXPECT_EQ(rename.run({QStringLiteral("Bia"), 40}), 2);
    EXPECT_EQ(rename.run({QStringLiteral("Bia"), qint64{9'000'000'000}}), 0);
}

TEST_F(PreparedStatementTest, AFailureIsADatabaseErrorAndTheStatementStaysUsable) {
    PreparedStatement insert{*db, QStringLiteral("insert into t (Cod, Nome) values (:ICod, "
                                                 ":SNome)")};
    insert.run({1, QStringLiteral("Ana")});
    EXPECT_THROW(insert.run({1, QStringLiteral("Bia")}), DatabaseError);
    EXPECT_EQ(insert.run({2, QStringLiteral("Bia")}), 1);
    EXPECT_THROW((PreparedStatement{*db, QStringLiteral("select * from nada")}), DatabaseError);
}

TEST_F(PreparedStatementTest, ATransactionKeepsItsWritesOnlyWhenCommitted) {
    PreparedStatement insert{*db, QStringLiteral("insert into t (Nome) values (:SNome)")};
    {
        ImmediateTransaction dropped{*db};
        insert.run({QStringLiteral("Ana")});
    }
    {
        ImmediateTransaction kept{*db};
        insert.run({QStringLiteral("Bia")});
        kept.commit();
    }
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Bia|0|não")});
}

// Statements prepared once serve one transaction after another: each keeps its writes only
// when committed, and a dropped one leaves the next free to begin.
TEST_F(PreparedStatementTest, PreparedTransactionsServeOneAfterAnother) {
    PreparedStatement insert{*db, QStringLiteral("insert into t (Nome) values (:SNome)")};
    TransactionStatements statements{*db};
    const struct {
        const char* name;
        bool committed;
    } runs[] = {{"Ana", true}, {"Bia", false}, {"Caio", true}, {"Davi", false}, {"Eva", true}};
    for (const auto& run : runs) {
        ImmediateTransaction transaction{statements};
        insert.run({QString::fromUtf8(run.name)});
        if (run.committed)
            transaction.commit();
    }
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Ana|0|não"), QStringLiteral("Caio|0|não"),
                                   QStringLiteral("Eva|0|não")}));
}

} // namespace
} // namespace tulipax::testing
