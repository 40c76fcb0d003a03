#pragma once

#include "contacts/ContactListing.h"
#include "platform/ActionRunner.h"
#include "platform/PlatformServices.h"
#include "widgets/PageFrame.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTableWidget;

namespace tulipax {

struct ExportedWorkbook;
class ContactsEngine;
class TChatList;
class TClassAllGroupContacts;
class TRetornoAllContacts;
class TRetornoAllGroupAdmins;
class TRetornoAllGroups;
class Timer;

// The "Contatos" page: pulls the conversations, saved contacts, groups and one group's
// members and administrators out of the connected account and hands them to the
// spreadsheet application. Requests go out through the engine; the answers arrive later as
// the engine's events, which the main window passes to the handlers below. A listing
// button reads "Aguarde..." from its request until its answer, or until the phone has left
// it a minute without one.
class ContactsPage final : public PageFrame {
    Q_OBJECT
public:
    static constexpr int kGridRows = 10000;
    // How long a listing waits for the engine's answer before its button comes back.
    static constexpr int kListingTimeoutMsec = 60000;

    // `engine` may be null (no WhatsApp session in this program); nothing is owned. An
    // empty `exportFolder` means the user's documents folder, found when exporting.
    ContactsPage(ContactsEngine* engine, const PlatformServices& platform, ActionRunner run,
                 QString exportFolder = {}, QWidget* parent = nullptr);

    QTableWidget* conversationsGrid() const { return m_chatsGrid; }
    QTableWidget* contactsGrid() const { return m_contactsGrid; }
    QPushButton* listChatsButton() const { return m_listChats; }
    QPushButton* listContactsButton() const { return m_listContacts; }
    QPushButton* exportChatsButton() const { return m_exportChats; }
    QPushButton* exportContactsButton() const { return m_exportContacts; }
    QListWidget* groupsList() const { return m_groups; }
    QListWidget* adminsList() const { return m_admins; }
    QListWidget* membersList() const { return m_members; }
    QLabel* adminsCount() const { return m_adminsCount; }
    QLabel* membersCount() const { return m_membersCount; }
    QLabel* selectedGroup() const { return m_selectedGroup; }
    QPushButton* listGroupsButton() const { return m_listGroups; }
    QPushButton* exportGroupsButton() const { return m_exportGroups; }
    QPushButton* saveMembersButton() const { return m_saveMembers; }
    // The title chosen before the last list export.
    QString exportTitle() const { return m_title; }

public slots:
    // The engine's answers; the objects live for the duration of the call only.
    void OnGetChatList(tulipax::TChatList* Chats);
    void OnGetAllContactList(tulipax::TRetornoAllContacts* AllContacts);
    void OnGetAllGroupList(tulipax::TRetornoAllGroups* AllGroups);
    void OnGetAllGroupContacts(tulipax::TClassAllGroupContacts* Contacts);
    void OnGetAllGroupAdmins(tulipax::TRetornoAllGroupAdmins* AllGroups);

private:
    struct Listing;

    void buildContactsTab(QWidget* tab);
    void buildGroupsTab(QWidget* tab);
    void connectActions();
    void onClick(QPushButton* button, const QString& what, void (ContactsPage::*action)());

    Listing chatsListing() const;
    Listing contactsListing() const;
    void listChats();
    void listContacts();
    void requestListing(const Listing& listing);
    void watchListings();
    void listingUnanswered(const Listing& listing);
    void fillGrid(const Listing& listing, const QList<ListingRow>& rows);
    void exportChats();
    void exportContacts();
    void exportGrid(const Listing& listing);
    void listGroups();
    void groupClicked(QListWidgetItem* item);
    void saveMembers();
    void exportGroups();
    void exportList(QPushButton* button, const QListWidget& list, const QString& title);
    // True when the written workbook was opened; else says where it was written.
    bool exported(const ExportedWorkbook& written) const;
    // False (after saying so) when the program has no engine; the engine's own check
    // reports a missing session itself.
    bool hasEngine() const;
    bool connectionChecked() const;
    QString exportFolder() const;

    ContactsEngine* m_engine;
    PlatformServices m_platform;
    ActionRunner m_run;
    QString m_exportFolder;
    QString m_title;

    QTableWidget* m_chatsGrid{};
    QTableWidget* m_contactsGrid{};
    QPushButton* m_listChats{};
    QPushButton* m_listContacts{};
    Timer* m_chatsTimeout{};
    Timer* m_contactsTimeout{};
    QPushButton* m_exportChats{};
    QPushButton* m_exportContacts{};
    QListWidget* m_groups{};
    QListWidget* m_admins{};
    QListWidget* m_members{};
    QLabel* m_adminsCount{};
    QLabel* m_membersCount{};
    QLabel* m_selectedGroup{};
    QPushButton* m_listGroups{};
    QPushButton* m_exportGroups{};
    QPushButton* m_saveMembers{};
};

} // namespace tulipax
