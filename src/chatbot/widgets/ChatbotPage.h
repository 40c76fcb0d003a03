#pragma once

#include "widgets/PageFrame.h"

class QCheckBox;

namespace tulipax {

class ChatbotEditorPanel;
class Database;
class DeskLease;
class Dialogs;
struct DeskIdentity;
class ShellSettings;
class UserActionGuard;
struct PlatformServices;

// The chatbot editor page: the two switches of the chatbot, "Habilitar Chatbot?" and the
// hidden buttons switch, over the editor of the reply entries, their buttons and the start words.
// Each switch writes its table as soon as it changes and reports the header text the main window
// shows for it. Desks sharing one database answer with one chatbot only: switching it on first
// takes the chatbot's lease, a refusal names the desk that holds it and leaves the switch off,
// and a lease lost later (taken over, or the server gone) switches it off here with a message.
class ChatbotPage final : public PageFrame {
    Q_OBJECT
public:
    ChatbotPage(ShellSettings& settings, UserActionGuard& guard, Database& db,
                const PlatformServices& platform, QWidget* parent = nullptr);
    // As a desk named `me` (tests run two desks in one process).
    ChatbotPage(ShellSettings& settings, UserActionGuard& guard, Database& db,
                const PlatformServices& platform, const DeskIdentity& me,
                QWidget* parent = nullptr);
    ~ChatbotPage() override;

    QCheckBox* chatbotSwitch() const { return m_chatbot; }
    QCheckBox* buttonsSwitch() const { return m_buttons; }
    ChatbotEditorPanel* editor() const { return m_editor; }
    // Reopens the page's data sets (keywords, buttons, start words).
    void reloadData();
    // Whether this desk's chatbot may answer: always on the local file, on a shared database
    // only while this desk holds the chatbot's lease.
    bool answersHere() const;

signals:
    // The chatbot state line of the main window header; empty text hides it.
    void chatbotStateChanged(const QString& text);

private:
    void chatbotToggled(bool on);
    void buttonsToggled(bool on);
    void switchChatbot(bool on);
    void switchButtons(bool on);
    // Takes the lease before `box` switches the chatbot on; false (the box unticked, the
    // refusal or failure shown) when this desk may not.
    bool leaseTaken(QCheckBox* box);
    void leaseLost(const QString& message);
    // Runs a switch's write; when it fails the box goes back to what is stored.
    void write(QCheckBox* box, bool on, void (ChatbotPage::*apply)(bool));

    ShellSettings& m_store;
    UserActionGuard& m_guard;
    Dialogs& m_dialogs;
    DeskLease* m_lease{};
    bool m_shared{};
    QCheckBox* m_chatbot{};
    QCheckBox* m_buttons{};
    ChatbotEditorPanel* m_editor{};
};

} // namespace tulipax
