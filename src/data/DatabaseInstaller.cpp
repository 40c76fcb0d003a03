#include "data/DatabaseInstaller.h"

#include "data/Database.h"
#include "data/TableCatalogue.h"
#include "data/TableCreation.h"
#include "platform/AppEndpoints.h"
#include "platform/ProcessSafety.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tulipax {
namespace {

const char* const folders[] = {"BDLOCAL", "VOdezirAnexos", "LogVodezir"};

// Stage one compares a start word exactly, case included, and phones capitalise the first
// letter: each greeting comes as typed and as the keyboard writes it.
const char* const startWords[] = {"oi",        "Oi",        "olá",     "Olá",       "ola",
                                  "Ola",       "bom dia",   "Bom dia", "boa tarde", "Boa tarde",
                                  "boa noite", "Boa noite", "menu",    "Menu"};

// The main menu's options. Pressing a button (or typing its number when menus go as numbered
// text) sends its label back, and the reply whose identifier equals that label, regardless
// of case, answers it: so each option's identifier is its label. The greeting names them as
// words too, because a greeting answered by a start word goes out without buttons.
struct MenuOption {
    const char* buttonId; // the editor's rule: id1 to id9 and the menu's identifier, "0"
    SeededReply reply;
};

const SeededReply mainMenu{
    QStringLiteral("0"),
    QStringLiteral("Olá! Seja bem-vindo(a) ao nosso atendimento. 😊\n"
                   "Como podemos ajudar? Escolha uma opção ou responda HORÁRIO, PEDIDOS ou "
                   "ATENDENTE.\n"
                   "Para não receber mais mensagens, responda SAIR.")};

const MenuOption menuOptions[] = {
    {"id10",
     {QStringLiteral("Horário"), QStringLiteral("Nosso horário de funcionamento:\n"
                                                "Segunda a sexta, das 8h às 18h.\n"
                                                "Sábado, das 8h às 12h.\n"
                                                "Domingos e feriados, fechado.")}},
    {"id20",
     {QStringLiteral("Pedidos"),
      QStringLiteral("Para fazer seu pedido, mande aqui o que você precisa e a quantidade: a "
                     "gente confirma o valor e o prazo de entrega. Se preferir, venha até a "
                     "nossa loja.\n"
                     "Para falar com uma pessoa, responda ATENDENTE.")}},
    {"id30",
     {QStringLiteral("Atendente"),
      QStringLiteral("Certo! Já chamamos alguém da nossa equipe. Um atendente vai falar com "
                     "você em instantes."),
      true}},
};

// A stored button as the editor writes one: "{id: " + quoted id + ", text:  " + quoted
// label + "}". The seeded labels hold no quotation mark.
QString buttonLiteral(const MenuOption& option) {
    return QStringLiteral("{id: \"") + QLatin1String(option.buttonId) +
           QStringLiteral("\", text:  \"") + option.reply.identificacao + QStringLiteral("\"}");
}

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
    // Owner-only from its first byte: it holds the customers' numbers and conversations.
    QFile created(file);
    if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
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
    if (!m_settings.soundFile.isEmpty() && QFile::copy(m_settings.soundFile, target) &&
        ProcessSafety::makeOwnerOnlyFile(target))
        m_report += QStringLiteral("\nSom de notificação instalado: %1").arg(target);
    else
        m_report += QStringLiteral("\nSom de notificação não instalado (%1 não pôde ser copiado "
                                   "para %2).")
                        .arg(m_settings.soundFile, target);
}

// The data root and its folders are the user's alone, whatever the umask: nobody else on
// the computer lists or reads the conversations, logs or received attachments.
bool DatabaseInstaller::makeFolders() {
    QStringList paths{m_root};
    for (const char* folder : folders)
        paths << QDir(m_root).filePath(QLatin1String(folder));
    for (const QString& path : paths) {
        if (!ProcessSafety::makeOwnerOnlyFolder(path)) {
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
    fill(*db);
    db->close();
}

void DatabaseInstaller::fill(Database& db) {
    for (const TableDefinition& table : TableCatalogue::installedTables())
        db.execute(table.createStatement());
    TableCreation(db, m_settings.defaultNoticeNumber).all();
    db.execute(QStringLiteral("insert into tab_chatbotAtivo (Ligado) values (false)"));
    db.execute(QStringLiteral("insert into tab_botoesAtivo (Ligado) values (false)"));
    for (const char* word : startWords) {
        db.execute(QStringLiteral("insert into tab_chatbotmsg (MsgsInicio) values (:SMsg)"),
                   {{QStringLiteral("SMsg"), QString::fromUtf8(word)}});
    }
    seedReplies(db);
}

// The main menu, its options and the buttons that lead to them, then the reserved replies:
// the editor lists them in that order, the menu first.
void DatabaseInstaller::seedReplies(Database& db) {
    TableCreation create{db, m_settings.defaultNoticeNumber};
    create.reply(mainMenu);
    for (const MenuOption& option : menuOptions) {
        create.reply(option.reply);
        db.execute(QStringLiteral("insert into tab_auxbotoes (identificabotao, Rotulo) values "
                                  "(:SIde, :SRotulo) "),
                   {{QStringLiteral("SIde"), mainMenu.identificacao},
                    {QStringLiteral("SRotulo"), buttonLiteral(option)}});
    }
    for (const SeededReply& reply : TableCreation::reservedReplies())
        create.reply(reply);
}

} // namespace tulipax
