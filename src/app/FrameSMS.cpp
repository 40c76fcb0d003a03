/*
 * Builds the SMS campaign page: a one-line message editor with a character counter, a tag list, a
 * grid of imported numbers, and a button row with a progress line. Every button action runs
 * through the ActionRunner under a description. Sending composes each row's message from the text
 * and tags, then hands the rows to SmsCampaign. The campaign's rowStarted, rowFinished and
 * finished signals drive the progress labels, row colours and final report. After a campaign, or
 * after Limpar, the data rows are emptied but kept.
 */
#include "app/FrameSMS.h"

#include "app/SpreadsheetTableWidget.h"
#include "platform/Dialogs.h"
#include "platform/PlatformServices.h"
#include "sms/ModemOutcome.h"
#include "sms/SmsCampaign.h"
#include "sms/SmsText.h"
#include "spreadsheet/SpreadsheetImporter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace tulipax {
namespace {

// Until a list is imported, the list is one header row of eight columns.
constexpr int kInitialColumns = 8;
// Wide enough for a column letter, narrow enough that a composed message leaves the number
// and the tag columns in sight.
constexpr int kMinColumnWidth = 60;
// Upper bound for a column after resizeColumnsToContents, so one long cell cannot take the whole
// grid width.
constexpr int kMaxColumnWidth = 360;
// Row backgrounds for a sent message and a failed message.
const QColor kSentColour{0xd8, 0xf0, 0xd8};
const QColor kFailedColour{0xf6, 0xd0, 0xd0};

// An SMS is one line: Enter is refused and pasted line breaks become spaces. Leaving the
// box takes the accents out, since not every phone shows them.
class SmsMessageEdit final : public QPlainTextEdit {
public:
    // The callback runs in place of each refused Enter; the page uses it to tell the user why.
    SmsMessageEdit(std::function<void()> lineBreakRefused, QWidget* parent)
        : QPlainTextEdit{parent}
        , m_lineBreakRefused{std::move(lineBreakRefused)} {}

protected:
    // Return and keypad Enter are swallowed and reported; every other key goes to the editor as
    // usual.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
            return QPlainTextEdit::keyPressEvent(event);
        event->accept();
        m_lineBreakRefused();
    }
    // Only the plain text of the pasted data is taken. Any run of CR, LF or Unicode line and
    // paragraph separators becomes one space, so "a\r\n\nb" pastes as "a b".
    void insertFromMimeData(const QMimeData* source) override {
        static const QRegularExpression lineBreaks{QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+")};
        insertPlainText(source->text().replace(lineBreaks, QStringLiteral(" ")));
    }
    // Text that already has no accents is left alone. Otherwise the text is replaced and the
    // cursor keeps its position, clamped to the new length.
    void focusOutEvent(QFocusEvent* event) override {
        const QString plain = SmsText::withoutAccents(toPlainText());
        if (plain != toPlainText()) {
            QTextCursor cursor = textCursor();
            const int position = cursor.position();
            setPlainText(plain);
            cursor.setPosition(std::min(position, static_cast<int>(plain.size())));
            setTextCursor(cursor);
        }
        QPlainTextEdit::focusOutEvent(event);
    }

private:
    std::function<void()> m_lineBreakRefused;
};

// Shared setup for the number and tag grids: no in-place editing and single whole-row selection.
QTableWidget* readOnlyTable(QWidget* parent) {
    auto* table = new QTableWidget{parent};
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    return table;
}

// The header row's text names the column; an empty header cell shows the column letter.
QString columnCaption(const SpreadsheetGrid& grid, int column) {
    const QString caption = grid.cell(0, column).trimmed();
    if (!caption.isEmpty())
        return caption;
    QString letters;
    // Spreadsheet-style letters: column 0 is A, 25 is Z and 26 is AA. For column 27, n=28 gives
    // (27%26)=1, which is B; then n=1 gives A, so the caption is "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar{u'A' + (n - 1) % 26});
    return letters;
}

} // namespace

// The campaign is parented to the page and gets the platform clock and random source. The message
// column and the numbers grid share the width 2 to 3.
TFrame9::TFrame9(SmsSender& modem, const PlatformServices& platform, ActionRunner run,
                 QWidget* parent)
    : PageFrame{QStringLiteral("Envio SMS"), parent}
    , m_dialogs{*platform.dialogs}
    , m_run{std::move(run)}
    , m_campaign{new SmsCampaign{modem, *platform.clock, *platform.random, this}}
    , m_numbers{1, kInitialColumns} {
    auto* columns = new QHBoxLayout;
    body()->addLayout(columns, 1);
    columns->setSpacing(18);
    columns->addWidget(buildMessageColumn(), 2);
    m_numberGrid = readOnlyTable(this);
    m_numberGrid->setObjectName(QStringLiteral("StringGrid1"));
    m_numberGrid->setWordWrap(false);
    columns->addWidget(m_numberGrid, 3);
    body()->addWidget(buildButtonRow());
    connectControls();
    // Draws the initial list and leaves the page idle, with the progress line hidden.
    showNumbers();
    setSending(false);
}

TFrame9::~TFrame9() = default;

QWidget* TFrame9::buildMessageColumn() {
    auto* column = new QWidget{this};
    auto* layout = new QVBoxLayout{column};
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel{QStringLiteral("Mensagem"), column});
    // Enter in the message box leads to refuseLineBreak's notice instead of a new line.
    m_message = new SmsMessageEdit{[this] { refuseLineBreak(); }, column};
    m_message->setObjectName(QStringLiteral("Memo1"));
    m_message->setMaximumHeight(110);
    layout->addWidget(m_message);
    // The counter starts at the value for empty text and is kept current by connectControls.
    m_counter = new QLabel{SmsText::counterText({}), column};
    layout->addWidget(m_counter);
    layout->addSpacing(8);
    layout->addWidget(new QLabel{QStringLiteral("Nome da tag"), column});
    auto* tagRow = new QHBoxLayout;
    layout->addLayout(tagRow);
    m_tagName = new QLineEdit{column};
    m_tagName->setObjectName(QStringLiteral("Edit1"));
    m_tagName->setPlaceholderText(QStringLiteral("ex.: #nome"));
    m_addTag = new QPushButton{QStringLiteral("Adicionar Tag"), column};
    m_removeTag = new QPushButton{QStringLiteral("Remover Tag"), column};
    tagRow->addWidget(m_tagName, 1);
    tagRow->addWidget(m_addTag);
    tagRow->addWidget(m_removeTag);
    m_tagGrid = readOnlyTable(column);
    m_tagGrid->setObjectName(QStringLiteral("tags"));
    m_tagGrid->setColumnCount(1);
    m_tagGrid->setHorizontalHeaderLabels({QStringLiteral("TAG")});
    m_tagGrid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_tagGrid, 1);
    return column;
}

QWidget* TFrame9::buildButtonRow() {
    auto* row = new QWidget{this};
    auto* layout = new QHBoxLayout{row};
    layout->setContentsMargins(0, 0, 0, 0);
    m_import = new QPushButton{QStringLiteral("Importar Lista"), row};
    m_send = new QPushButton{QStringLiteral("Enviar"), row};
    m_clear = new QPushButton{QStringLiteral("Limpar"), row};
    for (QPushButton* button : {m_import, m_send, m_clear})
        layout->addWidget(button);
    layout->addSpacing(18);
    // The progress line reads "Enviando <row> de <total>": rowStarted fills slots 1 and 3, and
    // slots 0 and 2 hold fixed words.
    const QString texts[] = {QStringLiteral("Enviando"), {}, QStringLiteral("de"), {}};
    for (std::size_t i = 0; i < m_status.size(); ++i) {
        m_status[i] = new QLabel{texts[i], row};
        // Not "Label<n>": the main window's style sheet colours its own header labels so.
        m_status[i]->setObjectName(QStringLiteral("smsProgress%1").arg(i));
        layout->addWidget(m_status[i]);
    }
    layout->addStretch(1);
    return row;
}

void TFrame9::connectControls() {
    connect(m_message, &QPlainTextEdit::textChanged, this,
            [this] { m_counter->setText(SmsText::counterText(m_message->toPlainText())); });
    // action() turns a member step into a click handler that hands m_run the description and a
    // callable running that step.
    const auto action = [this](const QString& what, void (TFrame9::*step)()) {
        return [this, what, step] { m_run(what, [this, step] { (this->*step)(); }); };
    };
    connect(m_addTag, &QPushButton::clicked, this,
            action(QStringLiteral("adicionar a tag"), &TFrame9::addTag));
    connect(m_removeTag, &QPushButton::clicked, this,
            action(QStringLiteral("remover a tag"), &TFrame9::removeCurrentTag));
    connect(m_import, &QPushButton::clicked, this,
            action(QStringLiteral("importar a lista de números"), &TFrame9::importList));
    connect(m_send, &QPushButton::clicked, this,
            action(QStringLiteral("enviar as mensagens SMS"), &TFrame9::sendAll));
    connect(m_clear, &QPushButton::clicked, this,
            action(QStringLiteral("limpar a página de SMS"), &TFrame9::clearAll));
    // The campaign's progress, per-row result and final totals come back to the page through these
    // three signals.
    connect(m_campaign, &SmsCampaign::rowStarted, this, &TFrame9::rowStarted);
    connect(m_campaign, &SmsCampaign::rowFinished, this, &TFrame9::rowFinished);
    connect(m_campaign, &SmsCampaign::finished, this, &TFrame9::campaignFinished);
}

void TFrame9::setPacingClock(Clock& clock) {
    m_campaign->setClock(clock);
}

// Tag names in grid order, as composeMessages receives them.
QStringList TFrame9::tags() const {
    QStringList names;
    for (int row = 0; row < m_tagGrid->rowCount(); ++row)
        names << m_tagGrid->item(row, 0)->text();
    return names;
}

bool TFrame9::sending() const {
    return m_campaign->running();
}

void TFrame9::refuseLineBreak() {
    m_dialogs.message(QStringLiteral("Não é permitido quebra de linha em mensagens SMS"));
}

// tagRefusal sees the typed name and the current tag count. A non-empty reply is the reason shown,
// and nothing is added.
void TFrame9::addTag() {
    const QString name = m_tagName->text();
    if (const QString refused = SmsText::tagRefusal(name, m_tagGrid->rowCount());
        !refused.isEmpty()) {
        m_dialogs.error(refused);
        m_tagName->setFocus();
        return;
    }
    const int row = m_tagGrid->rowCount();
    m_tagGrid->insertRow(row);
    m_tagGrid->setItem(row, 0, std::make_unique<QTableWidgetItem>(name).release());
    m_tagGrid->setCurrentCell(row, 0);
    m_tagName->clear();
    m_tagName->setFocus();
}

// The tag last added is current until the user picks another.
void TFrame9::removeCurrentTag() {
    const int count = m_tagGrid->rowCount();
    if (count == 0)
        return;
    const int current = m_tagGrid->currentRow();
    // When the current row is -1 or out of range, the last row is removed instead.
    m_tagGrid->removeRow(current >= 0 && current < count ? current : count - 1);
}

void TFrame9::importList() {
    const QString path = m_dialogs.openFileName(
        QStringLiteral("Importar Lista"),
        QStringLiteral("Planilhas (*.xlsx *.xlsm *.ods *.xls);;Todos os arquivos (*)"));
    if (path.isEmpty())
        return;
    // The chosen sheet is imported into m_numbers, and the grid is then redrawn from it.
    SpreadsheetImporter{}.importInto(path, m_numbers);
    showNumbers();
}

void TFrame9::sendAll() {
    const QString message = m_message->toPlainText();
    if (message.trimmed().isEmpty()) {
        m_dialogs.error(QStringLiteral("Digite a mensagem"));
        return;
    }
    // A list without a single number (none imported, or emptied by the last campaign) has
    // nothing to send and nothing to report as sent.
    if (!hasNumbers()) {
        m_dialogs.information(QStringLiteral(
            "A lista não tem números para enviar. Importe a lista antes de enviar."));
        return;
    }
    // Controls are locked before composing, so the text and the list cannot change while rows are
    // filled and sent.
    setSending(true);
    // composeMessages works on m_numbers with the text and the tag names. The grid is redrawn so
    // its content is current before the campaign starts.
    SmsText::composeMessages(message, tags(), m_numbers);
    showNumbers();
    m_campaign->start(SmsCampaign::itemsOf(m_numbers));
}

// Row 0 is the header. The check is true at the first data row whose number cell is not blank.
bool TFrame9::hasNumbers() const {
    for (int row = 1; row < m_numbers.rowCount(); ++row)
        if (!m_numbers.cell(row, SmsText::kNumberColumn).trimmed().isEmpty())
            return true;
    return false;
}

// row counts over m_numbers, where row 0 is the header, while the grid has no header row, so row 1
// selects the grid's first line.
void TFrame9::rowStarted(int row, int /*index*/, int total) {
    m_status[1]->setText(QString::number(row));
    m_status[3]->setText(QString::number(total));
    m_numberGrid->selectRow(row - 1);
}

// The failed row is coloured first; then each failure gets its own box naming that row.
void TFrame9::rowFinished(int row, const ModemOutcome& outcome) {
    markRow(row, outcome);
    if (!outcome.ok())
        m_dialogs.error(QStringLiteral("Ao enviar a mensagem de SMS número %1 foi detectado um "
                                       "erro e a mensagem não será enviada. Continue")
                            .arg(row));
}

// A cell without an item gets one, so every column of the row shows the colour. The tooltip is
// "Enviada" or the modem's error text.
void TFrame9::markRow(int row, const ModemOutcome& outcome) {
    const QColor colour = outcome.ok() ? kSentColour : kFailedColour;
    const QString tip = outcome.ok() ? QStringLiteral("Enviada") : outcome.error;
    for (int column = 0; column < m_numberGrid->columnCount(); ++column) {
        QTableWidgetItem* item = m_numberGrid->item(row - 1, column);
        if (!item) {
            item = std::make_unique<QTableWidgetItem>().release();
            m_numberGrid->setItem(row - 1, column, item);
        }
        item->setBackground(colour);
        item->setToolTip(tip);
    }
}

// The reported total is sent plus failed, so 8 sent and 2 failed reads "8 de 10". The page is then
// reset as clearAll does, with the controls unlocked.
void TFrame9::campaignFinished(int sent, int failed) {
    if (failed == 0)
        m_dialogs.information(QStringLiteral("Mensagens enviadas com sucesso!"));
    else
        m_dialogs.warning(QStringLiteral("Envio concluído: %1 de %2 mensagens enviadas. As "
                                         "mensagens com erro não foram enviadas.")
                              .arg(sent)
                              .arg(sent + failed));
    // Only one tag, the current or the last, is removed, not the whole tag list.
    removeCurrentTag();
    setSending(false);
    m_message->clear();
    emptyDataRows();
}

// Same reset as after a campaign, minus the report and unlocking.
void TFrame9::clearAll() {
    removeCurrentTag();
    m_message->clear();
    emptyDataRows();
}

// While a campaign runs the page only shows its progress.
void TFrame9::setSending(bool sending) {
    // Every input and button is locked while sending; only the progress labels stay live.
    for (QWidget* control : std::initializer_list<QWidget*>{m_message, m_tagName, m_addTag,
                                                            m_removeTag, m_import, m_send, m_clear})
        control->setEnabled(!sending);
    for (QLabel* label : m_status)
        label->setVisible(sending);
    // The row and total slots are blanked, so the previous campaign's numbers do not show before
    // the first rowStarted.
    if (sending) {
        m_status[1]->clear();
        m_status[3]->clear();
    }
}

// The row count stays, so the header and the list's size remain for the next campaign.
void TFrame9::emptyDataRows() {
    // Starting at row 1 keeps the header row's captions.
    for (int row = 1; row < m_numbers.rowCount(); ++row)
        for (int column = 0; column < m_numbers.columnCount(); ++column)
            m_numbers.setCell(row, column, {});
    showNumbers();
}

// fillTableWidget copies the whole list, including its header row. That row is then removed and
// turned into column captions, with painting held off until the widths are set.
void TFrame9::showNumbers() {
    fillTableWidget(m_numbers, *m_numberGrid);
    m_numberGrid->setUpdatesEnabled(false);
    // The header row becomes the column captions.
    if (m_numberGrid->rowCount() > 0)
        m_numberGrid->removeRow(0);
    QStringList captions;
    for (int column = 0; column < m_numbers.columnCount(); ++column)
        captions << columnCaption(m_numbers, column);
    m_numberGrid->setHorizontalHeaderLabels(captions);
    // Widths first fit the contents and are then clamped to the 60 to 360 pixel range.
    m_numberGrid->resizeColumnsToContents();
    for (int column = 0; column < m_numberGrid->columnCount(); ++column)
        m_numberGrid->setColumnWidth(column, std::clamp(m_numberGrid->columnWidth(column),
                                                        kMinColumnWidth, kMaxColumnWidth));
    m_numberGrid->setUpdatesEnabled(true);
}

} // namespace tulipax
