#include "campaigns/DoNotSendList.h"

#include "data/PreparedStatement.h"
#include "data/ServerSchema.h"
#include "data/TableCatalogue.h"
#include "support/BackendDatabase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tulipax::testing {
namespace {

struct ListCase {
    const char* name;
    Backend backend;
    // The server's trigger that moves the table's version (ServerSchema::watchTables).
    bool watched;
    // The lookups run inside a transaction of the list's connection, as the worker runs them
    // with its journal mark on the local file.
    bool inTransaction;
};

const ListCase listCases[] = {
    {"LocalFile", Backend::LocalFile, false, false},
    {"LocalFileInTransaction", Backend::LocalFile, false, true},
    {"Server", Backend::Server, true, false},
    {"ServerWithoutTrigger", Backend::Server, false, false},
};

// A campaign worker's list on its own connection, and another desk (or the window) changing
// the table on a connection of its own.
class DoNotSendListTest : public BackendDatabase, public ::testing::WithParamInterface<ListCase> {
protected:
    Backend backend() const override { return GetParam().backend; }

    void SetUp() override {
        BackendDatabase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const TableDefinition& table : TableCatalogue::installedTables()) {
            if (table.name == QLatin1String("tab_numeronaoenvio"))
                db->execute(table.createStatement());
        }
        if (GetParam().watched)
            ServerSchema::watchTables(*db);
        other = db->openForCurrentThread();
    }

    void otherDesk(const QString& jetSql, const QString& number) {
        other->execute(jetSql, {{QStringLiteral("SNum"), number}});
    }

    bool listed(DoNotSendList& list, const QString& chatId) {
        std::optional<ImmediateTransaction> transaction;
        if (GetParam().inTransaction)
            transaction.emplace(*db);
        const bool found = list.contains(chatId);
        if (transaction)
            transaction->commit();
        return found;
    }

    std::unique_ptr<Database> other;
};

INSTANTIATE_TEST_SUITE_P(Backends, DoNotSendListTest, ::testing::ValuesIn(listCases),
                         [](const ::testing::TestParamInfo<ListCase>& info) {
                             return std::string{info.param.name};
                         });

// Whatever another connection commits counts from the very next lookup: a number added is
// skipped, one changed or removed is sent to again. Numbers compare without regard to case.
TEST_P(DoNotSendListTest, AnotherConnectionsChangesCountFromTheNextLookup) {
    const QString ana = QStringLiteral("5511911110001@c.us");
    const QString bia = QStringLiteral("5511911110002@c.us");
    DoNotSendList list{*db};
    EXPECT_FALSE(listed(list, ana));

    struct Step {
        const char* change;
        QString number;
        bool anaListed;
        bool biaListed;
    };
    const Step steps[] = {
        {"insert into tab_numeronaoenvio (Numero) values (:SNum)", ana.toUpper(), true, false},
        {"update tab_numeronaoenvio set Numero = :SNum", bia, false, true},
        {"insert into tab_numeronaoenvio (Numero) values (:SNum)", ana, true, true},
        {"delete from tab_numeronaoenvio where Numero = :SNum", bia, true, false},
        {"delete from tab_numeronaoenvio where Numero = :SNum", ana, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        otherDesk(QString::fromLatin1(step.change), step.number);
        EXPECT_EQ(listed(list, ana), step.anaListed);
        EXPECT_EQ(listed(list, bia), step.biaListed);
    }
}

} // namespace
} // namespace tulipax::testing
