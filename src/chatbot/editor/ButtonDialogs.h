#pragma once

#include "platform/ActionRunner.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tulipax {

class ChatbotEditorStore;
class Dialogs;

// The list of reply identifiers a button dialog links to, filled when the dialog is shown.
class ButtonDialog : public QDialog {
    Q_OBJECT
public:
    struct Services {
        ChatbotEditorStore& store;
        Dialogs& dialogs;
        ActionRunner run;
    };
    // Fills the identifier list; false (after telling the user) when there is no entry yet.
    bool load();
    QComboBox* vinculo() const { return m_vinculo; }
    QPushButton* actionButton() const { return m_action; }
    QPushButton* fechar() const { return m_fechar; }

protected:
    // `what` names the action in a failure message ("adicionar o botão").
    ButtonDialog(Services services, const QString& caption, const QString& action,
                 const QString& what, QWidget* parent);
    void addRow(const QString& label, QWidget* field);
    virtual void act() = 0;

    Services m_services;

private:
    QComboBox* m_vinculo{};
    QPushButton* m_action{};
    QPushButton* m_fechar{};
};

// Adds up to three reply buttons to an entry; the id choice moves on after each.
class TAddBotoes final : public ButtonDialog {
    Q_OBJECT
public:
    explicit TAddBotoes(Services services, QWidget* parent = nullptr);
    QComboBox* idBotao() const { return m_id; }
    QLineEdit* rotulo() const { return m_rotulo; }

private:
    void act() override;
    // The refusal message for the current input; empty when it may be stored.
    QString refusal();

    QComboBox* m_id{};
    QLineEdit* m_rotulo{};
};

// Removes every button of one entry.
class RemoveButtonsDialog final : public ButtonDialog {
    Q_OBJECT
public:
    explicit RemoveButtonsDialog(Services services, QWidget* parent = nullptr);

private:
    void act() override;
};

} // namespace tulipax
