#pragma once

#include "campaigns/TemplateStore.h"
#include "campaigns/widgets/TemplateDialogServices.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tulipax {

// "Pesquisar mensagens salvas": lists the templates, finds them by part of their name,
// deletes one (Delete key) and hands the chosen one's text to the composer.
class TemplateSearchDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TemplateSearchDialog(TemplateDialogServices services, QWidget* parent = nullptr);

    // Lists every template, before the dialog is shown.
    void reload();

    QLineEdit* pesquisa() const { return m_search; }
    QPushButton* pesquisar() const { return m_pesquisar; }
    QTableWidget* grid() const { return m_grid; }
    QPushButton* selecionar() const { return m_selecionar; }
    QPushButton* cancelar() const { return m_cancelar; }

signals:
    void templateChosen(const QString& mensagem);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTemplates(const QList<MessageTemplate>& templates);
    void search();
    void select();
    void deleteCurrent();
    void cancel();

    TemplateDialogServices m_services;
    QLineEdit* m_search{};
    QPushButton* m_pesquisar{};
    QTableWidget* m_grid{};
    QPushButton* m_selecionar{};
    QPushButton* m_cancelar{};
};

} // namespace tulipax
