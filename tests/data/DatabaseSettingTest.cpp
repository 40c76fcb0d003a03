/*
 * Tests that the connection setting file round-trips a server address through
 * DatabaseSetting::write and read, and that a missing file or a local kind means the local
 * database. It also tests that read rejects passwords, unknown kinds and malformed values with a
 * DatabaseError naming both the cause and Conexao.ini. Each test gets a fresh temporary directory.
 * writeText and readText work on the path fileIn derives from it, so tests that write raw text
 * create the BDLOCAL folder first.
 */
#include "data/DatabaseSetting.h"
#include "data/Database.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tulipax::testing {
namespace {

class DatabaseSettingTest : public ::testing::Test {
protected:
    // An invalid temporary directory would make every derived path point nowhere, so the test
    // stops before using it.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Every helper goes through fileIn, so the tests follow whatever location it derives; the
    // first test pins it to BDLOCAL/Conexao.ini.
    QString file() const { return DatabaseSetting::fileIn(dir.path()); }

    // ASSERT_TRUE in a void helper returns only from the helper, not from the test, so a failed
    // open leaves the old text in place for the read that follows.
    void writeText(const char* text) {
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }

    // EXPECT rather than ASSERT because the helper returns a value; a failed open yields empty
    // text and the test goes on.
    QString readText() {
        QFile in(file());
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return QString::fromUtf8(in.readAll());
    }

    QTemporaryDir dir;
};

TEST_F(DatabaseSettingTest, MissingFileOrLocalKindMeansTheLocalFile) {
    EXPECT_EQ(file(), dir.filePath(QStringLiteral("BDLOCAL/Conexao.ini")));
    EXPECT_TRUE(DatabaseSetting::read(file()).isLocal()) << "no file yet";
    QDir{}.mkpath(dir.filePath(QStringLiteral("BDLOCAL")));
    // A server name next to Tipo=local is ignored: the kind alone decides.
    writeText("[BancoDeDados]\nTipo=local\nServidor=esquecido\n");
    EXPECT_TRUE(DatabaseSetting::read(file()).isLocal());
}

TEST_F(DatabaseSettingTest, ServerValuesSurviveWriteAndRead) {
    ServerAddress server;
    server.host = QStringLiteral("db.loja");
    server.port = 6543;
    server.database = QStringLiteral("loja");
    server.user = QStringLiteral("caixa");
    server.tlsMode = QStringLiteral("verify-full");
    DatabaseSetting{server}.write(file());
    const DatabaseSetting read = DatabaseSetting::read(file());
    ASSERT_FALSE(read.isLocal());
    EXPECT_EQ(read.server->host, server.host);
    EXPECT_EQ(read.server->port, server.port);
    EXPECT_EQ(read.server->database, server.database);
    EXPECT_EQ(read.server->user, server.user);
    EXPECT_EQ(read.server->tlsMode, server.tlsMode);
    // No password key of any casing may be written; "enha" matches both Senha and senha.
    EXPECT_FALSE(readText().contains(QStringLiteral("enha"), Qt::CaseInsensitive));

    // Going back to the local file leaves nothing of the server behind.
    DatabaseSetting{}.write(file());
    EXPECT_TRUE(DatabaseSetting::read(file()).isLocal());
    EXPECT_FALSE(readText().contains(QStringLiteral("db.loja")));
}

TEST_F(DatabaseSettingTest, RefusesPasswordsAndBrokenSettingsNamingWhy) {
    QDir{}.mkpath(dir.filePath(QStringLiteral("BDLOCAL")));
    const struct {
        const char* text;
        const char* phrase;
    } cases[] = {
        {"[BancoDeDados]\nTipo=postgresql\nServidor=db\nBanco=loja\nSenha=segredo\n", "senha"},
        {"[BancoDeDados]\nTipo=postgresql\nServidor=db\nBanco=loja\nPassword=segredo\n", ".pgpass"},
        {"[BancoDeDados]\nTipo=local\npasswd=segredo\n", "senha"},
        {"[BancoDeDados]\nTipo=mysql\n", "mysql"},
        {"[BancoDeDados]\nTipo=postgresql\nServidor=db\n", "dbname"},
        {"[BancoDeDados]\nTipo=postgresql\nServidor=db\nBanco=loja\nPorta=cinco\n", "Porta"},
        {"[BancoDeDados]\nTipo=postgresql\nServidor=db\nBanco=loja\nModoTLS=sempre\n", "TLS"},
    };
    // Reaching ADD_FAILURE means read accepted broken text; an exception of another type escapes
    // the loop and fails the test.
    for (const auto& c : cases) {
        writeText(c.text);
        try {
            DatabaseSetting::read(file());
            ADD_FAILURE() << c.text;
        } catch (const DatabaseError& e) {
            // Phrases are compared without case, so "senha" matches "Senha" in the message.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.phrase), Qt::CaseInsensitive))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("Conexao.ini")))
                << e.message().toStdString();
        }
    }
}

} // namespace
} // namespace tulipax::testing
