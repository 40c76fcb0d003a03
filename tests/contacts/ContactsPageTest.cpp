/*
 * Tests ContactsPage, whose buttons send listing requests to an engine and whose On… handlers take
 * the engine's parsed answers to fill two grids and three lists that can be exported to workbooks.
 * The tests drive the page as the window would. A click records an action on FakeEngine, then the
 * test calls the handler with an answer built by parseResponse and checks the grids, captions, the
 * dialogs ScriptedDialogs kept and the files the fake desktop was asked to open. A listing button
 * reads "Aguarde..." and stays disabled until its answer arrives or the virtual clock passes the
 * timeout. Group actions go through Auth first and stop when the engine is not connected. The last
 * test uses AppFixture to check that the main window passes the engine's signals on to the page.
 */
#include "contacts/widgets/ContactsPage.h"

#include "app/AppFixture.h"
#include "app/FakeEngine.h"
#include "contacts/ContactsEngine.h"
#include "engine/protocol/ResponseModel.h"
#include "platform/testing/TestPlatform.h"
#include "spreadsheet/SpreadsheetExporter.h"
#include "support/WorkbookCells.h"
#include "widgets/UserActionGuard.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace tulipax::testing {
namespace {

using Kind = ScriptedDialogs::Kind;

// Compared with the first argument of the engine's first error signal when the engine has not been
// marked connected.
const QString kNotConnected = QStringLiteral("Não Conectado ao Servidor de serviço");
const QString kGroupLines = QStringLiteral(
    R"({"result":["120363000000000001@g.us Clientes VIP","120363000000000002@g.us Fornecedores"]})");
const QString kMembers =
    QStringLiteral(R"({"result":"[\"5511988881111@c.us\",\"5521977772222@c.us\"]"})");
const QString kAdmins = QStringLiteral(R"({"result":["5511988881111@c.us"]})");

// The unique_ptr owns the answer. Callers pass .get() inside one statement, so the temporary lives
// until the handler returns and no longer.
template <class T> std::unique_ptr<T> answer(const QString& json) {
    return parseResponse<T>(json, nullptr);
}

// `count` personal chats (12-digit numbers) with a group chat in the middle.
std::unique_ptr<TChatList> chats(int count) {
    // Tracing chats(4): the ids are "5511" followed by 10000000 to 10000003, twelve digits each,
    // so all pass the digit limit. The group is inserted before index 2. Index 0 gives
    // "551110000000" with "Nome 0", the rowOne expected below.
    QStringList items;
    for (int index = 0; index < count; ++index) {
        // Placing the group mid-list checks that dropping it does not shift the count. chats(250)
        // has 251 entries, gives 250 rows and a message that counts 250.
        if (index == count / 2)
            items << QStringLiteral(R"({"id":"120363000000000001@g.us","contact":{"name":"G"}})");
        items << QStringLiteral(R"({"id":"5511%1@c.us","contact":{"name":"Nome %2"}})")
                     .arg(10000000 + index)
                     .arg(index);
    }
    return answer<TChatList>(QStringLiteral(R"({"result":[%1]})").arg(items.join(u',')));
}

// Cells never set have no item, and reading them as empty strings lets tests compare empty cells
// directly.
QString cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString{};
}

QStringList captions(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// The page on its own over the recording engine, the window's real action boundary,
// scripted dialogs and a temporary folder for the workbooks.
class ContactsPageTest : public ::testing::Test {
protected:
    ContactsPageTest() { platform.clock.setNow(QDateTime{QDate{2024, 5, 6}, QTime{9, 30}}); }

    // With withEngine false the page gets a null engine, which the last button test relies on.
    // Each call replaces any page built before.
    ContactsPage& open(bool withEngine = true) {
        page = std::make_unique<ContactsPage>(withEngine ? &engine : nullptr, platform.services(),
                                              guard.runner(), dir.path());
        return *page;
    }

    // Lists the groups and clicks the first one, answered with its members and admins.
    void chooseFirstGroup(const QString& members = kMembers) {
        page->listGroupsButton()->click();
        page->OnGetAllGroupList(answer<TRetornoAllGroups>(kGroupLines).get());
        emit page->groupsList()->itemClicked(page->groupsList()->item(0));
        page->OnGetAllGroupContacts(answer<TClassAllGroupContacts>(members).get());
        page->OnGetAllGroupAdmins(answer<TRetornoAllGroupAdmins>(kAdmins).get());
    }

    QString lastFile() const {
        return platform.desktop.opened.isEmpty() ? QString{}
                                                 : platform.desktop.opened.last().toLocalFile();
    }

    // page is declared last so it is destroyed first, before the engine, guard, platform and
    // folder it was built over.
    QTemporaryDir dir;
    TestPlatform platform;
    FakeEngine engine;
    // The guard is built over platform.dialogs, so platform must be declared before it.
    UserActionGuard guard{platform.dialogs};
    std::unique_ptr<ContactsPage> page;
};

TEST_F(ContactsPageTest, ListingsWaitForTheAnswerAndFillTheirGrid) {
    // Member-function pointers let one loop drive both the chats listing and the contacts listing
    // through the same checks.
    struct Case {
        const char* name;
        QPushButton* (ContactsPage::*list)() const;
        QPushButton* (ContactsPage::*exportButton)() const;
        QTableWidget* (ContactsPage::*grid)() const;
        const char* request;
        const char* caption;
        std::function<void(ContactsPage&)> answer;
        const char* message;
        QStringList rowOne;
        int lastRow;
    };
    // In the contacts case the name of a single space is dropped, leaving 3 rows. The 13-digit
    // "Dezoito" comes first because the answer's order is kept.
    const Case cases[] = {
        {"conversas",
         &ContactsPage::listChatsButton,
         &ContactsPage::exportChatsButton,
         &ContactsPage::conversationsGrid,
         "GetAllChats",
         "Listar Conversas",
         [](ContactsPage& p) { p.OnGetChatList(chats(250).get()); },
         "Foram exportados 250 números que estavam em conversas no seu WhatsApp",
         {"551110000000", "Nome 0"},
         250},
        {"contatos",
         &ContactsPage::listContactsButton,
         &ContactsPage::exportContactsButton,
         &ContactsPage::contactsGrid,
         "GetAllContacts",
         "Listar Contatos",
         [](ContactsPage& p) {
             p.OnGetAllContactList(answer<TRetornoAllContacts>(QStringLiteral(R"({"result":[
                 {"id":"5511988881111@c.us","name":"Dezoito"},
                 {"id":"551188881111@c.us","name":"Ana"},
                 {"id":"552177772222@c.us","name":" ","pushname":"Bruno"},
                 {"id":"553166663333@c.us","name":"Carla"}]})"))
                                       .get());
         },
         "Foram exportados 3 contatos que estavam salvos no celular conectado",
         {"5511988881111", "Dezoito"},
         3},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTableWidget* grid = (page.get()->*c.grid)();
        QPushButton* list = (page.get()->*c.list)();
        // A leftover cell at row 7 shows that the click itself clears the grid, before any answer
        // arrives.
        grid->setItem(7, 0, new QTableWidgetItem{QStringLiteral("antigo")});
        // Clearing the recorded calls and dialogs makes the checks below see only this case's
        // request and messages.
        engine.calls.clear();
        platform.dialogs.clear();

        list->click();
        EXPECT_EQ(engine.actions(), QStringList{QString::fromLatin1(c.request)});
        EXPECT_EQ(list->text(), QStringLiteral("Aguarde..."));
        EXPECT_FALSE(list->isEnabled());
        EXPECT_EQ(cell(grid, 7, 0), QString{});

        // After the answer, row 0 holds the headers and data starts at row 1, so the last filled
        // row equals the count and the row after it is empty. The button gets its caption back,
        // and export is enabled.
        c.answer(*page);
        EXPECT_EQ(platform.dialogs.texts(Kind::Information),
                  QStringList{QString::fromUtf8(c.message)});
        // The grid keeps a fixed number of rows whatever the count, so the end of the data is
        // found by cell text, not by rowCount.
        EXPECT_EQ(grid->rowCount(), ContactsPage::kGridRows);
        EXPECT_EQ((QStringList{cell(grid, 0, 0), cell(grid, 0, 1)}),
                  (QStringList{"Telefones", "Nomes"}));
        EXPECT_EQ((QStringList{cell(grid, 1, 0), cell(grid, 1, 1)}), c.rowOne);
        EXPECT_FALSE(cell(grid, c.lastRow, 0).isEmpty());
        EXPECT_EQ(cell(grid, c.lastRow + 1, 0), QString{});
        EXPECT_EQ(list->text(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(list->isEnabled());
        EXPECT_TRUE((page.get()->*c.exportButton)()->isEnabled());
    }
}

// A listing the engine never answers gives its button back after a minute, saying so; an
// answer arriving in time stops the wait, and one arriving late still fills the grid.
TEST_F(ContactsPageTest, AListingLeftUnansweredGivesItsButtonBackAfterAMinute) {
    const QString kNoAnswer = QStringLiteral(
        "O celular não respondeu à listagem. Verifique a conexão e tente novamente.");
    struct Case {
        const char* name;
        QPushButton* (ContactsPage::*list)() const;
        QTableWidget* (ContactsPage::*grid)() const;
        const char* caption;
        std::function<void(ContactsPage&)> answer;
    };
    const Case cases[] = {
        {"conversas", &ContactsPage::listChatsButton, &ContactsPage::conversationsGrid,
         "Listar Conversas", [](ContactsPage& p) { p.OnGetChatList(chats(1).get()); }},
        {"contatos", &ContactsPage::listContactsButton, &ContactsPage::contactsGrid,
         "Listar Contatos",
         [](ContactsPage& p) {
             p.OnGetAllContactList(
                 answer<TRetornoAllContacts>(
                     QStringLiteral(R"({"result":[{"id":"1@c.us","name":"Ana"}]})"))
                     .get());
         }},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPushButton* list = (page.get()->*c.list)();
        const QString caption = QString::fromUtf8(c.caption);
        platform.dialogs.clear();

        list->click();
        // One millisecond short of the timeout, the button is still waiting and no dialog has been
        // shown.
        platform.clock.advance(ContactsPage::kListingTimeoutMsec - 1);
        EXPECT_EQ(list->text(), QStringLiteral("Aguarde..."));
        EXPECT_FALSE(list->isEnabled());
        EXPECT_TRUE(platform.dialogs.shown().isEmpty());
        // The final millisecond gives the button back and shows the warning. The answer that
        // follows still fills the grid, which is why row 0 holds the header.
        platform.clock.advance(1);
        EXPECT_EQ(list->text(), caption);
        EXPECT_TRUE(list->isEnabled());
        EXPECT_EQ(platform.dialogs.texts(Kind::Warning), QStringList{kNoAnswer});
        c.answer(*page);
        EXPECT_EQ(cell((page.get()->*c.grid)(), 0, 0), QStringLiteral("Telefones"));

        // In the second round the answer arrives at half the timeout and stops the wait, so
        // advancing a full timeout afterwards brings no warning.
        platform.dialogs.clear();
        list->click();
        platform.clock.advance(ContactsPage::kListingTimeoutMsec / 2);
        c.answer(*page);
        platform.clock.advance(ContactsPage::kListingTimeoutMsec);
        EXPECT_EQ(platform.dialogs.texts(Kind::Warning), QStringList{});
        EXPECT_EQ(list->text(), caption);
        EXPECT_TRUE(list->isEnabled());
    }
}

TEST_F(ContactsPageTest, AGridHoldsAtMost9999Entries) {
    open();
    // 10005 personal chats plus the group are offered. Only 9999 rows are kept and counted, and
    // row 9999 is filled because the header takes row 0.
    page->OnGetChatList(chats(10005).get());
    EXPECT_EQ(
        platform.dialogs.texts(Kind::Information),
        QStringList{"Foram exportados 9999 números que estavam em conversas no seu WhatsApp"});
    EXPECT_FALSE(cell(page->conversationsGrid(), 9999, 0).isEmpty());
}

TEST_F(ContactsPageTest, GridExportWritesTheGridThenEmptiesIt) {
    open();
    // Export stays disabled until a listing has filled the grid.
    EXPECT_FALSE(page->exportChatsButton()->isEnabled());
    page->OnGetChatList(chats(2).get());
    // With no application to open it, the file is still written, with the second chat in row 2.
    // The user gets the unopened-file message instead of an error, and the grid and its export
    // button stay as they were so the export can be repeated.
    platform.desktop.openSucceeds = false;
    platform.dialogs.clear();
    page->exportChatsButton()->click();
    // Nothing opened it: the export is done, the user is told where the file is, and the
    // grid stays in sight.
    EXPECT_TRUE(platform.dialogs.texts(Kind::Error).isEmpty());
    EXPECT_EQ(platform.dialogs.texts(Kind::Information),
              QStringList{SpreadsheetExporter::unopenedMessage(lastFile())});
    EXPECT_EQ(readCells(lastFile())[2], (QStringList{"551110000001", "Nome 1"}));
    EXPECT_EQ(cell(page->conversationsGrid(), 2, 0), QStringLiteral("551110000001"));
    EXPECT_TRUE(page->exportChatsButton()->isEnabled());

    // When the open succeeds, this second file holds the header and both chats, with A2 kept as
    // text. The grid is then emptied down to its header and export is disabled again.
    platform.desktop.openSucceeds = true;
    page->exportChatsButton()->click();
    ASSERT_EQ(platform.desktop.opened.size(), 2);
    EXPECT_EQ(readCells(lastFile()),
              (QList<QStringList>{
                  {"Telefones", "Nomes"}, {"551110000000", "Nome 0"}, {"551110000001", "Nome 1"}}));
    EXPECT_EQ(numberFormatOf(lastFile(), QStringLiteral("A2")), QStringLiteral("@"));
    EXPECT_EQ(cell(page->conversationsGrid(), 0, 0), QStringLiteral("Telefones"));
    EXPECT_EQ(cell(page->conversationsGrid(), 1, 0), QString{});
    EXPECT_FALSE(page->exportChatsButton()->isEnabled());
}

TEST_F(ContactsPageTest, AGroupsMembersAndAdministratorsAreListedAndExported) {
    // Marking the engine connected lets Auth pass, so each group action records "Auth 1" and then
    // its own request.
    engine.connected = true;
    open();
    // Before a group is chosen, the label shows its placeholder and members cannot be saved.
    EXPECT_EQ(page->selectedGroup()->text(), QStringLiteral("Grupo Selecionado"));
    EXPECT_FALSE(page->saveMembersButton()->isEnabled());
    chooseFirstGroup();
    EXPECT_EQ(engine.actions(), (QStringList{"Auth 1", "GetAllGroups", "Auth 1",
                                             "listGroupContacts 120363000000000001@g.us"}));
    EXPECT_EQ(captions(page->groupsList()), (QStringList{"120363000000000001@g.us Clientes VIP",
                                                         "120363000000000002@g.us Fornecedores"}));
    // The label takes the id that groupIdOf reads from the clicked line.
    EXPECT_EQ(page->selectedGroup()->text(), QStringLiteral("120363000000000001@g.us"));
    EXPECT_EQ(captions(page->membersList()),
              (QStringList{"5511988881111@c.us", "5521977772222@c.us"}));
    // Each count label shows the size of the list next to it: two members and one admin.
    EXPECT_EQ(page->membersCount()->text(), QStringLiteral("2"));
    EXPECT_EQ(captions(page->adminsList()), QStringList{"5511988881111@c.us"});
    EXPECT_EQ(page->adminsCount()->text(), QStringLiteral("1"));

    // Saving members exports under the title "Telefones" with the numbers only. The button gets
    // its caption back, and no dialog appears because the desktop opened the file.
    page->saveMembersButton()->click();
    EXPECT_EQ(page->exportTitle(), QStringLiteral("Telefones"));
    EXPECT_EQ(
        readCells(lastFile()),
        (QList<QStringList>{{"Telefones", ""}, {"5511988881111", ""}, {"5521977772222", ""}}));
    EXPECT_EQ(page->saveMembersButton()->text(), QStringLiteral("Salvar para Excel"));
    EXPECT_TRUE(page->saveMembersButton()->isEnabled());

    // Exporting groups writes each line's code and name under "Grupos".
    page->exportGroupsButton()->click();
    EXPECT_EQ(page->exportTitle(), QStringLiteral("Grupos"));
    EXPECT_EQ(readCells(lastFile()), (QList<QStringList>{{"Grupos", "Nome do grupo"},
                                                         {"120363000000000001", "Clientes VIP"},
                                                         {"120363000000000002", "Fornecedores"}}));
    EXPECT_EQ(page->exportGroupsButton()->text(), QStringLiteral("Exportar"));
    EXPECT_TRUE(platform.dialogs.shown().isEmpty());
}

TEST_F(ContactsPageTest, ExportsRefusedWithTheirMessages) {
    engine.connected = true;
    open();
    // Exporting groups before any listing is refused with the first message, and no file is
    // written.
    page->exportGroupsButton()->click();
    EXPECT_EQ(page->exportTitle(), QStringLiteral("Grupos"));
    // With an empty member list the save button is still enabled once a group is chosen, and its
    // click is refused with the second message.
    chooseFirstGroup(QStringLiteral(R"({"result":"[]"})"));
    EXPECT_EQ(page->membersCount()->text(), QStringLiteral("0"));
    page->saveMembersButton()->click();
    // This export does write a file, but the desktop cannot open it, so the third dialog is
    // informational and names the path. Across the whole test the desktop was asked to open one
    // file, which shows the two refused exports wrote none.
    platform.desktop.openSucceeds = false;
    page->exportGroupsButton()->click();
    ASSERT_EQ(platform.dialogs.texts().size(), 3);
    EXPECT_EQ(platform.dialogs.texts().mid(0, 2),
              (QStringList{"É necessário ter grupos listados previamente",
                           "Não existem contatos selecionados para exportar"}));
    EXPECT_EQ(platform.dialogs.shown().last().kind, Kind::Information);
    EXPECT_EQ(platform.dialogs.texts().last(),
              QStringLiteral("Planilha gravada em %1. Nenhum aplicativo para abri-la foi "
                             "encontrado.")
                  .arg(lastFile()));
    EXPECT_EQ(platform.desktop.opened.size(), 1);
    EXPECT_EQ(page->exportGroupsButton()->text(), QStringLiteral("Exportar"));
    EXPECT_TRUE(page->exportGroupsButton()->isEnabled());
}

TEST_F(ContactsPageTest, GroupActionsStopAtTheEnginesConnectionCheck) {
    // The engine is left unconnected, so each of the three actions records only its Auth and emits
    // the error signal instead of showing a dialog. The clicked group still updates the label, but
    // the members stay unsaveable.
    open();
    QSignalSpy errors{&engine, &MainWindowEngine::OnErroAndWarning};
    page->listGroupsButton()->click();
    page->exportGroupsButton()->click();
    page->groupsList()->addItem(QStringLiteral("120363000000000001@g.us Clientes VIP"));
    emit page->groupsList()->itemClicked(page->groupsList()->item(0));
    EXPECT_EQ(engine.actions(), (QStringList{"Auth 1", "Auth 1", "Auth 1"}));
    EXPECT_EQ(errors.count(), 3);
    EXPECT_EQ(errors.first().first().toString(), kNotConnected);
    EXPECT_EQ(page->selectedGroup()->text(), QStringLiteral("120363000000000001@g.us"));
    EXPECT_FALSE(page->saveMembersButton()->isEnabled());
    EXPECT_TRUE(platform.dialogs.shown().isEmpty());
}

// A line without "@" still sends a request, with the bare "g.us" that groupIdOf gives.
TEST_F(ContactsPageTest, AGroupLineWithoutAtAsksForGUs) {
    engine.connected = true;
    open();
    page->groupsList()->addItem(QStringLiteral("Grupo sem código"));
    emit page->groupsList()->itemClicked(page->groupsList()->item(0));
    EXPECT_EQ(page->selectedGroup()->text(), QStringLiteral("g.us"));
    EXPECT_EQ(engine.actions(), (QStringList{"Auth 1", "listGroupContacts g.us"}));
}

// With no engine, each listing click shows the same information message and the button is never
// left waiting.
TEST_F(ContactsPageTest, WithoutAnEngineTheButtonsExplainAndStayUsable) {
    open(false);
    page->listChatsButton()->click();
    page->listGroupsButton()->click();
    EXPECT_EQ(platform.dialogs.texts(Kind::Information),
              (QStringList{"Você deve conectar previamente ao WhatsApp Web",
                           "Você deve conectar previamente ao WhatsApp Web"}));
    EXPECT_EQ(page->listChatsButton()->text(), QStringLiteral("Listar Conversas"));
    EXPECT_TRUE(page->listChatsButton()->isEnabled());
}

// An engine that refuses every request outright, as one in the middle of closing down does.
class RefusingEngine final : public ContactsEngine {
public:
    // Auth succeeds, so each request reaches a method that throws.
    bool Auth(bool) override { return true; }
    void GetAllChats() override { refuse(); }
    void GetAllContacts() override { refuse(); }
    void GetAllGroups() override { refuse(); }
    void listGroupContacts(const QString&) override { refuse(); }

private:
    // The exception's text is what the page is expected to show after its own message.
    [[noreturn]] static void refuse() { throw std::runtime_error{"motor encerrando"}; }
};

// The page catches the exception, shows one error dialog that starts with its message followed by
// the exception text, and gives the button its caption back.
TEST_F(ContactsPageTest, ARefusedListingGivesItsButtonBack) {
    RefusingEngine refusing;
    // frame is declared after refusing, so it is destroyed before the engine it points to.
    ContactsPage frame{&refusing, platform.services(), guard.runner(), dir.path()};
    frame.listContactsButton()->click();
    ASSERT_EQ(platform.dialogs.texts(Kind::Error).size(), 1);
    EXPECT_TRUE(platform.dialogs.texts(Kind::Error)[0].startsWith(
        QStringLiteral("Não foi possível listar os contatos.\n\nmotor encerrando")));
    EXPECT_EQ(frame.listContactsButton()->text(), QStringLiteral("Listar Contatos"));
    EXPECT_TRUE(frame.listContactsButton()->isEnabled());
}

// The main window hands every listing answer of the engine to the page.
class ContactsRoutingTest : public AppFixture {};

TEST_F(ContactsRoutingTest, TheWindowPassesTheEnginesAnswersToThePage) {
    // The engine is marked connected and the page chosen through the window's own button, so the
    // signals below reach the page that is in sight.
    open();
    engine.connected = true;
    platform.clock.advance(3000);
    click(QStringLiteral("Contatos"));
    ContactsPage* contacts = window->contactsPage();
    ASSERT_EQ(window->currentPage(), contacts);

    // Each of the engine's five answer signals is emitted once, and the checks confirm that each
    // one landed in the right grid, list or count.
    emit engine.OnGetChatList(chats(1).get());
    emit engine.OnGetAllContactList(
        answer<TRetornoAllContacts>(QStringLiteral(R"({"result":[{"id":"1@c.us","name":"Ana"}]})"))
            .get());
    emit engine.OnGetAllGroupList(answer<TRetornoAllGroups>(kGroupLines).get());
    emit engine.OnGetAllGroupContacts(answer<TClassAllGroupContacts>(kMembers).get());
    emit engine.OnGetAllGroupAdmins(answer<TRetornoAllGroupAdmins>(kAdmins).get());
    EXPECT_EQ(cell(contacts->conversationsGrid(), 1, 0), QStringLiteral("551110000000"));
    EXPECT_EQ(cell(contacts->contactsGrid(), 1, 1), QStringLiteral("Ana"));
    EXPECT_EQ(contacts->groupsList()->count(), 2);
    EXPECT_EQ(contacts->membersCount()->text(), QStringLiteral("2"));
    EXPECT_EQ(contacts->adminsCount()->text(), QStringLiteral("1"));
}

} // namespace
} // namespace tulipax::testing
