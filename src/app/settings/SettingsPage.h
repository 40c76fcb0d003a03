#pragma once

#include "app/settings/GeneralSettings.h"
#include "widgets/PageFrame.h"

#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tulipax {

class Database;
class Dialogs;
class SelfRepair;
class ShellSettings;
class UserActionGuard;

// The general settings page: the exit list and the do-not-send list, the refusal of calls
// and voice notes, the chatbot's inactivity and closing messages, and the stability notice.
// Every control writes its setting as soon as it changes or its button is pressed; the
// page keeps nothing of its own. Each action runs through the window's guard, so a failed
// write shows one message and leaves the page usable.
class SettingsPage final : public PageFrame {
    Q_OBJECT
public:
    // `dataRoot` holds the database setting that "Banco de dados…" edits.
    SettingsPage(Database& db, ShellSettings& shell, SelfRepair& repair, UserActionGuard& guard,
                 Dialogs& dialogs, QString dataRoot, QWidget* parent = nullptr);

    // Rereads what the page shows each time it is opened. False when a missing table had to
    // be created: the page is then not opened and the user chooses it again.
    bool load();

    // Filled by the main window when it is first shown.
    QCheckBox* timedChatbotBox() const { return m_timedChatbot; }
    QCheckBox* noticeActiveBox() const { return m_noticeActive; }
    QPlainTextEdit* noticeTextMemo() const { return m_noticeText; }
    QLineEdit* noticeNumberEdit() const { return m_noticeNumber; }
    QLineEdit* inactivityTimeEdit() const { return m_inactivityTime; }
    QLineEdit* noticeIntervalEdit() const { return m_noticeInterval; }

    // "Lista de Saída".
    QCheckBox* exitListBox() const { return m_exitList; }
    QCheckBox* exitButtonBox() const { return m_exitButton; }
    QPlainTextEdit* exitReplyMemo() const { return m_exitReply; }
    QPlainTextEdit* additionalMemo() const { return m_additional; }
    QPushButton* saveExitRepliesButton() const { return m_saveExitReplies; }
    QTableWidget* blockedGrid() const { return m_blocked; }

    // "Rejeitar ligação" (0) and "Rejeitar áudio" (1).
    struct Refusal {
        QCheckBox* box{};
        QPlainTextEdit* memo{};
        QPushButton* save{};
    };
    const Refusal& refusal(int index) const { return m_refusals[index]; }

    // "Chatbot".
    QPushButton* updateTimeButton() const { return m_updateTime; }
    QPlainTextEdit* inactivityMemo() const { return m_inactivity; }
    QPlainTextEdit* pendingInactivityMemo() const { return m_pendingInactivity; }
    QPlainTextEdit* closingMemo() const { return m_closing; }
    QPushButton* saveChatbotRepliesButton() const { return m_saveChatbotReplies; }
    QLineEdit* buttonLabel() const { return m_buttonLabel; }
    QPushButton* insertButton() const { return m_insertButton; }
    QTableWidget* buttonsGrid() const { return m_buttons; }
    // "Botões": how menus reach the customer, interactive or as numbered text.
    QComboBox* menuStyleBox() const { return m_menuStyle; }

    // "Aviso estabilidade".
    QPushButton* saveNoticeButton() const { return m_saveNotice; }

    QComboBox* phoneKind() const { return m_phoneKind; }

    // "Banco de dados…": the database setting's dialog, below the tabs.
    QPushButton* databaseButton() const { return m_databaseButton; }
    // What the setting names, beside the button.
    QLabel* databaseLabel() const { return m_databaseLabel; }

signals:
    // The chatbot editor's "Habilitar Chatbot?" has to follow: the exit word is only
    // answered while the chatbot runs.
    void chatbotSwitchRequested(bool on);
    // The header's chatbot mode text.
    void botModeChanged(const QString& text);
    // A timer setting was saved; timers are only read at start, so the program ends and
    // the user starts it again.
    void programEndRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Reply;
    static const Reply kExitReplies[];
    static const Reply kChatbotReplies[];

    void buildExitTab(QWidget* tab);
    QWidget* buildExitColumn(QWidget* tab);
    QWidget* buildBlockedColumn(QWidget* tab);
    void buildRefusalTab(QWidget* tab, int index);
    void buildChatbotTab(QWidget* tab);
    QWidget* buildReplyColumn(QWidget* tab);
    QWidget* buildButtonsColumn(QWidget* tab);
    void buildNoticeTab(QWidget* tab);
    void buildPhoneTab(QWidget* tab);
    void buildDatabaseRow();
    void showDatabaseSetting();
    void openDatabaseDialog();
    void connectControls();

    void loadPhoneKind();
    void loadMenuStyle();
    void loadRefusals();
    bool loadExitSwitches();
    void loadReplies();
    void reloadBlocked();
    void reloadButtons();

    void exitListToggled(bool on);
    void exitButtonToggled(bool on);
    void switchExitList(bool on);
    void switchExitButton(bool on);
    void refusalToggled(int index, bool on);
    void saveRefusal(int index);
    void timedChatbotToggled(bool on);
    void menuStyleChosen(int index);
    // Runs a switch's write; when it fails the box goes back to what it showed before.
    void writeSwitch(QCheckBox* box, bool on, const std::function<void()>& write);

    void saveReplies(const Reply* replies, int count);
    // Saves one text and returns what the user is told about it.
    QString saveReply(const Reply& reply, const QStringList& savedBefore);
    void blockedEdited(int row, int column);
    void deleteBlocked();
    void insertFinalButton();
    void deleteButton();
    void updateInactivityTime();
    void saveNotice();
    // False (after saying so and unticking "Ativo?") when the notice is on without a number.
    bool noticeHasNumber();
    bool askRestart();
    std::optional<qint64> typedDuration(QLineEdit* editor);
    void endForRestart();

    GeneralSettings m_general;
    ShellSettings& m_shell;
    SelfRepair& m_repair;
    UserActionGuard& m_guard;
    Dialogs& m_dialogs;
    QString m_dataRoot;

    QCheckBox* m_exitList{};
    QCheckBox* m_exitButton{};
    QPlainTextEdit* m_exitReply{};
    QPlainTextEdit* m_additional{};
    QPushButton* m_saveExitReplies{};
    QTableWidget* m_blocked{};
    Refusal m_refusals[2];
    QLineEdit* m_inactivityTime{};
    QPushButton* m_updateTime{};
    QCheckBox* m_timedChatbot{};
    QPlainTextEdit* m_inactivity{};
    QPlainTextEdit* m_pendingInactivity{};
    QPlainTextEdit* m_closing{};
    QPushButton* m_saveChatbotReplies{};
    QLineEdit* m_buttonLabel{};
    QPushButton* m_insertButton{};
    QTableWidget* m_buttons{};
    QComboBox* m_menuStyle{};
    QCheckBox* m_noticeActive{};
    QPlainTextEdit* m_noticeText{};
    QLineEdit* m_noticeNumber{};
    QLineEdit* m_noticeInterval{};
    QPushButton* m_saveNotice{};
    QComboBox* m_phoneKind{};
    QPushButton* m_databaseButton{};
    QLabel* m_databaseLabel{};
};

} // namespace tulipax
