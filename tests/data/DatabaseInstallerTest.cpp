/*
 * Tests DatabaseInstaller, SelfRepair and ServerInstaller. DatabaseInstaller lays out a data root
 * with a local database file and a notification sound. SelfRepair adds later tables to an older
 * file. ServerInstaller creates the same tables on a PostgreSQL server or copies a local file's
 * rows there. Local tests build in QTemporaryDir folders and read back through Database::open and
 * ResultSet. Server tests take a new database from a shared PostgresServer for each test and skip
 * when the environment says so. everyTable, columnsOf and rowsOf compare server and local tables
 * under the local file's column names, sorted so row order does not matter. Installing never
 * replaces an existing database or sound, and a failed migration leaves the server without tables.
 */
#include "data/DatabaseInstaller.h"
#include "data/Database.h"
#include "data/SelfRepair.h"
#include "data/ServerInstaller.h"
#include "data/TableCatalogue.h"
#include "platform/testing/ScriptedDialogs.h"
#include "support/PostgresServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tulipax {
namespace {

using testing::PostgresServer;

// A fresh install creates three folders. It fills two single-row switch tables with Ligado off and
// leaves three tables empty. It stores the start words and adds a menu entry identified by "0"
// with a message.
TEST(DatabaseInstaller, LaysOutADataRootWithTheInstalledTables) {
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Tulipax"));
    DatabaseInstaller installer(root);
    ASSERT_EQ(installer.install(), DatabaseInstaller::Result::Installed)
        << installer.report().toStdString();
    for (const char* folder : {"BDLOCAL", "VOdezirAnexos", "LogVodezir"})
        EXPECT_TRUE(QFileInfo(QDir(root).filePath(QLatin1String(folder))).isDir()) << folder;

    const auto db = Database::open(installer.databaseFile());
    for (const char* single : {"tab_chatbotAtivo", "tab_botoesAtivo"}) {
        const ResultSet row = db->select(QStringLiteral("select * from ") + QLatin1String(single));
        ASSERT_EQ(row.count(), 1) << single;
        EXPECT_FALSE(row.flag(0, "Ligado"));
    }
    for (const char* empty :
         {"tab_numeronaoenvio", "tab_msgrecebidaschatbot", "tab_solicitacaoAtendimentoChat"})
        EXPECT_TRUE(db->select(QStringLiteral("select * from ") + QLatin1String(empty)).isEmpty());
    // Start words compare case included: a greeting is there as typed and as capitalised.
    const ResultSet words = db->select(QStringLiteral("select MsgsInicio from tab_chatbotmsg"));
    QStringList startWords;
    for (int row = 0; row < words.count(); ++row)
        startWords << words.text(row, "MsgsInicio");
    for (const char* word : {"oi", "Oi", "bom dia", "Bom dia"})
        EXPECT_TRUE(startWords.contains(QString::fromUtf8(word))) << word;
    // The ":NNum" placeholder is bound by name from the map given as the second argument.
    const ResultSet menu = db->select(QStringLiteral("select * from tab_chatbot where "
                                                     "Identificacao = :NNum "),
                                      {{"NNum", "0"}});
    ASSERT_EQ(menu.count(), 1);
    EXPECT_FALSE(menu.text(0, "Mensagem").isEmpty());
}

// The bits of the mode; Qt reports the current user's as well, which repeat one of them.
QFileDevice::Permissions ownerGroupOther(QFileDevice::Permissions all) {
    // The mask keeps Qt's owner bits 0x7000, group bits 0x0070 and other bits 0x0007, and drops
    // the user bits 0x0700. For example, 0x7777 masked this way gives 0x7077.
    return all & QFileDevice::Permissions{0x7077};
}

// The data root holds the customers' numbers and conversations: under the most permissive
// umask, and over a root folder someone left open, nobody but its owner reaches any of it.
TEST(DatabaseInstaller, TheDataRootIsItsOwnersAlone) {
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Tulipax"));
    ASSERT_TRUE(QDir{}.mkpath(root));
    // The root starts with every permission set and the umask is cleared, so nothing but the
    // installer's own chmod can narrow the modes checked below.
    ASSERT_TRUE(QFile::setPermissions(root, QFileDevice::Permissions{0x7777}));
    // The saved umask is restored right after install, before its result is asserted, so the
    // process's later files are not created under a cleared mask.
    const mode_t saved = ::umask(0);
    QTemporaryDir sounds;
    const QString sound = sounds.filePath(QStringLiteral("som.mp3"));
    {
        QFile f{sound};
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The source only has to exist to be copied into the root as MSN.mp3.
        f.write("ID3");
    }
    DatabaseInstaller installer(root, {QStringLiteral("5511912345678"), sound});
    const DatabaseInstaller::Result result = installer.install();
    ::umask(saved);
    ASSERT_EQ(result, DatabaseInstaller::Result::Installed) << installer.report().toStdString();

    // Folders must end up readable, writable and searchable by their owner only, and files
    // readable and writable by their owner only. The empty path stands for the root itself.
    const QFileDevice::Permissions folder =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions file = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const struct {
        const char* path;
        QFileDevice::Permissions expected;
    } cases[] = {
        {"", folder},           {"BDLOCAL", folder},      {"VOdezirAnexos", folder},
        {"LogVodezir", folder}, {"BDLOCAL/BD.mdb", file}, {"MSN.mp3", file},
    };
    for (const auto& c : cases) {
        const QFileInfo info{QDir{root}.filePath(QLatin1String(c.path))};
        ASSERT_TRUE(info.exists()) << c.path;
        EXPECT_EQ(ownerGroupOther(info.permissions()), c.expected) << c.path;
    }
}

// An existing database file makes install return AlreadyExists with "já existe" in the report, and
// its bytes are left exactly as they were.
TEST(DatabaseInstaller, NeverReplacesAnExistingDatabase) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("BDLOCAL"));
    QFile existing(dir.filePath(QStringLiteral("BDLOCAL/BD.mdb")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("dados do cliente");
    existing.close();
    DatabaseInstaller installer(dir.path());
    EXPECT_EQ(installer.install(), DatabaseInstaller::Result::AlreadyExists);
    EXPECT_TRUE(installer.report().contains(QStringLiteral("já existe")));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("dados do cliente"));
}

TEST(DatabaseInstaller, UnwritableTargetIsReportedAndLeavesNoFile) {
    QTemporaryDir dir;
    // A plain file named "arquivo" means no folder can be created beneath it.
    QFile blocker(dir.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DatabaseInstaller installer(dir.filePath(QStringLiteral("arquivo/Tulipax")));
    // The failure is reported, and no database file is left behind.
    EXPECT_EQ(installer.install(), DatabaseInstaller::Result::Failed);
    EXPECT_TRUE(installer.report().contains(QStringLiteral("Não foi possível criar a pasta")));
    EXPECT_FALSE(QFileInfo::exists(installer.databaseFile()));
}

const QString noticeNumber = QStringLiteral("5511912345678");

QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sites are listed in a fixed order, so their outcomes compare as a list.
QList<SelfRepair::Outcome> runAllSites(SelfRepair& repair) {
    return {repair.configsGeral(),  repair.modelomsgs(),       repair.envioestavel(),
            repair.habilitasaida(), repair.avaliacaoChatbot(), repair.habilitarecursos()};
}

const char* const addedTables[] = {"tab_configsGeral", "tab_habilitasaida", "tab_habilitarecursos",
                                   "tab_envioestavel", "tab_modelomsgs",    "tab_avaliacaoChatbot"};

// Every row of the tables later versions added, as text.
QStringList addedRows(Database& db) {
    QStringList rows;
    for (const char* table : addedTables) {
        const ResultSet all = db.select(QStringLiteral("select * from ") + QLatin1String(table));
        for (int row = 0; row < all.count(); ++row) {
            QStringList values{QLatin1String(table)};
            for (const QString& field : all.fieldNames())
                values.append(field + QLatin1Char('=') + all.text(row, field));
            rows.append(values.join(QLatin1Char(' ')));
        }
    }
    return rows;
}

TEST(DatabaseInstaller, FreshInstallNeedsNoRepairAnOlderFileIsRepairedOnce) {
    QTemporaryDir dir;
    DatabaseInstaller installer(dir.path(), {noticeNumber, {}});
    ASSERT_EQ(installer.install(), DatabaseInstaller::Result::Installed)
        << installer.report().toStdString();
    const auto db = Database::open(installer.databaseFile());
    ScriptedDialogs dialogs;
    SelfRepair repair(*db, dialogs, noticeNumber);

    // A fresh file already holds every later table, so all six sites find theirs present and show
    // no message.
    EXPECT_EQ(runAllSites(repair), QList<SelfRepair::Outcome>(6, SelfRepair::Outcome::Present));
    EXPECT_EQ(dialogs.texts(), QStringList());
    const QString installed = addedRows(*db).join(QLatin1Char('\n'));
    EXPECT_FALSE(installed.isEmpty());

    // A file of an older installation: the same tables missing.
    for (const char* table : addedTables)
        db->execute(QStringLiteral("drop table ") + QLatin1String(table));
    // Once the tables are dropped, each site creates its own and tells the user once.
    // removeDuplicates returning 0 shows that the six notices all differ.
    EXPECT_EQ(runAllSites(repair), QList<SelfRepair::Outcome>(6, SelfRepair::Outcome::Created));
    EXPECT_EQ(dialogs.texts().size(), 6);
    EXPECT_EQ(dialogs.texts().removeDuplicates(), 0);

    dialogs.clear();
    // A second run finds every table again, so a repair happens once and stays silent afterwards.
    EXPECT_EQ(runAllSites(repair), QList<SelfRepair::Outcome>(6, SelfRepair::Outcome::Present));
    EXPECT_EQ(dialogs.texts(), QStringList());
    // Installed or repaired, the tables hold the same rows.
    EXPECT_EQ(addedRows(*db).join(QLatin1Char('\n')), installed);
}

TEST(DatabaseInstaller, PlacesTheNotificationSoundButNeverReplacesOne) {
    QTemporaryDir dir;
    const QString sound = dir.filePath(QStringLiteral("som.mp3"));
    QFile source(sound);
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("som de teste");
    source.close();
    const DatabaseInstaller::Settings settings{noticeNumber, sound};

    const QString fresh = dir.filePath(QStringLiteral("nova"));
    EXPECT_EQ(DatabaseInstaller(fresh, settings).install(), DatabaseInstaller::Result::Installed);
    EXPECT_EQ(bytesOf(QDir(fresh).filePath(QStringLiteral("MSN.mp3"))), "som de teste");

    // An older data root: its database stays, the missing sound is added.
    const QString older = dir.filePath(QStringLiteral("antiga"));
    // Taking the sound out and renaming the root makes an existing database without a sound, so
    // install answers AlreadyExists and still adds MSN.mp3.
    QFile::rename(QDir(fresh).filePath(QStringLiteral("MSN.mp3")),
                  dir.filePath(QStringLiteral("removido.mp3")));
    QDir().rename(fresh, older);
    EXPECT_EQ(DatabaseInstaller(older, settings).install(),
              DatabaseInstaller::Result::AlreadyExists);
    EXPECT_EQ(bytesOf(QDir(older).filePath(QStringLiteral("MSN.mp3"))), "som de teste");

    // The user's own sound is kept.
    QFile own(QDir(older).filePath(QStringLiteral("MSN.mp3")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("som do cliente");
    own.close();
    // The result is ignored here. Only the user's bytes surviving a later install matter.
    DatabaseInstaller(older, settings).install();
    EXPECT_EQ(bytesOf(own.fileName()), "som do cliente");
}

// The sound the program ships: present, small, and an MP3 stream.
TEST(DatabaseInstaller, DeploymentShipsItsOwnSound) {
    const QByteArray sound = bytesOf(DatabaseInstaller::Settings::fromDeployment().soundFile);
    // The shipped sound must be over 1000 bytes and under 30 KiB.
    ASSERT_GT(sound.size(), 1000);
    EXPECT_LT(sound.size(), 30 * 1024);
    // An MP3 stream starts either with a frame sync, which is the first byte 0xFF and the top
    // three bits of the second, or with an ID3 tag.
    const bool frameSync = uchar(sound[0]) == 0xff && (uchar(sound[1]) & 0xe0) == 0xe0;
    EXPECT_TRUE(frameSync || sound.startsWith("ID3"));
}

// Every reply the program sends by name is there once, with something to say; the main
// menu's buttons (at most three, as the editor allows) each lead to an entry of their own.
TEST(DatabaseInstaller, EveryReservedReplyHasATextAndEveryMenuButtonAnEntry) {
    QTemporaryDir dir;
    DatabaseInstaller installer(dir.path(), {noticeNumber, {}});
    ASSERT_EQ(installer.install(), DatabaseInstaller::Result::Installed)
        << installer.report().toStdString();
    const auto db = Database::open(installer.databaseFile());
    for (const char* reserved : {"SAIR", "IDENTIFICAMSG", "INATIVACHATBOT", "INATIVACHATBOTAT",
                                 "FINALIZAAT", "ÓTIMO", "REGULAR", "RUIM"}) {
        // Each reserved identifier has exactly one row with a non-blank message, and none of those
        // rows sends a file or asks for attention.
        const ResultSet rows = db->select(
            QStringLiteral("select Mensagem, EnviaArquivo, SolicitaAtendimento from tab_chatbot "
                           "where Identificacao = :SId"),
            {{"SId", QString::fromUtf8(reserved)}});
        ASSERT_EQ(rows.count(), 1) << reserved;
        EXPECT_FALSE(rows.text(0, "Mensagem").trimmed().isEmpty()) << reserved;
        EXPECT_FALSE(rows.flag(0, "EnviaArquivo") || rows.flag(0, "SolicitaAtendimento"))
            << reserved;
    }
    // The closing message's rating choices come with the finish, not as buttons of its own.
    EXPECT_TRUE(db->select(QStringLiteral("select * from tab_auxbotoes where IdentificaBotao "
                                          "<> '0'"))
                    .isEmpty());

    // Only the menu "0" has buttons, and there are two or three of them.
    const ResultSet buttons =
        db->select(QStringLiteral("select Rotulo from tab_auxbotoes where IdentificaBotao = '0'"));
    ASSERT_GE(buttons.count(), 2);
    ASSERT_LE(buttons.count(), 3);
    int attendants = 0;
    for (int row = 0; row < buttons.count(); ++row) {
        const QString rotulo = buttons.text(row, "Rotulo");
        // For row 0 the prefix is `{id: "id10", text:  "`, with two spaces after "text:". The
        // label is what lies between it and the closing `"}`.
        const QString prefix =
            QStringLiteral("{id: \"id%1").arg(row + 1) + QStringLiteral("0\", text:  \"");
        ASSERT_TRUE(rotulo.startsWith(prefix) && rotulo.endsWith(QStringLiteral("\"}")))
            << rotulo.toStdString();
        // chopped(2) removes the closing quote and brace.
        const QString label = rotulo.mid(prefix.size()).chopped(2);
        const ResultSet entry =
            db->select(QStringLiteral("select * from tab_chatbot where Identificacao = :SId"),
                       {{"SId", label}});
        // Every button label must lead to exactly one entry with a message, and exactly one of
        // those entries asks for attention.
        ASSERT_EQ(entry.count(), 1) << label.toStdString();
        EXPECT_FALSE(entry.text(0, "Mensagem").trimmed().isEmpty()) << label.toStdString();
        attendants += entry.flag(0, "SolicitaAtendimento") ? 1 : 0;
    }
    EXPECT_EQ(attendants, 1) << "one option asks for a person";
}

// The installed tables plus the six that SelfRepair adds, since the server must hold both kinds.
QStringList everyTable() {
    QStringList names;
    for (const TableDefinition& table : TableCatalogue::installedTables())
        names << table.name;
    for (const TableDefinition* table :
         {&TableCatalogue::configsGeral(), &TableCatalogue::habilitasaida(),
          &TableCatalogue::habilitarecursos(), &TableCatalogue::envioestavel(),
          &TableCatalogue::modelomsgs(), &TableCatalogue::avaliacaoChatbot()})
        names << table->name;
    return names;
}

// A table's rows as text, column by column under the local file's names, in a fixed order.
QStringList rowsOf(Database& db, const QString& table, const QStringList& columns) {
    // Cells are joined with "|" and the rows sorted, so the server's and the file's row order
    // cannot make two equal tables differ.
    const ResultSet rows = db.select(QStringLiteral("select * from ") + table);
    QStringList out;
    for (int r = 0; r < rows.count(); ++r) {
        QStringList cells;
        for (const QString& column : columns)
            cells << rows.text(r, column);
        out << cells.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

QStringList columnsOf(Database& local, const QString& table) {
    // Columns come from the local file, and the same names are then read from the server's rows.
    return local.select(QStringLiteral("select * from ") + table).fieldNames();
}

class ServerInstallerTest : public ::testing::Test {
protected:
    // Each test gets a new server database and a freshly installed local file, which the
    // comparisons read and the migrations copy.
    void SetUp() override {
        // The skip happens before the shared server is touched, so the local tests run even where
        // no server is available.
        if (PostgresServer::skipped())
            GTEST_SKIP() << "TULIPAX_SKIP_POSTGRES=1";
        ASSERT_EQ(PostgresServer::shared().error().toStdString(), "")
            << "the tests' PostgreSQL server did not start";
        server = PostgresServer::shared().newDatabase();
        DatabaseInstaller local(dir.path(), {noticeNumber, {}});
        ASSERT_EQ(local.install(), DatabaseInstaller::Result::Installed);
        file = local.databaseFile();
    }

    QTemporaryDir dir;
    ServerAddress server;
    QString file;
};

// A new installation on the server starts exactly as a new local file does, and a second one
// leaves it alone.
TEST_F(ServerInstallerTest, InstallsTheSameTablesAndRowsAsTheLocalFile) {
    // The installer is fed the same number as the local file, so both start from the same rows.
    ServerInstaller installer(server, {noticeNumber, {}});
    ASSERT_EQ(installer.install(), DatabaseInstaller::Result::Installed)
        << installer.report().toStdString();
    const auto local = Database::open(file);
    const auto shared = Database::open(server);
    for (const QString& table : everyTable()) {
        const QStringList columns = columnsOf(*local, table);
        EXPECT_EQ(rowsOf(*shared, table, columns), rowsOf(*local, table, columns))
            << table.toStdString();
    }
    // After a switch is changed on the server, a second install answers AlreadyExists with "já tem
    // as tabelas" and leaves Ligado true.
    shared->execute(QStringLiteral("update tab_chatbotAtivo set Ligado = true"));
    EXPECT_EQ(installer.install(), DatabaseInstaller::Result::AlreadyExists);
    EXPECT_TRUE(installer.report().contains(QStringLiteral("já tem as tabelas")));
    EXPECT_TRUE(shared->select(QStringLiteral("select * from tab_chatbotAtivo")).flag(0, "Ligado"));
}

QByteArray digestOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

TEST_F(ServerInstallerTest, MigrationCopiesEveryRowAndLeavesTheLocalFileAlone) {
    {
        const auto local = Database::open(file);
        // The rating's date goes in as text and must come back as a real date on the server.
        local->execute(QStringLiteral("Insert Into tab_avaliacaoChatbot (NumFone, NomeCliente, "
                                      "DataNota, Nota)values (:sNumFone, :sNome, :dData, :sNota)"),
                       {{"sNumFone", "5511999990000@c.us"},
                        {"sNome", "Ana"},
                        {"dData", "03/04/2024 10:05"},
                        {"sNota", "ÓTIMO"}});
        local->execute(QStringLiteral("Insert into tab_solicitacaoAtendimentoChat (Nome, Data, "
                                      "NumeroTelefone, StatusAtendimento) values ('Bia', "
                                      "'02/04/2024', '5511988887777@c.us', true)"));
        // A gap in the counter: the rows keep their numbers.
        local->execute(QStringLiteral("delete from tab_chatbotmsg where MsgsInicio = 'oi'"));
        // The local file is closed before it is hashed, so the hash covers the finished file.
        local->close();
    }
    const QByteArray before = digestOf(file);
    ServerInstaller installer(server, {noticeNumber, {}});
    ASSERT_EQ(installer.migrate(file), DatabaseInstaller::Result::Installed)
        << installer.report().toStdString();
    // The hash is unchanged, so migrate only reads the local file.
    EXPECT_EQ(digestOf(file), before);

    const auto local = Database::open(file);
    const auto shared = Database::open(server);
    QStringList reported;
    // For every table copied, the count must equal the local rows and the report must show "table:
    // N linha". Names are compared in lower case, so letter case between the report and the
    // catalogue does not matter.
    for (const auto& [table, count] : installer.copiedRows()) {
        reported << table.toLower();
        EXPECT_EQ(count, local->select(QStringLiteral("select * from ") + table).count());
        EXPECT_TRUE(
            installer.report().contains(QStringLiteral("%1: %2 linha").arg(table).arg(count)))
            << installer.report().toStdString();
    }
    for (const QString& table : everyTable()) {
        EXPECT_TRUE(reported.contains(table.toLower())) << table.toStdString();
        const QStringList columns = columnsOf(*local, table);
        EXPECT_EQ(rowsOf(*shared, table, columns), rowsOf(*local, table, columns))
            << table.toStdString();
    }
    // The copied text date can be compared with ">=" on the server and is read back with its day,
    // month, hour and minute.
    const ResultSet rating =
        shared->select(QStringLiteral("select * from tab_avaliacaoChatbot where DataNota >= :d"),
                       {{"d", "03/04/2024"}});
    ASSERT_EQ(rating.count(), 1);
    EXPECT_EQ(rating.dateTime(0, "DataNota"), QDateTime(QDate(2024, 4, 3), QTime(10, 5)));
    // The next row takes the number after the highest copied one.
    const qint64 highest = local
                               ->select(QStringLiteral("select max(Codigo) AS M from "
                                                       "tab_chatbotmsg"))
                               .integer(0, "M");
    // The server's counter continues after the highest copied Codigo. If that is 5, this insert
    // gets 6.
    shared->execute(QStringLiteral("insert into tab_chatbotmsg (MsgsInicio) values ('e aí')"));
    EXPECT_EQ(shared->lastInsertId(), highest + 1);

    // A server that already holds the tables refuses a second migration.
    EXPECT_EQ(installer.migrate(file), DatabaseInstaller::Result::AlreadyExists);
}

// One transaction: a row the server cannot take leaves its database without a single table.
TEST_F(ServerInstallerTest, AFailedMigrationLeavesTheServerAsItWas) {
    {
        const auto local = Database::open(file);
        // "ontem" cannot be read as a date, so the server rejects this row.
        local->execute(QStringLiteral("Insert Into tab_avaliacaoChatbot (NumFone, NomeCliente, "
                                      "DataNota, Nota)values ('1', 'Ana', 'ontem', 'RUIM')"));
        local->close();
    }
    ServerInstaller installer(server, {noticeNumber, {}});
    // The report names the rejected value, and no table exists in the current schema afterwards,
    // so the whole copy was undone.
    EXPECT_EQ(installer.migrate(file), DatabaseInstaller::Result::Failed);
    EXPECT_TRUE(installer.report().contains(QStringLiteral("ontem")))
        << installer.report().toStdString();
    const auto shared = Database::open(server);
    EXPECT_EQ(shared
                  ->select(QStringLiteral("select count(*) AS N from information_schema.tables "
                                          "where table_schema = current_schema()"))
                  .integer(0, "N"),
              0);
}

} // namespace
} // namespace tulipax
