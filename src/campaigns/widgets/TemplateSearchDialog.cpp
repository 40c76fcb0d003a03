/*
 * Builds the window for searching saved templates: a search row, a three-column table whose hidden
 * third column holds each template's text, and the Selecionar and Cancelar buttons. Every store
 * access goes through m_services.run under a Portuguese action label. Reload, search and delete
 * each end by refilling the table through showTemplates. Choosing a row emits the hidden column's
 * text and accepts. The Delete key on the table, caught by the dialog's event filter, removes the
 * current row's template by its name after a confirmation.
 */
#include "campaigns/widgets/TemplateSearchDialog.h"

#include "platform/Dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace tulipax {

namespace {

// The order matches the header labels set in the constructor; MensagemColumn is hidden but filled,
// and select reads the text it hands out from there.
enum Column { NomeColumn, DataColumn, MensagemColumn };

// Gives an empty string when the table has no item at that position, as for row -1 when no row is
// current.
QString cellText(const QTableWidget& grid, int row, int column) {
    const QTableWidgetItem* cell = grid.item(row, column);
    return cell ? cell->text() : QString{};
}

} // namespace

TemplateSearchDialog::TemplateSearchDialog(TemplateDialogServices services, QWidget* parent)
    : QDialog{parent}
    , m_services{std::move(services)} {
    setWindowTitle(QStringLiteral("Pesquisar mensagens salvas"));
    auto* layout = new QVBoxLayout{this};
    auto* searchRow = new QHBoxLayout;
    m_search = new QLineEdit{this};
    m_pesquisar = new QPushButton{QStringLiteral("Pesquisar"), this};
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_pesquisar);
    layout->addLayout(searchRow);
    m_grid = new QTableWidget{0, 3, this};
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Nome"), QStringLiteral("Data"), QStringLiteral("Mensagem")});
    m_grid->setColumnWidth(NomeColumn, 200);
    m_grid->setColumnWidth(DataColumn, 120);
    // The text stays in the table without being shown, so select needs no second store lookup.
    m_grid->setColumnHidden(MensagemColumn, true);
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Routes the table's key presses through eventFilter, where the Delete key is turned into
    // deleteCurrent.
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    m_selecionar = new QPushButton{QStringLiteral("Selecionar"), this};
    m_cancelar = new QPushButton{QStringLiteral("Cancelar"), this};
    buttons->addStretch(1);
    buttons->addWidget(m_selecionar);
    buttons->addWidget(m_cancelar);
    layout->addLayout(buttons);
    connect(m_pesquisar, &QPushButton::clicked, this, &TemplateSearchDialog::search);
    connect(m_search, &QLineEdit::returnPressed, this, &TemplateSearchDialog::search);
    connect(m_selecionar, &QPushButton::clicked, this, &TemplateSearchDialog::select);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &TemplateSearchDialog::select);
    connect(m_cancelar, &QPushButton::clicked, this, &TemplateSearchDialog::cancel);
    // Enter in the search field searches; it must not also press a default button.
    m_pesquisar->setAutoDefault(false);
    m_selecionar->setAutoDefault(false);
    m_cancelar->setAutoDefault(false);
    resize(380, 360);
}

void TemplateSearchDialog::reload() {
    m_services.run(QStringLiteral("listar as mensagens salvas"),
                   [this] { showTemplates(m_services.store.all()); });
}

void TemplateSearchDialog::showTemplates(const QList<MessageTemplate>& templates) {
    // Zero first drops every earlier row with its items; the rows are then recreated empty for the
    // new list and filled cell by cell.
    m_grid->setRowCount(0);
    m_grid->setRowCount(static_cast<int>(templates.size()));
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const MessageTemplate& found = templates[row];
        for (const auto& [column, text] :
             {std::pair{NomeColumn, found.nome}, std::pair{DataColumn, found.data},
              std::pair{MensagemColumn, found.mensagem}})
            m_grid->setItem(row, column, std::make_unique<QTableWidgetItem>(text).release());
    }
    // The first row becomes current so Selecionar works without a click; with no rows currentRow
    // stays -1 and select would emit an empty text.
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(0, NomeColumn);
}

void TemplateSearchDialog::search() {
    m_services.run(QStringLiteral("pesquisar as mensagens salvas"), [this] {
        const QList<MessageTemplate> found = m_services.store.search(m_search->text());
        // An empty result shows an error, returns focus to the search field and falls back to
        // listing every template.
        if (!found.isEmpty())
            return showTemplates(found);
        m_services.dialogs.error(QStringLiteral(
            "Não encontramos nenhuma mensagem salva com as informações pesquisadas."));
        m_search->setFocus();
        showTemplates(m_services.store.all());
    });
}

void TemplateSearchDialog::select() {
    // With no current row, cellText yields an empty string, so an empty text is emitted and the
    // dialog still accepts.
    emit templateChosen(cellText(*m_grid, m_grid->currentRow(), MensagemColumn));
    accept();
}

void TemplateSearchDialog::deleteCurrent() {
    // -1 means no row is current, for example on an empty table; nothing is asked or removed then.
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    if (!m_services.dialogs.confirm(
            QStringLiteral("Tem certeza que deseja apagar esta mensagem salva?")))
        return;
    const QString nome = cellText(*m_grid, row, NomeColumn);
    m_services.run(QStringLiteral("apagar a mensagem salva"), [this, nome] {
        m_services.store.remove(nome);
        showTemplates(m_services.store.all());
    });
}

void TemplateSearchDialog::cancel() {
    // The search text is cleared, so the next opening starts blank.
    m_search->clear();
    reject();
}

bool TemplateSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only Delete on the table is consumed; returning true keeps the table from handling that key
    // too, and every other event goes on to the base filter.
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteCurrent();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tulipax
