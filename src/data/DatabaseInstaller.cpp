#include "data/DatabaseInstaller.h"

#include "data/Database.h"
#include "data/TableCatalogue.h"
#include "data/TableCreation.h"
#include "platform/AppEndpoints.h"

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

DatabaseInstaller::Settings DatabaseInstaller::Settings::fromDeployment() {
    return {AppEndpoints::fromEnvironment().defaultNoticeNumber,
            AppEndpoints::installedResourcePath(QStringLiteral("MSN.mp3"))};
}

DatabaseInstaller::DatabaseInstaller(QString dataRoot, Settings settings)
    : m_root(QDir(dataRoot).absolutePath())
    , m_settings(std::move(settings)) {}

QString DatabaseInstaller::databaseFile() const {
    return QDir(m_root).filePath(QStringLiteral("BDLOCAL/BD.mdb"));
}

DatabaseInstaller::Result DatabaseInstaller::install() {
    const QString file = databaseFile();
    if (QFileInfo::exists(file)) {
        m_report =
            QStringLiteral("O banco de dados já existe e não será substituído: %1").arg(file);
        placeSound();
        return Result::AlreadyExists;
    }
    if (!makeFolders())
        return Result::Failed;
    const Result result = createDatabase(file);
    if (result == Result::Installed)
        placeSound();
    return result;
}

DatabaseInstaller::Result DatabaseInstaller::createDatabase(const QString& file) {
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

// The program plays MSN.mp3 from the data root when a customer asks for an attendant. A
// missing sound only costs the chime (the desktop beeps instead), so it never fails the step.
void DatabaseInstaller::placeSound() {
    const QString target = QDir(m_root).filePath(QStringLiteral("MSN.mp3"));
    if (QFileInfo::exists(target))
        return;
    if (!m_settings.soundFile.isEmpty() && QFile::copy(m_settings.soundFile, target))
        m_report += QStringLiteral("\nSom de notificação instalado: %1").arg(target);
    else
        m_report += QStringLiteral("\nSom de notificação não instalado (%1 não pôde ser copiado "
                                   "para %2).")
                        .arg(m_settings.soundFile, target);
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
    TableCreation(*db, m_settings.defaultNoticeNumber).all();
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
    db->close();
}

} // namespace tulipax
