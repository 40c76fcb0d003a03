#include "DataFixture.h"

#include "data/DatabaseIntegrity.h"
#include "data/TableCatalogue.h"

#include <QDateTime>

namespace tulipax::testing {
namespace {

QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A database of a few dozen pages, closed as the program closes it.
class DatabaseIntegrityTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        db->execute(TableCatalogue::installedTables().at(0).createStatement()); // tab_chatbot
        for (int i = 0; i < 200; ++i) {
            db->execute(QStringLiteral("insert into tab_chatbot (Identificacao, Mensagem) values "
                                       "(:SId, :SMsg)"),
                        {{"SId", QString::number(i)}, {"SMsg", QString(300, QLatin1Char('a'))}});
        }
        db->close();
    }

    // Garbage over a page in the middle, as a failing disk or an interrupted copy leaves it.
    void damagePage(int page) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(qint64(page - 1) * 4096));
        file.write(QByteArray(64, '\xff'));
    }

    const QDateTime at{QDate{2026, 3, 4}, QTime{9, 0, 5}};
};

TEST_F(DatabaseIntegrityTest, HealthyFilePassesUntouched) {
    const QByteArray before = bytesOf(path());
    EXPECT_EQ(DatabaseIntegrity::quickCheck(path()), QString());
    EXPECT_EQ(bytesOf(path()), before);
    // Missing files and files that are no database are for opening to explain.
    EXPECT_EQ(DatabaseIntegrity::quickCheck(dir.filePath(QStringLiteral("nada.mdb"))), QString());
    QFile notADatabase(dir.filePath(QStringLiteral("texto.mdb")));
    ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
    notADatabase.write(QByteArray(4096, 'x'));
    notADatabase.close();
    EXPECT_EQ(DatabaseIntegrity::quickCheck(notADatabase.fileName()), QString());
}

TEST_F(DatabaseIntegrityTest, DamagedPagesAreFoundAndTheFileIsCopiedAsideWithItsLog) {
    damagePage(3);
    const QByteArray damaged = bytesOf(path());

    EXPECT_NE(DatabaseIntegrity::quickCheck(path()), QString());
    EXPECT_EQ(bytesOf(path()), damaged); // the check only reads

    QFile wal(path() + QStringLiteral("-wal"));
    ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
    wal.write("alterações ainda não gravadas no arquivo");
    wal.close();
    const QString copy = DatabaseIntegrity::keepCopy(path(), at);
    EXPECT_EQ(copy, dir.filePath(QStringLiteral("BD-danificado-20260304-090005.mdb")));
    EXPECT_EQ(bytesOf(copy), damaged);
    EXPECT_EQ(bytesOf(copy + QStringLiteral("-wal")), bytesOf(wal.fileName()));

    // A second start in the same second keeps its own copy; the first stays as it was.
    const QString second = DatabaseIntegrity::keepCopy(path(), at);
    EXPECT_EQ(second, dir.filePath(QStringLiteral("BD-danificado-20260304-090005-2.mdb")));
    EXPECT_EQ(bytesOf(copy), damaged);
}

} // namespace
} // namespace tulipax::testing
