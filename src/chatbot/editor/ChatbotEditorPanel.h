#pragma once

#include "chatbot/editor/ChatbotEditorStore.h"
#include "platform/ActionRunner.h"

#include <QWidget>

#include <functional>
#include <optional>

class QDialog;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace tulipax {

class Clock;
class Dialogs;

// The body of the chatbot editor page: the reply entries (edited in place), the buttons
// of the entry last clicked (by label, marked when no reply answers them), and the start
// words, with the buttons that open the editor's dialogs. Each change is written at once and
// the grids are read back from the tables.
class ChatbotEditorPanel final : public QWidget {
    Q_OBJECT
public:
    // Runs a dialog to its end; tests replace it to drive the dialog instead of blocking.
    using DialogRunner = std::function<void(QDialog&)>;

    ChatbotEditorPanel(Database& db, Dialogs& dialogs, Clock& clock, ActionRunner run,
                       QWidget* parent = nullptr);

    void setDialogRunner(DialogRunner runner);
    // Reopens every grid; the buttons on all rows.
    void reload();

    QTableWidget* entriesGrid() const { return m_entries; }
    QTableWidget* buttonsGrid() const { return m_buttons; }
    QTableWidget* startWords() const { return m_words; }
    QPushButton* adicionar() const { return m_add; }
    QPushButton* editar() const { return m_edit; }
    QPushButton* resetar() const { return m_reset; }
    QPushButton* adicionarBotao() const { return m_addButton; }
    QPushButton* removerBotoes() const { return m_removeButtons; }
    QPushButton* adicionarPalavra() const { return m_addWord; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildEntries();
    QWidget* buildButtons();
    QWidget* buildWords();
    void fillEntries();
    void fillButtons(const std::optional<QString>& identificacao = std::nullopt);
    void fillWords();
    void markUnanswered(int row);
    void refreshButtonMarks();

    void entryEdited(QTableWidgetItem* item);
    void wordEdited(QTableWidgetItem* item);
    void entryClicked(int row);
    void deleteEntry();
    void deleteButton();
    void deleteWord();
    void addEntry();
    void editEntry();
    void resetAll();
    void addButtons();
    void removeButtons();
    void addWord();
    void newWordTyped(const QString& word);
    void wordEditorClosed();
    template <class D> void runButtonDialog();
    // Runs a user's action through the window's boundary; the grids are reread afterwards
    // either way, so they show what is stored.
    void act(const QString& what, const std::function<void()>& action);

    ChatbotEditorStore m_store;
    Dialogs& m_dialogs;
    Clock& m_clock;
    ActionRunner m_run;
    DialogRunner m_runDialog;
    QTableWidget* m_entries{};
    QTableWidget* m_buttons{};
    QTableWidget* m_words{};
    QPushButton* m_add{};
    QPushButton* m_edit{};
    QPushButton* m_reset{};
    QPushButton* m_addButton{};
    QPushButton* m_removeButtons{};
    QPushButton* m_addWord{};
    bool m_filling{};
    // The entry whose buttons the grid shows; none: every button.
    std::optional<QString> m_buttonsOf;
};

} // namespace tulipax
