#include "data/PreparedStatement.h"

#include "support/BackendDatabase.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <functional>

namespace tulipax::testing {
namespace {

// The same statements on the local file and on the server.
class PreparedStatementTest : public EitherBackend {
protected:
    void SetUp() override {
        EitherBackend::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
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

INSTANTIATE_TEST_SUITE_P(Backends, PreparedStatementTest, bothBackends(), backendName);

// Run again and again with new values, in the parameters' order; a null text goes in as an
// empty one, a flag as the column's truth value.
TEST_P(PreparedStatementTest, RunsOnceTranslatedWithEachRunsValues) {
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

TEST_P(PreparedStatementTest, AFailureIsADatabaseErrorAndTheStatementStaysUsable) {
    PreparedStatement insert{*db, QStringLiteral("insert into t (Cod, Nome) values (:ICod, "
                                                 ":SNome)")};
    insert.run({1, QStringLiteral("Ana")});
    EXPECT_THROW(insert.run({1, QStringLiteral("Bia")}), DatabaseError);
    EXPECT_EQ(insert.run({2, QStringLiteral("Bia")}), 1);
    EXPECT_THROW((PreparedStatement{*db, QStringLiteral("select * from nada")}), DatabaseError);
}

TEST_P(PreparedStatementTest, ATransactionKeepsItsWritesOnlyWhenCommitted) {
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
    // A statement that fails takes the whole transaction with it (the server refuses every
    // later statement of it), and the connection is ready for the next one.
    PreparedStatement keyed{*db, QStringLiteral("insert into t (Cod, Nome) values (:ICod, "
                                                "'Caio')")};
    {
        ImmediateTransaction failed{*db};
        insert.run({QStringLiteral("Dora")});
        keyed.run({100});
        EXPECT_THROW(keyed.run({100}), DatabaseError);
    }
    {
        ImmediateTransaction kept{*db};
        insert.run({QStringLiteral("Eva")});
        kept.commit();
    }
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Bia|0|não"), QStringLiteral("Eva|0|não")}));
}

// A server of the test's own, stopped and started again as a power cut would: a statement
// prepared before the loss runs again on the new connection, but never inside a transaction
// whose earlier statements died with the old one.
class PreparedStatementOnLostServer : public OwnServerDatabase {
protected:
    void SetUp() override {
        OwnServerDatabase::SetUp();
        if (!ready())
            return;
        ServerSchema::create(*db);
        db->execute(QStringLiteral("create table t (Nome text(50))"));
    }

    qint64 count() {
        return db->select(QStringLiteral("select count(*) AS N from t"))
            .integer(0, QStringLiteral("N"));
    }

    void loseServer() {
        server.stop();
        ASSERT_EQ(server.restart().toStdString(), "");
    }

    static DatabaseFault faultOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const DatabaseError& e) {
            return e.fault();
        }
        return DatabaseFault::Other;
    }
};

TEST_F(PreparedStatementOnLostServer, RunsAgainAfterTheLossButNeverInsideTheLostTransaction) {
    PreparedStatement insert{*db, QStringLiteral("insert into t (Nome) values (:SNome)")};
    insert.run({QStringLiteral("Ana")});
    loseServer();
    EXPECT_EQ(faultOf([&] { insert.run({QStringLiteral("Bia")}); }), DatabaseFault::ConnectionLost);
    EXPECT_EQ(insert.run({QStringLiteral("Caio")}), 1) << "prepared again on the new connection";

    {
        ImmediateTransaction transaction{*db};
        insert.run({QStringLiteral("Dora")});
        loseServer();
        EXPECT_EQ(faultOf([&] { insert.run({QStringLiteral("Eva")}); }),
                  DatabaseFault::ConnectionLost);
        EXPECT_EQ(faultOf([&] { insert.run({QStringLiteral("Gil")}); }),
                  DatabaseFault::ConnectionLost)
            << "no new connection inside the transaction";
        EXPECT_EQ(faultOf([&] { transaction.commit(); }), DatabaseFault::ConnectionLost);
    }
    EXPECT_EQ(count(), 2) << "Ana and Caio only";
    EXPECT_EQ(insert.run({QStringLiteral("Flor")}), 1);
    EXPECT_EQ(count(), 3);
}

// Statements prepared once serve one transaction after another: each keeps its writes only
// when committed, and a dropped one leaves the next free to begin.
TEST_P(PreparedStatementTest, PreparedTransactionsServeOneAfterAnother) {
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
