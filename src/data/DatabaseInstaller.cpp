#include "data/DatabaseInstaller.h"

#include "data/Database.h"
#include "data/TableCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tulipax {
namespace {

const char* const folders[] = {"BDLOCAL", "VOdezirAnexos", "LogVodezir"};

const char* const startWords[] = {"oi", "olá", "ola", "bom dia", "boa tarde", "boa noite", "menu"};

const char* const mainMenu = "Olá! Seja bem-vindo(a) ao nosso atendimento.\n"
                             "Responda com o número da opção desejada ou digite SAIR para não "
                             "receber mais mensagens.";

} // namespace

DatabaseInstaller::DatabaseInstaller(QString dataRoot)
    : m_root(QDir(dataRoot).absolutePath()) {}

QString DatabaseInstaller::databaseFile() const {
    return QDir(m_root).filePath(QStringLiteral("BDLOCAL/BD.mdb"));
}

DatabaseInstaller::Result DatabaseInstaller::install() {
    const QString file = databaseFile();
    if (QFileInfo::exists(file)) {
        m_report =
            QStringLiteral("O banco de dados já existe e não será substituído: %1").arg(file);
        return Result::AlreadyExists;
    }
    if (!makeFolders())
        return Result::Failed;
    // NewOnly: another installer running at the same moment cannot be overwritten either.
    QFile created(file);
    if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        m_report = QStringLiteral("Não foi possível criar o banco de dados %1 (%2). Verifique se a "
                                  "pasta permite gravação.")
                       .arg(file, created.errorString());
        return created.exists() ? Result::AlreadyExists : Result::Failed;
    }
    created.close();
    try {
        createTables(file);
    } catch (const DatabaseError& e) {
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(file + QLatin1String(suffix));
        m_report = e.message();
        return Result::Failed;
    }
    m_report = QStringLiteral("Banco de dados criado: %1").arg(file);
    return Result::Installed;
}

bool DatabaseInstaller::makeFolders() {
    for (const char* folder : folders) {
        const QString path = QDir(m_root).filePath(QLatin1String(folder));
        if (!QDir().mkpath(path)) {
            m_report = QStringLiteral("Não foi possível criar a pasta %1. Verifique se o local "
                                      "permite gravação (somente leitura?).")
                           .arg(path);
            return false;
        }
    }
    return true;
}

void DatabaseInstaller::createTables(const QString& file) {
    const auto db = Database::open(file);
    for (const TableDefinition& table : TableCatalogue::installedTables())
        db->execute(table.createStatement());
    db->execute(QStringLiteral("insert into tab_chatbotAtivo (Ligado) values (false)"));
    db->execute(QStringLiteral("insert into tab_botoesAtivo (Ligado) values (false)"));
    for (const char* word : startWords) {
        db->execute(QStringLiteral("insert into tab_chatbotmsg (MsgsInicio) values (:SMsg)"),
                    {{QStringLiteral("SMsg"), QString::fromUtf8(word)}});
    }
    db->execute(QStringLiteral("insert into tab_chatbot (Identificacao, Mensagem, EnviaArquivo, "
                               "CaminhoArquivo, SolicitaAtendimento, AudioGravado, TempoAudio) "
                               "values (:SId, :SMsg, false, '', false, false, '0')"),
                {{QStringLiteral("SId"), QStringLiteral("0")},
                 {QStringLiteral("SMsg"), QString::fromUtf8(mainMenu)}});
}

} // namespace tulipax
