/*
 * Builds the chatbot editor page from three grids over the editor store: reply entries, the
 * buttons of one entry or of all entries, and start words. The grids are filled from the store
 * while m_filling is set, so the itemChanged handlers ignore writes made by the code. Edits the
 * user makes in a cell are written to the store one field at a time through the action runner, and
 * a failed write rereads the grid. A Delete key press reaches the store through the event filter
 * after confirmation. Store changes made through act() are followed by a full reload, and dialogs
 * run through m_runDialog.
 */
#include "chatbot/editor/ChatbotEditorPanel.h"

#include "chatbot/editor/ButtonDialogs.h"
#include "chatbot/editor/EntryDialog.h"
#include "platform/Dialogs.h"

#include <QAbstractItemDelegate>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tulipax {

namespace {

const QString kConfirmDelete = QStringLiteral("Tem certeza que deseja deletar esse registro?");
const QString kNoReply = QStringLiteral("sem resposta");
const QString kNoReplyTip = QStringLiteral("Nenhuma resposta cadastrada para este botão");
// The stored literal behind a label, which a delete names the row by.
constexpr int kStoredRotulo = Qt::UserRole;

const QString kConfirmReset =
    QStringLiteral("Atenção! Esta é uma ação irreversível. Tem certeza que deseja apagar todas "
                   "as mensagens e botões do seu Chatbot? ");

// Hidden cells are rendered as text, like Text cells; buildEntries hides their column.
enum class Kind { Text, Flag, Hidden };

struct EntryColumn {
    const char* field;
    const char* title;
    Kind kind;
};

// The entries grid, in the order the page has always shown it.
constexpr EntryColumn kEntryColumns[]{
    {"Identificacao", "Identificação", Kind::Text},
    {"Mensagem", "Mensagem", Kind::Text},
    {"EnviaArquivo", "Envia Arquivo?", Kind::Flag},
    {"CaminhoArquivo", "Caminho do Arquivo", Kind::Text},
    {"Codigo", "Codigo", Kind::Hidden},
    {"SolicitaAtendimento", "Solicita Atendimento", Kind::Flag},
    {"AudioGravado", "AudioGravado", Kind::Flag},
    {"TempoAudio", "TempoAudio", Kind::Text},
};

// The index must follow the order of kEntryColumns. Index 4 is the row's key rather than a field
// of the entry, and every index from 7 on falls to TempoAudio.
QVariant valueOf(const ReplyEntry& entry, qint64 codigo, int column) {
    switch (column) {
    case 0:
        return entry.Identificacao;
    case 1:
        return entry.Mensagem;
    case 2:
        return entry.EnviaArquivo;
    case 3:
        return entry.CaminhoArquivo;
    case 4:
        return codigo;
    case 5:
        return entry.SolicitaAtendimento;
    case 6:
        return entry.AudioGravado;
    default:
        return entry.TempoAudio;
    }
}

// A flag cell is a checkbox with no text and without ItemIsEditable, so the user can change only
// its check state. Every other kind shows value.toString().
QTableWidgetItem* cell(const QVariant& value, Kind kind) {
    auto* item = new QTableWidgetItem;
    if (kind == Kind::Flag) {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(value.toBool() ? Qt::Checked : Qt::Unchecked);
        return item;
    }
    item->setText(value.toString());
    return item;
}

// Each column starts just wide enough for its bold title: a 100-pixel title gives a 124-pixel
// column.
QTableWidget* grid(const QStringList& titles, QWidget* parent) {
    auto* table = new QTableWidget{0, static_cast<int>(titles.size()), parent};
    table->setHorizontalHeaderLabels(titles);
    QFont bold = table->horizontalHeader()->font();
    bold.setBold(true);
    table->horizontalHeader()->setFont(bold);
    // Every title shows whole; the text columns are widened further by their page.
    const QFontMetrics metrics{bold};
    for (int column = 0; column < table->columnCount(); ++column)
        table->setColumnWidth(column, metrics.horizontalAdvance(titles[column]) + 24);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setDefaultSectionSize(24);
    table->setWordWrap(false);
    return table;
}

// The stretch is added before the column is returned, so a widget the caller adds afterwards sits
// below it at the bottom, as m_reset does.
QVBoxLayout* sideButtons(QHBoxLayout* row, std::initializer_list<QPushButton*> buttons) {
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons) {
        button->setFixedWidth(130);
        column->addWidget(button);
    }
    column->addStretch(1);
    row->addLayout(column);
    return column;
}

} // namespace

// Dialogs run modally through exec() unless setDialogRunner replaces the runner.
ChatbotEditorPanel::ChatbotEditorPanel(Database& db, Dialogs& dialogs, Clock& clock,
                                       ActionRunner run, QWidget* parent)
    : QWidget{parent}
    , m_store{db}
    , m_dialogs{dialogs}
    , m_clock{clock}
    , m_run{std::move(run)}
    , m_runDialog{[](QDialog& dialog) { dialog.exec(); }} {
    auto* layout = new QVBoxLayout{this};
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel{QStringLiteral("Habilitar mensagens"), this});
    // The three sections share the height in the ratio 3:2:1.
    layout->addWidget(buildEntries(), 3);
    layout->addWidget(buildButtons(), 2);
    layout->addWidget(buildWords(), 1);
}

QWidget* ChatbotEditorPanel::buildEntries() {
    auto* box = new QWidget{this};
    auto* row = new QHBoxLayout{box};
    row->setContentsMargins(0, 0, 0, 0);
    QStringList titles;
    for (const EntryColumn& column : kEntryColumns)
        titles.append(QString::fromUtf8(column.title));
    m_entries = grid(titles, box);
    m_entries->setObjectName(QStringLiteral("entriesGrid"));
    // Column 4 holds Codigo, which entryEdited and deleteEntry read back from the cell text. It
    // therefore stays in the grid, only hidden.
    m_entries->setColumnHidden(4, true);
    m_entries->setColumnWidth(0, 130);
    m_entries->setColumnWidth(1, 260);
    row->addWidget(m_entries, 1);
    m_add = new QPushButton{QStringLiteral("Adicionar"), box};
    m_edit = new QPushButton{QStringLiteral("Editar"), box};
    m_reset = new QPushButton{QStringLiteral("Resetar"), box};
    m_reset->setFixedWidth(130);
    sideButtons(row, {m_add, m_edit})->addWidget(m_reset);
    // The filter catches the Delete key on this grid, as it does on the other two; see
    // eventFilter.
    m_entries->installEventFilter(this);
    connect(m_entries, &QTableWidget::itemChanged, this, &ChatbotEditorPanel::entryEdited);
    connect(m_entries, &QTableWidget::cellClicked, this, &ChatbotEditorPanel::entryClicked);
    connect(m_add, &QPushButton::clicked, this, &ChatbotEditorPanel::addEntry);
    connect(m_edit, &QPushButton::clicked, this, &ChatbotEditorPanel::editEntry);
    connect(m_reset, &QPushButton::clicked, this, &ChatbotEditorPanel::resetAll);
    return box;
}

QWidget* ChatbotEditorPanel::buildButtons() {
    auto* box = new QWidget{this};
    auto* row = new QHBoxLayout{box};
    row->setContentsMargins(0, 0, 0, 0);
    m_buttons = grid(
        {QStringLiteral("Identificação"), QStringLiteral("Rótulo"), QStringLiteral("Resposta")},
        box);
    m_buttons->setObjectName(QStringLiteral("buttonsGrid"));
    // This grid is read-only; buttons change only through the dialogs and the Delete key.
    m_buttons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_buttons->setColumnWidth(0, 160);
    m_buttons->setColumnWidth(1, 260);
    row->addWidget(m_buttons, 1);
    m_addButton = new QPushButton{QStringLiteral("Adicionar botão"), box};
    m_removeButtons = new QPushButton{QStringLiteral("Remover botões"), box};
    sideButtons(row, {m_addButton, m_removeButtons});
    m_buttons->installEventFilter(this);
    connect(m_addButton, &QPushButton::clicked, this, &ChatbotEditorPanel::addButtons);
    connect(m_removeButtons, &QPushButton::clicked, this, &ChatbotEditorPanel::removeButtons);
    return box;
}

// The start words open a conversation with the main menu; without a way to edit them here
// the chatbot could only be set up by editing the database file.
QWidget* ChatbotEditorPanel::buildWords() {
    auto* box = new QWidget{this};
    auto* row = new QHBoxLayout{box};
    row->setContentsMargins(0, 0, 0, 0);
    m_words = grid({QStringLiteral("Palavras de início")}, box);
    m_words->setObjectName(QStringLiteral("startWords"));
    row->addWidget(m_words, 1);
    m_addWord = new QPushButton{QStringLiteral("Adicionar palavra"), box};
    sideButtons(row, {m_addWord});
    m_words->installEventFilter(this);
    connect(m_words, &QTableWidget::itemChanged, this, &ChatbotEditorPanel::wordEdited);
    // closeEditor fires after an edit ends, including one left blank, which is when a new word row
    // is cleaned up.
    connect(m_words->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            &ChatbotEditorPanel::wordEditorClosed);
    connect(m_addWord, &QPushButton::clicked, this, &ChatbotEditorPanel::addWord);
    return box;
}

void ChatbotEditorPanel::setDialogRunner(DialogRunner runner) {
    m_runDialog = std::move(runner);
}

void ChatbotEditorPanel::reload() {
    fillEntries();
    fillButtons();
    fillWords();
}

void ChatbotEditorPanel::fillEntries() {
    const QList<KeyedReplyEntry> rows = m_store.entries();
    // The rollback restores m_filling when the scope ends, even if an exception escapes the loop,
    // so later user edits are not ignored.
    const QScopedValueRollback filling{m_filling, true};
    // Setting the count to zero first drops every old item, so old and new rows never mix.
    m_entries->setRowCount(0);
    m_entries->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < static_cast<int>(std::size(kEntryColumns)); ++column)
            m_entries->setItem(row, column,
                               cell(valueOf(rows[row].entry, rows[row].Codigo, column),
                                    kEntryColumns[column].kind));
}

// The label, as the customer sees the button; a button whose press nothing answers is
// marked, so a menu that leads nowhere shows before a customer finds it.
void ChatbotEditorPanel::fillButtons(const std::optional<QString>& identificacao) {
    // The read happens before m_buttonsOf is set, so a failed read keeps the previous filter.
    const QList<ShownButton> rows = m_store.shownButtons(identificacao);
    // The filter is remembered so that refreshButtonMarks refills the grid with the same entry.
    m_buttonsOf = identificacao;
    m_buttons->setRowCount(0);
    m_buttons->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const ShownButton& button = rows[row];
        auto* rotulo = new QTableWidgetItem{button.label};
        // The grid shows the label, but a delete names the button by this stored value.
        rotulo->setData(kStoredRotulo, button.stored.Rotulo);
        m_buttons->setItem(row, 0, new QTableWidgetItem{button.stored.IdentificaBotao});
        m_buttons->setItem(row, 1, rotulo);
        m_buttons->setItem(row, 2, new QTableWidgetItem{button.answered ? QString{} : kNoReply});
        if (!button.answered)
            markUnanswered(row);
    }
}

void ChatbotEditorPanel::markUnanswered(int row) {
    for (int column = 0; column < m_buttons->columnCount(); ++column) {
        QTableWidgetItem* item = m_buttons->item(row, column);
        // The whole row of an unanswered button gets a light red background and the same tooltip.
        item->setBackground(QColor{0xFF, 0xE0, 0xE0});
        item->setToolTip(kNoReplyTip);
    }
}

void ChatbotEditorPanel::fillWords() {
    const QList<StartWord> rows = m_store.startWords();
    const QScopedValueRollback filling{m_filling, true};
    m_words->setRowCount(0);
    m_words->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        auto* item = new QTableWidgetItem{rows[row].MsgsInicio};
        // A key in UserRole marks a stored word. A row without one was added by addWord and not
        // yet reread.
        item->setData(Qt::UserRole, rows[row].Codigo);
        m_words->setItem(row, 0, item);
    }
}

void ChatbotEditorPanel::act(const QString& what, const std::function<void()>& action) {
    // The reload runs even when the action failed, as a separate step with its own failure
    // message.
    m_run(what, action);
    m_run(QStringLiteral("reabrir as mensagens do Chatbot"), [this] { reload(); });
}

void ChatbotEditorPanel::entryEdited(QTableWidgetItem* item) {
    if (m_filling)
        return;
    // item->column() indexes kEntryColumns directly, so the grid must keep the columns in that
    // order.
    const EntryColumn& column = kEntryColumns[item->column()];
    // The row's key is read back from the hidden column's text.
    const qint64 codigo = m_entries->item(item->row(), 4)->text().toLongLong();
    const QVariant value = column.kind == Kind::Flag ? QVariant{item->checkState() == Qt::Checked}
                                                     : QVariant{item->text()};
    // Only a successful change to column 0, the identifier, refreshes the button marks, because a
    // rename can answer a button or leave one unanswered.
    const QString field = QString::fromUtf8(column.field);
    // The cell keeps the value typed; only a failed write rereads the grid.
    if (!m_run(QStringLiteral("alterar a mensagem"),
               [this, codigo, field, value] { m_store.setEntryField(codigo, field, value); }))
        m_run(QStringLiteral("reabrir as mensagens do Chatbot"), [this] { fillEntries(); });
    else if (item->column() == 0)
        refreshButtonMarks();
}

// A renamed entry or start word may answer a button, or leave one unanswered.
void ChatbotEditorPanel::refreshButtonMarks() {
    // Refills with the remembered filter, so the button grid keeps showing the same entry.
    m_run(QStringLiteral("reabrir os botões"), [this] { fillButtons(m_buttonsOf); });
}

void ChatbotEditorPanel::wordEdited(QTableWidgetItem* item) {
    if (m_filling)
        return;
    // A row without a key came from addWord, so its text is inserted rather than updated.
    if (!item->data(Qt::UserRole).isValid()) {
        newWordTyped(item->text());
        return;
    }
    const qint64 codigo = item->data(Qt::UserRole).toLongLong();
    // A failed update rereads the words so the cell shows the stored text again. A successful one
    // refreshes the button marks, since a start word can answer a button.
    const QString word = item->text();
    if (!m_run(QStringLiteral("alterar a palavra de início"),
               [this, codigo, word] { m_store.setStartWord(codigo, word); }))
        m_run(QStringLiteral("reabrir as palavras de início"), [this] { fillWords(); });
    else
        refreshButtonMarks();
}

void ChatbotEditorPanel::entryClicked(int row) {
    // Clicking any cell of a row limits the button grid to that row's identifier.
    const QString identificacao = m_entries->item(row, 0)->text();
    m_run(QStringLiteral("mostrar os botões da mensagem"),
          [this, identificacao] { fillButtons(identificacao); });
}

// An open cell editor takes the keys itself, so a Delete typed there edits the text.
bool ChatbotEditorPanel::eventFilter(QObject* watched, QEvent* event) {
    // Other objects, other events, other keys, and a grid with no current row all pass to the base
    // filter.
    const auto* table = qobject_cast<QTableWidget*>(watched);
    if (!table || event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Delete || table->currentRow() < 0)
        return QWidget::eventFilter(watched, event);
    const struct {
        QTableWidget* grid;
        void (ChatbotEditorPanel::*remove)();
    } actions[]{{m_entries, &ChatbotEditorPanel::deleteEntry},
                {m_buttons, &ChatbotEditorPanel::deleteButton},
                {m_words, &ChatbotEditorPanel::deleteWord}};
    // Only the grid that matches asks for confirmation. The Delete key press is consumed even when
    // the user declines.
    for (const auto& action : actions)
        if (action.grid == table && m_dialogs.confirm(kConfirmDelete))
            (this->*action.remove)();
    return true;
}

void ChatbotEditorPanel::deleteEntry() {
    // currentRow is at least 0 here, because eventFilter checked it.
    const qint64 codigo = m_entries->item(m_entries->currentRow(), 4)->text().toLongLong();
    act(QStringLiteral("excluir a mensagem"), [this, codigo] { m_store.deleteEntry(codigo); });
}

void ChatbotEditorPanel::deleteButton() {
    const int row = m_buttons->currentRow();
    // The button is named by its identification text and its stored label, not by the label shown.
    const EditorButton button{m_buttons->item(row, 0)->text(),
                              m_buttons->item(row, 1)->data(kStoredRotulo).toString()};
    act(QStringLiteral("excluir o botão"), [this, button] { m_store.deleteButton(button); });
}

void ChatbotEditorPanel::deleteWord() {
    const qint64 codigo = m_words->item(m_words->currentRow(), 0)->data(Qt::UserRole).toLongLong();
    act(QStringLiteral("excluir a palavra de início"),
        [this, codigo] { m_store.deleteStartWord(codigo); });
}

// The row exists only in the grid until a word is typed into it: a start word stored blank
// would be left behind by every edit abandoned on the way.
void ChatbotEditorPanel::addWord() {
    {
        // While m_filling is set, wordEdited ignores the blank item.
        const QScopedValueRollback filling{m_filling, true};
        const int row = m_words->rowCount();
        m_words->insertRow(row);
        m_words->setItem(row, 0, new QTableWidgetItem);
    }
    // The new row opens for editing at once.
    m_words->setCurrentCell(m_words->rowCount() - 1, 0);
    m_words->editItem(m_words->currentItem());
}

// Stored as typed; the grid is reread once the editor has closed, which also takes away a
// row left blank.
void ChatbotEditorPanel::newWordTyped(const QString& word) {
    // Blank text stores nothing, and wordEditorClosed's reread then removes the row.
    if (!word.trimmed().isEmpty())
        m_run(QStringLiteral("adicionar a palavra de início"),
              [this, word] { m_store.addStartWord(word); });
}

void ChatbotEditorPanel::wordEditorClosed() {
    // Looks for any row without a key, which is a row added by addWord whether or not its word was
    // stored. Typing "OI", for example, stores the word, but the item still has no key until this
    // reread gives it its Codigo.
    bool newRow = false;
    for (int row = 0; row < m_words->rowCount() && !newRow; ++row) {
        const QTableWidgetItem* item = m_words->item(row, 0);
        newRow = !item || !item->data(Qt::UserRole).isValid();
    }
    if (newRow)
        m_run(QStringLiteral("reabrir as palavras de início"), [this] {
            fillWords();
            fillButtons(m_buttonsOf);
        });
}

void ChatbotEditorPanel::addEntry() {
    // The dialog lives on the stack while m_runDialog runs it.
    AddEntryDialog dialog{{m_store, m_dialogs, m_clock, m_run}, this};
    m_runDialog(dialog);
    // The empty action leaves act() with only the reload, so the grids show what was changed while
    // the dialog was open.
    act(QStringLiteral("reabrir as mensagens do Chatbot"), [] {});
}

void ChatbotEditorPanel::editEntry() {
    const int row = m_entries->currentRow();
    // With no row selected, nothing opens.
    if (row < 0)
        return;
    const QString identificacao = m_entries->item(row, 0)->text();
    const QString mensagem = m_entries->item(row, 1)->text();
    EditEntryDialog dialog{{m_store, m_dialogs, m_clock, m_run}, this};
    bool loaded = false;
    // The load runs through the runner, so a failed read is reported and loaded stays false, and
    // the dialog is then not shown.
    m_run(QStringLiteral("abrir a mensagem"),
          [&] { loaded = dialog.load(identificacao, mensagem); });
    if (loaded)
        m_runDialog(dialog);
    act(QStringLiteral("reabrir as mensagens do Chatbot"), [] {});
}

void ChatbotEditorPanel::resetAll() {
    // Nothing is deleted unless the user confirms the warning.
    if (!m_dialogs.confirm(kConfirmReset))
        return;
    act(QStringLiteral("apagar as mensagens e botões do Chatbot"), [this] { m_store.reset(); });
}

// Shared by both button dialogs: D must be built from the store, the dialogs and the runner, and
// must provide load(). Afterwards the button grid is refilled by fillButtons() with no argument
// rather than with m_buttonsOf, even when the dialog was not shown.
template <class D> void ChatbotEditorPanel::runButtonDialog() {
    D dialog{{m_store, m_dialogs, m_run}, this};
    bool loaded = false;
    m_run(QStringLiteral("abrir os botões"), [&] { loaded = dialog.load(); });
    if (loaded)
        m_runDialog(dialog);
    m_run(QStringLiteral("reabrir os botões"), [this] { fillButtons(); });
}

void ChatbotEditorPanel::addButtons() {
    runButtonDialog<TAddBotoes>();
}

void ChatbotEditorPanel::removeButtons() {
    runButtonDialog<RemoveButtonsDialog>();
}

} // namespace tulipax
