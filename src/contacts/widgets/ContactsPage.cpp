/*
 * Builds the contacts page's two tabs and drives its requests, answers and exports. A click runs
 * its action through the ActionRunner. A listing request empties its grid, asks the engine, marks
 * its button waiting and starts a one-shot timer. The later answer handler then fills the grid,
 * stops the timer and frees the button, or the timer frees it with a warning. Listing bundles each
 * grid's widgets, texts, engine call and timer, and is rebuilt from the members on each use, so
 * the chats and contacts paths share one code. Group requests pass the engine's connection check
 * first, and each group answer refills its own list.
 */
#include "contacts/widgets/ContactsPage.h"

#include "contacts/ContactsEngine.h"
#include "contacts/ContactsExport.h"
#include "engine/protocol/ResponseModel.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "widgets/SpreadsheetTableWidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tulipax {

namespace {

const QString kWait = QStringLiteral("Aguarde...");
const QString kGroupNotChosen = QStringLiteral("Grupo Selecionado");
constexpr int kGridColumnWidth = 120;

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel{text, parent};
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Columns are at least 120 pixels wide and the number column always shows a whole number;
// the names take the rest of the width.
QTableWidget* newGrid(QWidget* parent) {
    // All kGridRows rows exist from the start, so answers fill row index + 1 without growing the
    // grid; row 0 holds the titles.
    auto* grid = new QTableWidget{ContactsPage::kGridRows, 2, parent};
    grid->horizontalHeader()->setVisible(false);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setDefaultSectionSize(kGridColumnWidth);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Measured in the grid's own font, so the number column widens with larger fonts; the 16
    // pixels are margin.
    const int numberWidth =
        grid->fontMetrics().horizontalAdvance(QStringLiteral("000000000000000"));
    grid->setColumnWidth(0, std::max(kGridColumnWidth, numberWidth + 16));
    // Row height follows the font, so text does not clip at larger font sizes.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

QListWidget* newList(QWidget* parent) {
    auto* list = new QListWidget{parent};
    list->setViewMode(QListView::ListMode);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

QVBoxLayout* stack(QHBoxLayout* row, int stretch) {
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    row->addLayout(column, stretch);
    return column;
}

QHBoxLayout* headingRow(std::initializer_list<QLabel*> labels) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (QLabel* label : labels)
        row->addWidget(label);
    row->addStretch(1);
    return row;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    for (QPushButton* button : buttons)
        row->addWidget(button);
    row->addStretch(1);
    return row;
}

void setWaiting(QPushButton* button) {
    button->setEnabled(false);
    button->setText(kWait);
}

void restore(QPushButton* button, const QString& text) {
    button->setText(text);
    button->setEnabled(true);
}

// Empties rows 1 to the last; row 0 keeps its titles.
void emptyRows(QTableWidget* grid) {
    // Shrinking to one row deletes the items of every other row, and growing back gives kGridRows
    // rows again, empty below row 0.
    grid->setRowCount(1);
    grid->setRowCount(ContactsPage::kGridRows);
}

void setCell(QTableWidget* grid, int row, int column, const QString& text) {
    // The grid takes ownership of each new item.
    grid->setItem(row, column, new QTableWidgetItem{text});
}

QStringList captionsOf(const QListWidget& list) {
    QStringList captions;
    for (int row = 0; row < list.count(); ++row)
        captions.append(list.item(row)->text());
    return captions;
}

} // namespace

// One of the two listing grids of the first tab and everything that belongs to it.
struct ContactsPage::Listing {
    QTableWidget* grid;
    // The button that starts the listing; listCaption is the text it gets back after waiting.
    QPushButton* list;
    QPushButton* exportButton;
    QString listCaption;
    // Called on m_engine with ->*, so both listings go through the one requestListing.
    void (ContactsEngine::*request)();
    QString doneMessage; // %1: the number of rows written
    QString exportTitle;
    // Every copy of a Listing points at the same timer.
    Timer* timeout;
};

ContactsPage::ContactsPage(ContactsEngine* engine, const PlatformServices& platform,
                           ActionRunner run, QString exportFolder, QWidget* parent)
    : PageFrame{QStringLiteral("Contatos"), parent}
    , m_engine{engine}
    , m_platform{platform}
    , m_run{std::move(run)}
    , m_exportFolder{std::move(exportFolder)} {
    QTabWidget* tabs = addTabs({QStringLiteral("Contatos"), QStringLiteral("Grupos")});
    buildContactsTab(tabs->widget(0));
    buildGroupsTab(tabs->widget(1));
    // connectActions needs the buttons and lists built above, and watchListings creates the timers
    // that every Listing value reads.
    connectActions();
    watchListings();
}

// ---- layout ----------------------------------------------------------------------------

void ContactsPage::buildContactsTab(QWidget* tab) {
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    // The reference members bind to the page's own pointers, so assigning column.grid inside the
    // loop sets m_chatsGrid or m_contactsGrid.
    struct Column {
        const char* caption;
        const char* listText;
        const char* name; // tells the grid and its export button from the other column's
        QTableWidget*& grid;
        QPushButton*& list;
        QPushButton*& exportButton;
    };
    for (const Column& column : {Column{"Listar conversas", "Listar Conversas", "Conversas",
                                        m_chatsGrid, m_listChats, m_exportChats},
                                 Column{"Listar contatos", "Listar Contatos", "Contatos",
                                        m_contactsGrid, m_listContacts, m_exportContacts}}) {
        column.grid = newGrid(tab);
        column.grid->setObjectName(QStringLiteral("grade") + QString::fromUtf8(column.name));
        column.list = new QPushButton{QString::fromUtf8(column.listText), tab};
        column.exportButton = new QPushButton{QStringLiteral("Exportar para o Excel"), tab};
        column.exportButton->setObjectName(QStringLiteral("exportar") +
                                           QString::fromUtf8(column.name));
        // Export stays off until an answer has filled the grid: fillGrid enables it, and an opened
        // export disables it again.
        column.exportButton->setEnabled(false);
        QVBoxLayout* layout = stack(row, 1);
        layout->addWidget(caption(QString::fromUtf8(column.caption), tab));
        layout->addWidget(column.grid, 1);
        layout->addLayout(buttonRow({column.list, column.exportButton}));
    }
    // The tab must already carry a QVBoxLayout; static_cast does not check the type.
    static_cast<QVBoxLayout*>(tab->layout())->addLayout(row, 1);
}

void ContactsPage::buildGroupsTab(QWidget* tab) {
    m_groups = newList(tab);
    m_selectedGroup = new QLabel{kGroupNotChosen, tab};
    // Lets the user select and copy the shown group id.
    m_selectedGroup->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_listGroups = new QPushButton{QStringLiteral("Listar Grupos"), tab};
    m_exportGroups = new QPushButton{QStringLiteral("Exportar"), tab};
    m_members = newList(tab);
    m_membersCount = new QLabel{QStringLiteral("0"), tab};
    m_saveMembers = new QPushButton{QStringLiteral("Salvar para Excel"), tab};
    // Stays off until a group click has requested its members.
    m_saveMembers->setEnabled(false);
    m_admins = newList(tab);
    m_adminsCount = new QLabel{QStringLiteral("0"), tab};
    m_groups->setObjectName(QStringLiteral("grupos"));
    m_selectedGroup->setObjectName(QStringLiteral("grupoSelecionado"));
    m_members->setObjectName(QStringLiteral("participantes"));
    m_membersCount->setObjectName(QStringLiteral("totalParticipantes"));
    m_admins->setObjectName(QStringLiteral("administradores"));
    m_adminsCount->setObjectName(QStringLiteral("totalAdministradores"));

    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    // Stretches 3:2:2 give the groups list three sevenths of the row's spare width.
    QVBoxLayout* groups = stack(row, 3);
    groups->addWidget(caption(QStringLiteral("Listar Grupos"), tab));
    groups->addWidget(m_groups, 1);
    groups->addWidget(m_selectedGroup);
    groups->addLayout(buttonRow({m_listGroups, m_exportGroups}));

    QVBoxLayout* members = stack(row, 2);
    members->addLayout(
        headingRow({caption(QStringLiteral("Contatos do grupo"), tab),
                    new QLabel{QStringLiteral("Participantes:"), tab}, m_membersCount}));
    members->addWidget(m_members, 1);
    members->addWidget(new QLabel{tab}); // keeps the lists' bottoms level with the groups'
    members->addLayout(buttonRow({m_saveMembers}));

    QVBoxLayout* admins = stack(row, 2);
    admins->addLayout(
        headingRow({caption(QStringLiteral("Administradores:"), tab), m_adminsCount}));
    admins->addWidget(m_admins, 1);
    static_cast<QVBoxLayout*>(tab->layout())->addLayout(row, 1);
}

void ContactsPage::onClick(QPushButton* button, const QString& what,
                           void (ContactsPage::*action)()) {
    // The member-function pointer is bound at connect time and called on this inside m_run, with
    // `what` naming the action for the runner.
    connect(button, &QPushButton::clicked, this,
            [this, what, action] { m_run(what, [this, action] { (this->*action)(); }); });
}

void ContactsPage::connectActions() {
    onClick(m_listChats, QStringLiteral("listar as conversas"), &ContactsPage::listChats);
    onClick(m_listContacts, QStringLiteral("listar os contatos"), &ContactsPage::listContacts);
    onClick(m_exportChats, QStringLiteral("exportar as conversas"), &ContactsPage::exportChats);
    onClick(m_exportContacts, QStringLiteral("exportar os contatos"),
            &ContactsPage::exportContacts);
    onClick(m_listGroups, QStringLiteral("listar os grupos"), &ContactsPage::listGroups);
    onClick(m_saveMembers, QStringLiteral("exportar os participantes do grupo"),
            &ContactsPage::saveMembers);
    onClick(m_exportGroups, QStringLiteral("exportar os grupos"), &ContactsPage::exportGroups);
    // Group clicks go through the runner too, with the clicked item passed on to groupClicked.
    connect(m_groups, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_run(QStringLiteral("listar os participantes do grupo"),
              [this, item] { groupClicked(item); });
    });
}

// ---- conversations and contacts --------------------------------------------------------

ContactsPage::Listing ContactsPage::chatsListing() const {
    // The values follow Listing's field order, so they must stay in this order if the struct
    // changes.
    return {m_chatsGrid,
            m_listChats,
            m_exportChats,
            QStringLiteral("Listar Conversas"),
            &ContactsEngine::GetAllChats,
            QStringLiteral("Foram exportados %1 números que estavam em conversas no seu WhatsApp"),
            QStringLiteral("Conversas"),
            m_chatsTimeout};
}

ContactsPage::Listing ContactsPage::contactsListing() const {
    return {m_contactsGrid,
            m_listContacts,
            m_exportContacts,
            QStringLiteral("Listar Contatos"),
            &ContactsEngine::GetAllContacts,
            QStringLiteral("Foram exportados %1 contatos que estavam salvos no celular conectado"),
            QStringLiteral("Contatos"),
            m_contactsTimeout};
}

void ContactsPage::listChats() {
    requestListing(chatsListing());
}

void ContactsPage::listContacts() {
    requestListing(contactsListing());
}

// The page opens only while connected, so these two requests go out without the
// connection check.
void ContactsPage::requestListing(const Listing& listing) {
    if (!hasEngine())
        return;
    // Emptied before asking, so an old listing does not stay beside a waiting button.
    emptyRows(listing.grid);
    setWaiting(listing.list);
    // A request the engine refused outright gets no answer: the button comes back.
    auto back = qScopeGuard([&listing] { restore(listing.list, listing.listCaption); });
    (m_engine->*listing.request)();
    // Dismissed only after the call returned, so a request that went out keeps the button waiting
    // until fillGrid or the timer restores it.
    back.dismiss();
    // Started only after the request went out; a request that throws leaves the timer stopped.
    listing.timeout->start();
}

// ---- listing time-out ------------------------------------------------------------------

// The engine may never answer a listing (the phone went offline, the page stopped): the
// button must not wait for it until the program restarts. An answer arriving later still
// fills the grid.
void ContactsPage::watchListings() {
    m_chatsTimeout = m_platform.clock->createTimer(this);
    m_contactsTimeout = m_platform.clock->createTimer(this);
    // Built after both timers exist, so each Listing carries its own timer. The lambda keeps a
    // copy of the Listing, with its pointers and texts, for when the timer fires.
    for (const Listing& listing : {chatsListing(), contactsListing()}) {
        listing.timeout->setSingleShot(true);
        listing.timeout->setInterval(kListingTimeoutMsec);
        connect(listing.timeout, &Timer::timeout, this,
                [this, listing] { listingUnanswered(listing); });
    }
}

void ContactsPage::listingUnanswered(const Listing& listing) {
    // Only the button comes back: the grid, emptied by the request, stays empty, and the export
    // button keeps its state.
    restore(listing.list, listing.listCaption);
    m_platform.dialogs->warning(QStringLiteral(
        "O celular não respondeu à listagem. Verifique a conexão e tente novamente."));
}

void ContactsPage::fillGrid(const Listing& listing, const QList<ListingRow>& rows) {
    // Stopping first keeps the timer from warning about an answer that has arrived. An answer
    // after the time-out also lands here and fills the grid.
    listing.timeout->stop();
    emptyRows(listing.grid);
    setCell(listing.grid, 0, 0, QStringLiteral("Telefones"));
    setCell(listing.grid, 0, 1, QStringLiteral("Nomes"));
    // rows holds at most kGridRows - 1 entries (the handlers pass that limit), so index + 1 stays
    // inside the grid.
    for (int index = 0; index < rows.size(); ++index) {
        setCell(listing.grid, index + 1, 0, rows.at(index).phone);
        setCell(listing.grid, index + 1, 1, rows.at(index).name);
    }
    m_platform.dialogs->information(listing.doneMessage.arg(rows.size()));
    restore(listing.list, listing.listCaption);
    // The grid now has titles and rows, so it may be exported, even when no row was kept.
    listing.exportButton->setEnabled(true);
}

void ContactsPage::OnGetChatList(TChatList* Chats) {
    if (!Chats) {
        qWarning("Lista de conversas sem conteúdo");
        return;
    }
    // Chats is captured by reference and the answer lives only for this call, so m_run must run
    // the closure before returning. kGridRows - 1 leaves row 0 for the titles.
    m_run(QStringLiteral("mostrar as conversas"),
          [&] { fillGrid(chatsListing(), chatRows(*Chats, kGridRows - 1)); });
}

void ContactsPage::OnGetAllContactList(TRetornoAllContacts* AllContacts) {
    if (!AllContacts) {
        qWarning("Lista de contatos sem conteúdo");
        return;
    }
    m_run(QStringLiteral("mostrar os contatos"),
          [&] { fillGrid(contactsListing(), contactRows(*AllContacts, kGridRows - 1)); });
}

void ContactsPage::exportChats() {
    exportGrid(chatsListing());
}

void ContactsPage::exportContacts() {
    exportGrid(contactsListing());
}

// The whole grid goes out, titles and empty rows included; only a written and opened
// workbook empties it, so the list stays in sight while the user looks for the file.
void ContactsPage::exportGrid(const Listing& listing) {
    // Built for each export, so the folder is looked up again each time.
    const ContactsExport out{*m_platform.desktop, *m_platform.clock, exportFolder()};
    // If writing throws, the exception leaves before the grid or the button is touched.
    if (!exported(out.exportGrid(gridFromTableWidget(*listing.grid), listing.exportTitle)))
        return;
    emptyRows(listing.grid);
    listing.exportButton->setEnabled(false);
}

// ---- groups ----------------------------------------------------------------------------

void ContactsPage::listGroups() {
    // hasEngine is tested first because connectionChecked dereferences m_engine.
    if (!hasEngine() || !connectionChecked())
        return;
    m_engine->GetAllGroups();
    m_selectedGroup->setText(QStringLiteral("Clique em um grupo para exportar os contatos."));
}

void ContactsPage::groupClicked(QListWidgetItem* item) {
    // The label shows the derived id even when the engine or the connection check then stops the
    // request.
    const QString groupId = groupIdOf(item->text());
    m_selectedGroup->setText(groupId);
    if (!hasEngine() || !connectionChecked())
        return;
    m_engine->listGroupContacts(groupId);
    // Enabled as soon as the request goes out, before any member answer; saveMembers still refuses
    // while the count label reads 0.
    m_saveMembers->setEnabled(true);
}

void ContactsPage::OnGetAllGroupList(TRetornoAllGroups* AllGroups) {
    if (!AllGroups) {
        qWarning("Lista de grupos sem conteúdo");
        return;
    }
    m_groups->clear();
    // Each entry becomes one caption. groupIdOf and listSheet later take the id and the name apart
    // from that text.
    m_groups->addItems(AllGroups->Numbers);
}

void ContactsPage::OnGetAllGroupContacts(TClassAllGroupContacts* Contacts) {
    if (!Contacts) {
        qWarning("Lista de participantes sem conteúdo");
        return;
    }
    // Unreadable text gives an empty list and a count of 0, which saveMembers then refuses.
    const QStringList members = groupMembers(Contacts->Result);
    m_members->clear();
    m_members->addItems(members);
    m_membersCount->setText(QString::number(members.size()));
}

void ContactsPage::OnGetAllGroupAdmins(TRetornoAllGroupAdmins* AllGroups) {
    if (!AllGroups) {
        qWarning("Lista de administradores sem conteúdo");
        return;
    }
    m_admins->clear();
    m_admins->addItems(AllGroups->Numbers);
    // The label counts the entries exactly as added, duplicates included.
    m_adminsCount->setText(QString::number(AllGroups->Numbers.size()));
}

void ContactsPage::saveMembers() {
    // The count label is the test. It reads 0 from construction, and again after an empty or
    // unreadable member answer.
    if (m_membersCount->text() == u"0") {
        m_platform.dialogs->information(
            QStringLiteral("Não existem contatos selecionados para exportar"));
        return;
    }
    // m_title records the title even when the export then fails.
    m_title = ContactsExport::kMembersTitle;
    exportList(m_saveMembers, *m_members, m_title);
}

void ContactsPage::exportGroups() {
    if (!hasEngine() || !connectionChecked())
        return;
    // Set before the label test, so a refused export still changes exportTitle().
    m_title = ContactsExport::kGroupsTitle;
    // Before listGroups runs, the label holds its first text and the export is refused. listGroups
    // replaces it with a hint, and a group click replaces it with the group id, so after either
    // one the export goes ahead.
    if (m_selectedGroup->text() == kGroupNotChosen) {
        m_platform.dialogs->information(
            QStringLiteral("É necessário ter grupos listados previamente"));
        return;
    }
    exportList(m_exportGroups, *m_groups, m_title);
}

void ContactsPage::exportList(QPushButton* button, const QListWidget& list, const QString& title) {
    // The text is saved before setWaiting overwrites it; the guard restores it on return or when
    // the export throws.
    const QString text = button->text();
    setWaiting(button);
    const auto back = qScopeGuard([button, &text] { restore(button, text); });
    const ContactsExport out{*m_platform.desktop, *m_platform.clock, exportFolder()};
    // The list stays as it is whether or not the workbook opened: only grid exports empty their
    // source.
    exported(out.exportList(captionsOf(list), title));
}

// ---- helpers ---------------------------------------------------------------------------

// A workbook that nothing could open is written all the same: the user is told where it is.
bool ContactsPage::exported(const ExportedWorkbook& written) const {
    // The message comes from the exporter and names the path the workbook was written to.
    if (!written.opened)
        m_platform.dialogs->information(SpreadsheetExporter::unopenedMessage(written.path));
    return written.opened;
}

bool ContactsPage::hasEngine() const {
    if (m_engine)
        return true;
    // Told here because the engine's own check cannot run without an engine.
    m_platform.dialogs->information(
        QStringLiteral("Você deve conectar previamente ao WhatsApp Web"));
    return false;
}

bool ContactsPage::connectionChecked() const {
    return m_engine->Auth(true);
}

QString ContactsPage::exportFolder() const {
    return m_exportFolder.isEmpty() ? SpreadsheetExporter::defaultFolder() : m_exportFolder;
}

} // namespace tulipax
