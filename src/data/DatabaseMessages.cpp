/*
 * Builds the Portuguese texts for database failures and sorts engine errors into DatabaseFault
 * kinds. For the local file, SQLite result codes are cut to their primary code with & 0xff, so an
 * extended code such as SQLITE_BUSY_SNAPSHOT gets the same text as SQLITE_BUSY. For the server,
 * the SQLSTATE string is sorted by its class prefix, and serverStatementFailure goes through
 * serverFaultOf, so a statement's text and its fault kind come from one mapping. Paths are shown
 * with the platform's native separators, and the engine's own text is added wherever a code has no
 * plain explanation of its own.
 */
#include "data/DatabaseMessages.h"

#include "data/Database.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace tulipax::DatabaseMessages {
namespace {

// Goes two folders up from the file: for /srv/tulipax/BDLOCAL/BD.mdb the folder is
// /srv/tulipax/BDLOCAL, and /srv/tulipax is the root named in the tulipax-install command.
QString howToCreate(const QString& file) {
    const QString root = QFileInfo(QFileInfo(file).absolutePath()).absolutePath();
    return QStringLiteral("Para criar o banco de dados, execute \"./scripts/run\" ou "
                          "\"tulipax-install %1\".")
        .arg(QDir::toNativeSeparators(root));
}

} // namespace

// Names the folder rather than the file, because the whole folder is absent. Both missing cases
// end with the same creation advice.
QString missingFolder(const QString& file) {
    return QStringLiteral("A pasta do banco de dados não existe: %1\n%2")
        .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()), howToCreate(file));
}

QString missingFile(const QString& file) {
    return QStringLiteral("O banco de dados não foi encontrado: %1\n%2")
        .arg(QDir::toNativeSeparators(file), howToCreate(file));
}

QString unreadable(const QString& file) {
    return QStringLiteral("Sem permissão para ler o banco de dados: %1\nVerifique as permissões "
                          "do arquivo.")
        .arg(QDir::toNativeSeparators(file));
}

// SQLITE_CANTOPEN keeps the engine's text, because the code alone does not say what stood in the
// way. SQLITE_PERM and SQLITE_AUTH reuse the permission text of unreadable.
QString openFailure(int sqliteCode, const QString& file, const QString& engineText) {
    const QString path = QDir::toNativeSeparators(file);
    // Worked example: SQLITE_READONLY_DBMOVED is 1032, and 1032 & 0xff is 8, which is
    // SQLITE_READONLY, so it gets the read-only text.
    switch (sqliteCode & 0xff) {
    case SQLITE_READONLY:
        return QStringLiteral("O banco de dados está somente leitura: %1\nO programa precisa "
                              "gravar nele; verifique as permissões do arquivo e da pasta.")
            .arg(path);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("O banco de dados está bloqueado por outro programa: %1\nFeche o "
                              "outro programa e tente novamente.")
            .arg(path);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral("O arquivo não é um banco de dados válido ou está danificado: %1")
            .arg(path);
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return unreadable(file);
    case SQLITE_CANTOPEN:
        return QStringLiteral("Não foi possível abrir o banco de dados: %1\n%2")
            .arg(path, engineText);
    default:
        return QStringLiteral("Erro ao abrir o banco de dados %1: %2").arg(path, engineText);
    }
}

// Unlike openFailure, no path is named, and the engine's text is always kept in parentheses after
// the plain explanation.
QString statementFailure(int sqliteCode, const QString& engineText) {
    switch (sqliteCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("O banco de dados está bloqueado por outro programa (%1).")
            .arg(engineText);
    case SQLITE_READONLY:
        return QStringLiteral("O banco de dados está somente leitura (%1).").arg(engineText);
    case SQLITE_FULL:
        return QStringLiteral("Não há espaço em disco para gravar no banco de dados (%1).")
            .arg(engineText);
    case SQLITE_IOERR:
        return QStringLiteral("O disco não aceitou a leitura ou a gravação do banco de dados "
                              "(%1).")
            .arg(engineText);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("O arquivo do banco de dados está danificado (%1).").arg(engineText);
    default:
        return QStringLiteral("Erro no banco de dados: %1").arg(engineText);
    }
}

// Sorts codes the same way as statementFailure's texts, except SQLITE_READONLY: it has its own
// text there but falls to Other here.
DatabaseFault faultOf(int sqliteCode) {
    switch (sqliteCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseFault::Locked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return DatabaseFault::Damaged;
    case SQLITE_FULL:
    case SQLITE_IOERR:
        return DatabaseFault::DiskFailure;
    default:
        return DatabaseFault::Other;
    }
}

QString missingParameter(const QString& name) {
    return QStringLiteral("Erro no banco de dados: o parâmetro :%1 não tem valor.").arg(name);
}

QString closedConnection(const QString& file) {
    return QStringLiteral("Erro no banco de dados: a conexão com %1 já foi fechada.")
        .arg(QDir::toNativeSeparators(file));
}

QString damaged(const QString& file, const QString& copy) {
    return QStringLiteral("O banco de dados %1 está danificado. Uma cópia dele foi guardada em "
                          "%2.\nO programa continuará com o arquivo atual, mas alguns dados "
                          "podem estar perdidos. Restaure uma cópia de segurança ou solicite "
                          "atendimento do suporte.")
        .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(copy));
}

QString damagedWithoutCopy(const QString& file, const QString& copy, const QString& reason) {
    return QStringLiteral("O banco de dados %1 está danificado e não foi possível guardar uma "
                          "cópia dele em %2 (%3).\nO programa não será aberto, para que o "
                          "arquivo não seja alterado. Copie a pasta do banco de dados para um "
                          "lugar seguro e solicite atendimento do suporte.")
        .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(copy), reason);
}

QString serverDriverMissing() {
    return QStringLiteral("O programa não encontrou o acesso ao PostgreSQL (driver QPSQL). "
                          "Instale o pacote libqt6sql6-psql.");
}

// The tests run in order and the first match wins. A text mentioning both pg_hba and password gets
// the pg_hba reason, and one naming a role and a database gets the user reason. Matches are
// case-insensitive substrings, with Portuguese words for a server that answers in Portuguese.
// Anything unrecognised is explained as an unreachable server, and the trimmed engine text is
// still added so the real cause shows.
QString serverOpenFailure(const QString& server, const QString& engineText) {
    const auto says = [&](const char* phrase) {
        return engineText.contains(QLatin1String(phrase), Qt::CaseInsensitive);
    };
    QString why;
    if (says("pg_hba"))
        why = QStringLiteral("as regras de acesso do servidor não admitem este computador ou "
                             "este usuário (pg_hba.conf).");
    else if (says("password") || says("senha"))
        why = QStringLiteral("o servidor recusou a senha do usuário. Confira o arquivo de "
                             "senhas do PostgreSQL (~/.pgpass ou PGPASSFILE).");
    else if (says("SSL") || says("TLS"))
        why = QStringLiteral("o servidor recusou a conexão segura (TLS). Confira o modo TLS "
                             "escolhido.");
    else if (says("role") || says("papel"))
        why = QStringLiteral("o usuário não existe no servidor.");
    else if (says("database") || says("banco de dados"))
        why = QStringLiteral("o banco de dados não existe no servidor. Crie-o e execute "
                             "\"tulipax-install --postgres\".");
    else
        why = QStringLiteral("o servidor não responde. Confira o endereço, a porta e a rede.");
    return QStringLiteral("Não foi possível conectar ao banco de dados %1: %2\n(%3)")
        .arg(server, why, engineText.trimmed());
}

// The engine text is trimmed so whitespace at its ends does not break the sentence it is placed
// in.
QString serverLost(const QString& server, const QString& engineText) {
    return QStringLiteral("A conexão com o servidor do banco de dados %1 foi perdida (%2). "
                          "O programa volta a se conectar na próxima ação.")
        .arg(server, engineText.trimmed());
}

// SQLSTATE classes: 40 and 55 are conflicts with another desk, 53 and 58 the server's disk
// or resources, XX001/XX002 damaged data.
QString serverStatementFailure(const QString& sqlState, const QString& engineText) {
    const QString text = engineText.trimmed();
    switch (serverFaultOf(sqlState)) {
    case DatabaseFault::Locked:
        return QStringLiteral("O banco de dados está bloqueado por outra estação (%1).").arg(text);
    case DatabaseFault::DiskFailure:
        return QStringLiteral("O servidor do banco de dados não conseguiu gravar (disco cheio "
                              "ou falhando) (%1).")
            .arg(text);
    case DatabaseFault::Damaged:
        return QStringLiteral("O banco de dados do servidor está danificado (%1).").arg(text);
    case DatabaseFault::ConnectionLost: // told apart before the state is read
    case DatabaseFault::Other:
        break;
    }
    // Other and ConnectionLost reach this generic text, and so does any SQLSTATE outside the
    // listed classes.
    return QStringLiteral("Erro no banco de dados: %1").arg(text);
}

// Worked example: 40P01 and 55P03 start with 40 and 55, so both are Locked; 53100 is DiskFailure.
// XX000 is neither of the two listed damage codes and stays Other, and so does an empty state.
DatabaseFault serverFaultOf(const QString& sqlState) {
    if (sqlState.startsWith(QLatin1String("40")) || sqlState.startsWith(QLatin1String("55")))
        return DatabaseFault::Locked;
    if (sqlState.startsWith(QLatin1String("53")) || sqlState.startsWith(QLatin1String("58")))
        return DatabaseFault::DiskFailure;
    if (sqlState == QLatin1String("XX001") || sqlState == QLatin1String("XX002"))
        return DatabaseFault::Damaged;
    return DatabaseFault::Other;
}

} // namespace tulipax::DatabaseMessages
