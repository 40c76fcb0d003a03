/*
 * Keeps merge tags in a read-only three-column table: name, file flag and position. createTag
 * checks the name field and the single-file-tag rule before it appends a row. removeTag drops the
 * selected row, or the last row when none is selected. tags() reads every row back in table order,
 * taking the file flag from item data rather than from the Sim/Não text.
 */
#include "campaigns/widgets/TagListPanel.h"

#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

namespace tulipax {

namespace {

// These values index both the table columns and the cells array in createTag, so their order must
// match the header labels.
enum Column { TagColumn, FileColumn, PositionColumn };

const QString kYes = QStringLiteral("Sim");
const QString kNo = QStringLiteral("Não");

// A cell that was never set has no item and reads as an empty string.
QString cellText(const QTableWidget& grid, int row, int column) {
    const QTableWidgetItem* cell = grid.item(row, column);
    return cell ? cell->text() : QString{};
}

// The file column shows "Sim" or "Não"; what the campaign reads is the flag kept beside it.
bool isFileTag(const QTableWidget& grid, int row) {
    const QTableWidgetItem* cell = grid.item(row, FileColumn);
    // A missing item counts as not a file tag.
    return cell && cell->data(Qt::UserRole).toBool();
}

} // namespace

TagListPanel::TagListPanel(Dialogs& dialogs, QWidget* parent)
    : QWidget{parent}
    , m_dialogs{dialogs} {
    auto* layout = new QGridLayout{this};
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_name = new QLineEdit{this};
    m_name->setObjectName(QStringLiteral("nomeTag"));
    m_name->setPlaceholderText(QStringLiteral("Nome da tag"));
    m_create = new QPushButton{QStringLiteral("Criar Tag"), this};
    m_fileTag = new QCheckBox{QStringLiteral("Tag arquivo"), this};
    m_remove = new QPushButton{QStringLiteral("Remover Tag"), this};
    m_grid = new QTableWidget{0, 3, this};
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("TAG"), QStringLiteral("Arquivo?"), QStringLiteral("Posição")});
    // The tag's name takes what the two short columns leave, so it stays readable.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(TagColumn, QHeaderView::Stretch);
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setMinimumHeight(70);
    layout->addWidget(m_name, 0, 0);
    layout->addWidget(m_create, 0, 1);
    layout->addWidget(m_fileTag, 1, 0);
    layout->addWidget(m_remove, 1, 1);
    layout->addWidget(m_grid, 2, 0, 1, 2);
    layout->setRowStretch(2, 1);
    connect(m_create, &QPushButton::clicked, this, &TagListPanel::createTag);
    // Pressing Enter in the name field clicks the create button, so both paths go through the same
    // checks.
    connect(m_name, &QLineEdit::returnPressed, m_create, &QPushButton::click);
    connect(m_remove, &QPushButton::clicked, this, &TagListPanel::removeTag);
}

QList<CampaignTag> TagListPanel::tags() const {
    QList<CampaignTag> tags;
    for (int row = 0; row < m_grid->rowCount(); ++row)
        tags.append({cellText(*m_grid, row, TagColumn), isFileTag(*m_grid, row),
                     cellText(*m_grid, row, PositionColumn).toInt()});
    return tags;
}

void TagListPanel::clear() {
    m_grid->setRowCount(0);
}

bool TagListPanel::hasFileTag() const {
    for (int row = 0; row < m_grid->rowCount(); ++row)
        if (isFileTag(*m_grid, row))
            return true;
    return false;
}

// A blank name would be found between every two words of the message.
void TagListPanel::createTag() {
    if (m_name->text().trimmed().isEmpty()) {
        m_dialogs.error(QStringLiteral("Você deve inserir o nome da tag antes de inseri-lá"));
        m_name->setFocus();
        return;
    }
    // Once any row is a file tag, every new tag is refused, not just a second file tag; the
    // checkbox is also unchecked.
    if (hasFileTag()) {
        m_dialogs.information(
            QStringLiteral("Você so pode inserir um campo de arquivo para envio personalizado"));
        m_fileTag->setChecked(false);
        return;
    }
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    const bool fileTag = m_fileTag->isChecked();
    // The position is the row index at creation time: the first tag gets 0, the third gets 2.
    const QString cells[] = {m_name->text(), fileTag ? kYes : kNo, QString::number(row)};
    for (int column = TagColumn; column <= PositionColumn; ++column)
        m_grid->setItem(row, column, std::make_unique<QTableWidgetItem>(cells[column]).release());
    // This is the flag that isFileTag and hasFileTag read; the Sim/Não text is only for the user
    // to see.
    m_grid->item(row, FileColumn)->setData(Qt::UserRole, fileTag);
    // Selecting the new row makes it the row removeTag takes, unless the user selects another.
    m_grid->setCurrentCell(row, TagColumn);
    m_name->clear();
    m_name->setFocus();
    m_fileTag->setChecked(false);
}

void TagListPanel::removeTag() {
    if (m_grid->rowCount() == 0)
        return;
    const int row = m_grid->currentRow();
    // With no current row (-1), the last row is removed, so repeated clicks empty the table from
    // the end.
    m_grid->removeRow(row >= 0 ? row : m_grid->rowCount() - 1);
}

} // namespace tulipax
