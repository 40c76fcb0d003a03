/*
 * Sets up the program's tables on a PostgreSQL server, either fresh (install) or copied from a
 * local file (migrate). Both go through prepare, which opens the server, leaves it alone when
 * tab_chatbot already exists, and runs schema creation, the given fill step and request watching
 * inside one transaction, rolled back on any exception. The outcome for the user goes into
 * m_report. During a migration copyRows fills m_copied and m_skipped, which migrate then reads to
 * write its report.
 */
#include "data/ServerInstaller.h"

#include "data/Database.h"
#include "data/ServerSchema.h"
#include "data/TableCatalogue.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

namespace tulipax {
namespace {

QString bracketed(const QString& name) {
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// The server's tables by lower-case name, as it folds them.
QStringList serverTables(Database& db) {
    // Limited to the current schema; the server folds unquoted names to lower case, so the names
    // are lowered to compare with local ones.
    const ResultSet rows =
        db.select(QStringLiteral("select table_name AS Nome from information_schema.tables where "
                                 "table_schema = current_schema()"));
    QStringList names;
    for (int i = 0; i < rows.count(); ++i)
        names << rows.text(i, QStringLiteral("Nome")).toLower();
    return names;
}

QStringList serverColumns(Database& db, const QString& table) {
    // The table name is lowered to match the folded name; column names come back as the server
    // stores them.
    const ResultSet rows =
        db.select(QStringLiteral("select column_name AS Nome from information_schema.columns where "
                                 "table_schema = current_schema() and table_name = :STabela"),
                  {{QStringLiteral("STabela"), table.toLower()}});
    QStringList names;
    for (int i = 0; i < rows.count(); ++i)
        names << rows.text(i, QStringLiteral("Nome"));
    return names;
}

} // namespace

ServerInstaller::ServerInstaller(ServerAddress server, DatabaseInstaller::Settings settings)
    : m_server(std::move(server))
    , m_settings(std::move(settings)) {}

template <typename Fill> ServerInstaller::Result ServerInstaller::prepare(Fill fill) {
    // Cleared so a second run reports only its own tables.
    m_copied.clear();
    m_skipped.clear();
    try {
        const auto db = Database::open(m_server);
        // tab_chatbot present means the program is installed already, and nothing is changed.
        if (serverTables(*db).contains(QStringLiteral("tab_chatbot"))) {
            m_report = QStringLiteral("O banco de dados %1 já tem as tabelas do programa e não "
                                      "será alterado.")
                           .arg(m_server.describe());
            return Result::AlreadyExists;
        }
        QSqlDatabase connection = db->connection();
        // The transaction is opened on the QSqlDatabase itself, so every statement of the fill
        // step is undone together.
        if (!connection.transaction())
            throw DatabaseError(QStringLiteral("Não foi possível iniciar a transação em %1.")
                                    .arg(m_server.describe()));
        try {
            ServerSchema::create(*db);
            fill(*db);
            ServerSchema::watchRequests(*db);
            if (!connection.commit())
                throw DatabaseError(QStringLiteral("O servidor não confirmou a gravação em %1.")
                                        .arg(m_server.describe()));
        } catch (...) {
            connection.rollback();
            throw;
        }
    } catch (const DatabaseError& e) {
        m_report = e.message();
        return Result::Failed;
    }
    return Result::Installed;
}

ServerInstaller::Result ServerInstaller::install() {
    // The fresh install fills the server through DatabaseInstaller, given no file name.
    const Result result =
        prepare([this](Database& db) { DatabaseInstaller(QString(), m_settings).fill(db); });
    if (result == Result::Installed)
        m_report = QStringLiteral("Banco de dados criado no servidor: %1").arg(m_server.describe());
    return result;
}

ServerInstaller::Result ServerInstaller::migrate(const QString& localFile) {
    // The migration reads a copy in a temporary folder, never the user's file; the folder and its
    // contents are removed when copyDir goes out of scope.
    QTemporaryDir copyDir;
    const QString copy = copyDir.filePath(QStringLiteral("BD.mdb"));
    if (!QFile::exists(localFile) || !copyDir.isValid() || !QFile::copy(localFile, copy)) {
        m_report = QStringLiteral("Não foi possível ler o banco de dados local %1.").arg(localFile);
        return Result::Failed;
    }
    // The write-ahead log and shared-memory files go beside the copy, so rows still in the log are
    // read too.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (QFile::exists(localFile + QLatin1String(suffix)))
            QFile::copy(localFile + QLatin1String(suffix), copy + QLatin1String(suffix));
    }
    std::unique_ptr<Database> local;
    try {
        local = Database::open(copy);
    } catch (const DatabaseError& e) {
        m_report = e.message();
        return Result::Failed;
    }
    const Result result = prepare([&](Database& db) {
        createTables(db);
        copyRows(*local, db);
        restartCounters(db);
    });
    // The local copy is closed whatever the result, before the temporary folder is removed.
    local->close();
    if (result != Result::Installed)
        return result;
    qint64 total = 0;
    QStringList lines;
    // Sums the copied rows per table: tables with 3 and 2 rows give a total of 5 and two report
    // lines.
    for (const auto& [table, count] : m_copied) {
        lines << QStringLiteral("  %1: %2 linha(s)").arg(table).arg(count);
        total += count;
    }
    m_report = QStringLiteral("Copiadas %1 linha(s) de %2 para %3:\n%4")
                   .arg(total)
                   .arg(localFile, m_server.describe(), lines.join(QLatin1Char('\n')));
    if (!m_skipped.isEmpty())
        m_report += QStringLiteral("\nTabelas sem correspondente no servidor, não copiadas: %1")
                        .arg(m_skipped.join(QStringLiteral(", ")));
    return result;
}

void ServerInstaller::createTables(Database& db) {
    QList<const TableDefinition*> tables;
    for (const TableDefinition& table : TableCatalogue::installedTables())
        tables << &table;
    // The tables added in later versions are created along with the installed ones, in this list's
    // order.
    tables << &TableCatalogue::configsGeral() << &TableCatalogue::habilitasaida()
           << &TableCatalogue::habilitarecursos() << &TableCatalogue::envioestavel()
           << &TableCatalogue::modelomsgs() << &TableCatalogue::avaliacaoChatbot()
           << &TableCatalogue::lease();
    for (const TableDefinition* table : tables)
        db.execute(table->createStatement());
}

// Column by column under the local names; counters keep their values, so every reference
// to a row still finds it.
void ServerInstaller::copyRows(Database& local, Database& server) {
    const QStringList onServer = serverTables(server);
    // Tables in the order they were created, without SQLite's internal tables, whose names start
    // with the seven characters "sqlite_".
    const ResultSet tables = local.select(
        QStringLiteral("select name AS Nome from sqlite_master where type = 'table' and "
                       "substr(name, 1, 7) <> 'sqlite_' order by rowid"));
    for (int t = 0; t < tables.count(); ++t) {
        const QString table = tables.text(t, QStringLiteral("Nome"));
        // A local table the server lacks is left out and named at the end of the report.
        if (!onServer.contains(table.toLower())) {
            m_skipped << table;
            continue;
        }
        const QStringList target = serverColumns(server, table);
        const ResultSet rows = local.select(QStringLiteral("select * from ") + bracketed(table));
        QStringList columns, values;
        for (const QString& field : rows.fieldNames()) {
            // Columns the server lacks are dropped, matched in lower case as the server folds
            // them.
            if (!target.contains(field.toLower()))
                continue;
            columns << field;
            // Placeholders count from 1, since the size is read after the append: columns Nome and
            // Fone give ":p1, :p2".
            values << QStringLiteral(":p%1").arg(columns.size());
        }
        QStringList names;
        for (const QString& c : columns)
            names << bracketed(c);
        const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                                   .arg(bracketed(table), names.join(QStringLiteral(", ")),
                                        values.join(QStringLiteral(", ")));
        for (int r = 0; r < rows.count(); ++r) {
            SqlParams params;
            for (qsizetype c = 0; c < columns.size(); ++c)
                params.insert(values[c].mid(1), rows.value(r, columns[c]));
            // One insert per row, all inside the transaction opened by prepare.
            server.execute(insert, params);
        }
        // A table with no rows is still listed, with 0.
        m_copied.append({table, rows.count()});
    }
}

// A copied counter column holds the local values; the next row takes the one after the
// highest.
void ServerInstaller::restartCounters(Database& server) {
    const ResultSet counters = server.select(
        QStringLiteral("select table_name AS Tabela, column_name AS Coluna from "
                       "information_schema.columns where table_schema = current_schema() and "
                       "is_identity = 'YES'"));
    for (int i = 0; i < counters.count(); ++i) {
        const QString table = counters.text(i, QStringLiteral("Tabela"));
        const QString column = counters.text(i, QStringLiteral("Coluna"));
        // setval with false makes the next value the one given: a highest key of 41 makes the next
        // row 42, and an empty table starts at 1.
        server.select(QStringLiteral("select setval(pg_get_serial_sequence(:STabela, :SColuna), "
                                     "coalesce(max(%1), 0) + 1, false) from %2")
                          .arg(bracketed(column), bracketed(table)),
                      {{QStringLiteral("STabela"), table}, {QStringLiteral("SColuna"), column}});
    }
}

} // namespace tulipax
