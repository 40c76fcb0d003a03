/*
 * Lists the chat service requests that are still open in a read-only dialog with three columns.
 * kColumns ties each grid column to a result field, a header and a width. reopenOpenRequests
 * rebuilds the grid from the rows whose StatusAtendimento is false, and requestCount gives the
 * number of rows it last loaded.
 */
#include "app/FrmListaAtendimentoChatBot.h"

#include "data/Database.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tulipax {
namespace {

// field is the result column read for each cell, title is the header text, and width is in pixels.
struct Column {
    const char* field;
    const char* title;
    int width;
};
constexpr Column kColumns[] = {
    {"Nome", "Nome", 154},
    {"Data", "Data", 116},
    {"NumeroTelefone", "Número", 207},
};

} // namespace

FrmListaAtendimentoChatBot::FrmListaAtendimentoChatBot(Database& db, QWidget* parent)
    : QWidget{parent, Qt::Dialog}
    , m_db{db}
    , m_grid{new QTableWidget{0, std::size(kColumns), this}} {
    setWindowTitle(QStringLiteral("Solicitações de atendimento"));
    for (int column = 0; column < m_grid->columnCount(); ++column) {
        m_grid->setHorizontalHeaderItem(
            column, new QTableWidgetItem{QString::fromUtf8(kColumns[column].title)});
        m_grid->setColumnWidth(column, kColumns[column].width);
    }
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* layout = new QVBoxLayout{this};
    layout->addWidget(m_grid);
    resize(520, 320);
}

void FrmListaAtendimentoChatBot::reopenOpenRequests() {
    const ResultSet rows = m_db.select(QStringLiteral(
        "Select * from tab_solicitacaoAtendimentoChat where\nStatusAtendimento = False"));
    // setRowCount drops rows left from a previous load, and every cell is then given a new item.
    m_grid->setRowCount(rows.count());
    for (int row = 0; row < rows.count(); ++row)
        for (int column = 0; column < m_grid->columnCount(); ++column)
            m_grid->setItem(
                row, column,
                new QTableWidgetItem{rows.text(row, QLatin1String(kColumns[column].field))});
}

int FrmListaAtendimentoChatBot::requestCount() const {
    return m_grid->rowCount();
}

} // namespace tulipax
