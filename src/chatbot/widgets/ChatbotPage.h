#pragma once

#include "widgets/PageFrame.h"

class QCheckBox;

namespace tulipax {

class ChatbotEditorPanel;
class ChatbotIntake;
class Database;
class ShellSettings;
class UserActionGuard;
struct PlatformServices;

// The chatbot editor page: the two switches of the chatbot, "Habilitar Chatbot?" and the
// hidden buttons switch, over the editor of the reply entries, their buttons and the start words.
// Each switch writes its table as soon as it changes and reports the header text the main window
// shows for it; "Habilitar Chatbot?" also tells the chatbot's intake, whose direct mode only
// answers while it is ticked.
class ChatbotPage final : public PageFrame {
    Q_OBJECT
public:
    ChatbotPage(ShellSettings& settings, UserActionGuard& guard, Database& db,
                const PlatformServices& platform, QWidget* parent = nullptr);

    QCheckBox* chatbotSwitch() const { return m_chatbot; }
    QCheckBox* buttonsSwitch() const { return m_buttons; }
    ChatbotEditorPanel* editor() const { return m_editor; }
    // Reopens the page's data sets (keywords, buttons, start words).
    void reloadData();
    // The page as it opens: first tab, data reread, switches as stored.
    void load();
    // Ticks or unticks "Habilitar Chatbot?", writing it as the user's click does.
    void setChatbotOn(bool on);
    // Opens the add-entry dialog, as its button does.
    void addEntry();
    // The intake that follows the chatbot switch from now on; null stops that.
    void setIntake(ChatbotIntake* intake);

signals:
    // The chatbot state line of the main window header; empty text hides it.
    void chatbotStateChanged(const QString& text);

private:
    void chatbotToggled(bool on);
    void buttonsToggled(bool on);
    void switchChatbot(bool on);
    void switchButtons(bool on);
    // Runs a switch's write; when it fails the box goes back to what is stored.
    void write(QCheckBox* box, bool on, void (ChatbotPage::*apply)(bool));

    ShellSettings& m_store;
    UserActionGuard& m_guard;
    QCheckBox* m_chatbot{};
    QCheckBox* m_buttons{};
    ChatbotEditorPanel* m_editor{};
    ChatbotIntake* m_intake{};
};

} // namespace tulipax
