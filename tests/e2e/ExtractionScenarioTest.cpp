// The "Contatos" page against a connected account: every list it pulls out of the phone is
// shown, written to a workbook that the desktop is asked to open, and read back.
#include "ProgramFixture.h"

#include "support/WorkbookCells.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <string>
#include <vector>

namespace tulipax::e2e {
namespace {

// Text as gtest prints it readably.
using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

std::string utf8(const QString& text) {
    return text.toStdString();
}

// Saved contacts and conversations of the phone. A person's id with a name is listed, a
// landline's or a mobile's alike; a contact saved without a name is left out. The groups are
// the default account's.
const char* const kPhoneBook = R"({
  "contacts": [
    {"id": "551133334444@c.us", "name": "Padaria Central", "pushname": "Padaria",
     "isMyContact": true},
    {"id": "5511988881111@c.us", "name": "Ana Souza", "pushname": "Ana", "isMyContact": true},
    {"id": "552122223333@c.us", "name": "Oficina do Beto", "pushname": "Beto",
     "isMyContact": true},
    {"id": "551144445555@c.us", "name": "", "pushname": "Diego", "isMyContact": false}
  ],
  "chats": [
    {"id": "5511988881111@c.us", "messages": [
      {"fromMe": false, "body": "Bom dia! Vocês abrem no sábado?", "t": 1718000100}]},
    {"id": "551133334444@c.us", "messages": [
      {"fromMe": false, "body": "Chegou a farinha?", "t": 1718000300}]}
  ]
})";

// Newest conversation first; the group chats (18-digit codes) are not numbers to list.
const Rows kConversations{
    {"Telefones", "Nomes"}, {"551133334444", "Padaria Central"}, {"5511988881111", "Ana Souza"}};
const Rows kContacts{{"Telefones", "Nomes"},
                     {"551133334444", "Padaria Central"},
                     {"5511988881111", "Ana Souza"},
                     {"552122223333", "Oficina do Beto"}};
// The groups the account takes part in (not the one it only knows of), code and name apart.
const Rows kGroups{{"Grupos", "Nome do grupo"},
                   {"120363000000000001", "Clientes VIP"},
                   {"120363000000000002", "Fornecedores"}};
const QString kVipGroup = QStringLiteral("120363000000000001@g.us Clientes VIP");
const Row kGroupLines{utf8(kVipGroup), "120363000000000002@g.us Fornecedores"};
const Row kVipMembers{"5511999990000@c.us", "5511988881111@c.us", "5521977772222@c.us"};
const Row kVipAdmins{"5511999990000@c.us", "5511988881111@c.us"};
const Rows kVipSheet{
    {"Telefones", ""}, {"5511999990000", ""}, {"5511988881111", ""}, {"5521977772222", ""}};

QJsonObject extractionAccount(QJsonObject account) {
    const QJsonObject phoneBook = QJsonDocument::fromJson(kPhoneBook).object();
    for (auto it = phoneBook.begin(); it != phoneBook.end(); ++it)
        account.insert(it.key(), it.value());
    return account;
}

// The desktop of the test: a stand-in for the default-application opener that only notes
// what it was asked to open, and a documents folder of its own for the workbooks.
class TestDesktop final {
public:
    TestDesktop() {
        QDir root{m_root.path()};
        root.mkpath(QStringLiteral("bin"));
        root.mkpath(QStringLiteral("config"));
        QFile opener{root.filePath(QStringLiteral("bin/xdg-open"))};
        opener.open(QIODevice::WriteOnly);
        opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + openedLog().toUtf8() + "'\n");
        opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
        QFile dirs{root.filePath(QStringLiteral("config/user-dirs.dirs"))};
        dirs.open(QIODevice::WriteOnly);
        dirs.write("XDG_DOCUMENTS_DIR=\"" + documents().toUtf8() + "\"\n");
    }

    void applyTo(ProgramDriver& program) const {
        const QDir root{m_root.path()};
        program.setEnvironment(QStringLiteral("PATH"), root.filePath(QStringLiteral("bin")) + u':' +
                                                           qEnvironmentVariable("PATH"));
        program.setEnvironment(QStringLiteral("XDG_CONFIG_HOME"),
                               root.filePath(QStringLiteral("config")));
    }

    QString documents() const { return QDir{m_root.path()}.filePath(QStringLiteral("Documentos")); }

    QStringList opened() const {
        QFile log{openedLog()};
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // The workbook the opener was asked for the `count`-th time, once it was asked.
    QString awaitOpened(qsizetype count) const {
        waitFor([&] { return opened().size() >= count; }, 30000);
        return opened().value(count - 1);
    }

private:
    QString openedLog() const { return QDir{m_root.path()}.filePath(QStringLiteral("opened.txt")); }

    QTemporaryDir m_root;
};

// Columns A and B of every row of a workbook, read back with our own reader.
Rows workbookRows(const QString& path) {
    Rows rows;
    for (const QStringList& cells : tulipax::testing::readCells(path))
        rows.push_back({utf8(cells.at(0)), utf8(cells.at(1))});
    return rows;
}

// The first `count` rows of a grid or list as the page shows them.
Rows shownRows(ProgramDriver& program, const QString& view, int count, int columns) {
    Rows rows;
    for (int row = 0; row < count; ++row) {
        Row cells;
        for (int column = 0; column < columns; ++column)
            cells.push_back(
                utf8(program.command(QStringLiteral("cell %1 %2 %3").arg(view).arg(row).arg(column))
                         .mid(3)));
        rows.push_back(cells);
    }
    return rows;
}

Row shownList(ProgramDriver& program, const QString& list) {
    const int count = program.rows(list);
    Row items;
    for (const Row& row : shownRows(program, list, count, 1))
        items.push_back(row.front());
    return items;
}

TEST_F(ProgramEndToEnd, ExtractionListsExportsAndOpensEveryWorkbook) {
    sim.setAccount(extractionAccount(sim.account()));
    const TestDesktop desktop;
    desktop.applyTo(*program);
    start();
    logIn();
    visit({QStringLiteral("Contatos")});

    // Each grid: listed, shown, exported, opened, read back the same, and emptied.
    struct GridCase {
        QString list;
        QString grid;
        QString exportButton;
        QString doneBox;
        Rows rows;
        QString shot;
    };
    const GridCase grids[] = {
        {QStringLiteral("Listar Conversas"), QStringLiteral("gradeConversas"),
         QStringLiteral("exportarConversas"),
         QStringLiteral("Foram exportados 2 números que estavam em conversas no seu WhatsApp"),
         kConversations, QStringLiteral("lista-conversas")},
        {QStringLiteral("Listar Contatos"), QStringLiteral("gradeContatos"),
         QStringLiteral("exportarContatos"),
         QStringLiteral("Foram exportados 3 contatos que estavam salvos no celular conectado"),
         kContacts, QStringLiteral("lista-contatos")},
    };
    qsizetype exports = 0;
    for (const GridCase& grid : grids) {
        SCOPED_TRACE(grid.list.toStdString());
        ASSERT_TRUE(program->act(QStringLiteral("click ") + grid.list));
        EXPECT_EQ(utf8(program->nextBox()), utf8(grid.doneBox));
        Rows shown = grid.rows;
        shown.push_back({"", ""}); // and nothing after them
        EXPECT_EQ(shownRows(*program, grid.grid, static_cast<int>(shown.size()), 2), shown);
        program->grab(grid.shot);

        ASSERT_TRUE(program->act(QStringLiteral("click ") + grid.exportButton));
        const QString workbook = desktop.awaitOpened(++exports);
        ASSERT_FALSE(workbook.isEmpty()) << "the desktop was not asked to open a workbook";
        EXPECT_EQ(utf8(QFileInfo{workbook}.absolutePath()), utf8(desktop.documents()));
        EXPECT_EQ(workbookRows(workbook), grid.rows);
        EXPECT_EQ(shownRows(*program, grid.grid, 2, 2), (Rows{grid.rows.front(), {"", ""}}));
    }

    ASSERT_TRUE(program->act(QStringLiteral("choose pageTabs Grupos")));
    ASSERT_TRUE(program->act(QStringLiteral("click Exportar")));
    EXPECT_EQ(utf8(program->nextBox()), "É necessário ter grupos listados previamente");
    ASSERT_TRUE(program->act(QStringLiteral("click Listar Grupos")));
    ASSERT_TRUE(waitFor([&] { return shownList(*program, QStringLiteral("grupos")).size() == 2; }))
        << shownList(*program, QStringLiteral("grupos")).size();
    EXPECT_EQ(shownList(*program, QStringLiteral("grupos")), kGroupLines);
    program->grab(QStringLiteral("lista-grupos"));

    ASSERT_TRUE(program->act(QStringLiteral("choose grupos ") + kVipGroup));
    ASSERT_TRUE(waitFor([&] {
        return program->text(QStringLiteral("totalParticipantes")) == u"3" &&
               program->text(QStringLiteral("totalAdministradores")) == u"2";
    })) << program->text(QStringLiteral("totalParticipantes")).toStdString();
    EXPECT_EQ(utf8(program->text(QStringLiteral("grupoSelecionado"))), "120363000000000001@g.us");
    EXPECT_EQ(shownList(*program, QStringLiteral("participantes")), kVipMembers);
    EXPECT_EQ(shownList(*program, QStringLiteral("administradores")), kVipAdmins);
    program->grab(QStringLiteral("grupo-participantes"));

    // Members, then the groups: a list export names no box when the workbook opened.
    struct ListCase {
        QString button;
        Rows rows;
    };
    for (const ListCase& list : {ListCase{QStringLiteral("Salvar para Excel"), kVipSheet},
                                 ListCase{QStringLiteral("Exportar"), kGroups}}) {
        SCOPED_TRACE(list.button.toStdString());
        ASSERT_TRUE(program->act(QStringLiteral("click ") + list.button));
        const QString workbook = desktop.awaitOpened(++exports);
        ASSERT_FALSE(workbook.isEmpty()) << "the desktop was not asked to open a workbook";
        EXPECT_EQ(utf8(QFileInfo{workbook}.absolutePath()), utf8(desktop.documents()));
        EXPECT_EQ(workbookRows(workbook), list.rows);
        EXPECT_EQ(utf8(program->dialog()), "");
        EXPECT_EQ(utf8(program->text(list.button)), utf8(list.button));
    }
    EXPECT_EQ(desktop.opened().size(), exports);
    closeProgram();
}

} // namespace
} // namespace tulipax::e2e
