#pragma once

#include "campaigns/widgets/TemplateDialogServices.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tulipax {

// "Salvar modelo de mensagem": stores the composer's text under a new name. It stays open
// after a save, ready for the next template.
class TemplateSaveDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TemplateSaveDialog(TemplateDialogServices services, QWidget* parent = nullptr);

    // Empties the name and puts `text` in the memo, before the dialog is shown.
    void prepare(const QString& text);

    QLineEdit* nome() const { return m_nome; }
    QPlainTextEdit* mensagem() const { return m_mensagem; }
    QPushButton* salvar() const { return m_salvar; }
    QPushButton* cancelar() const { return m_cancelar; }

private:
    void save();
    // The refusal for the current fields, after showing it; false when they may be stored.
    bool refused();

    TemplateDialogServices m_services;
    QLineEdit* m_nome{};
    QPlainTextEdit* m_mensagem{};
    QPushButton* m_salvar{};
    QPushButton* m_cancelar{};
};

} // namespace tulipax
