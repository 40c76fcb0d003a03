/*
 * Builds and runs the SMS page: a message column with counter, uncarried-character warning and tag
 * list, a read-only number grid, and a button row with a progress line. Each button goes through
 * the window's action boundary m_run, with a description of its action. The number list lives in
 * m_numbers, filled by the background SpreadsheetImportTask and copied into the table by
 * showNumbers, which drops the header row so table row r shows grid row r + 1. Sending composes
 * every row into m_numbers, then SmsCampaign reports each row back through signals that colour the
 * table, and its end empties the list.
 */
#include "sms/widgets/SmsPage.h"

#include "platform/Dialogs.h"
#include "platform/PlatformServices.h"
#include "sms/ModemOutcome.h"
#include "sms/SmsCampaign.h"
#include "sms/SmsText.h"
#include "spreadsheet/SpreadsheetError.h"
#include "spreadsheet/SpreadsheetImportTask.h"
#include "spreadsheet/SpreadsheetImporter.h"
#include "widgets/SpreadsheetImportProgress.h"
#include "widgets/SpreadsheetTableWidget.h"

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

// One header row by eight columns covers column 0, the six tag columns and message column 7 before
// any list is imported.
constexpr int kInitialColumns = 8;
// Wide enough for a column letter, narrow enough that a composed message leaves the number
// and the tag columns in sight.
constexpr int kMinColumnWidth = 60;
constexpr int kMaxColumnWidth = 360;
// These are the row backgrounds markRow paints for a sent, failed or skipped row; emptyDataRows
// wipes them by redrawing the grid.
const QColor kSentColour{0xd8, 0xf0, 0xd8};
const QColor kFailedColour{0xf6, 0xd0, 0xd0};
const QColor kSkippedColour{0xee, 0xee, 0xee};

// Leaves the cursor where it was, as far as the shorter text allows.
void removeAccents(QPlainTextEdit& edit) {
    const QString plain = SmsText::withoutAccents(edit.toPlainText());
    // Returning early avoids setPlainText, which clears the undo history, moves the cursor and
    // emits textChanged.
    if (plain == edit.toPlainText())
        return;
    QTextCursor cursor = edit.textCursor();
    const int position = cursor.position();
    edit.setPlainText(plain);
    cursor.setPosition(std::min(position, static_cast<int>(plain.size())));
    edit.setTextCursor(cursor);
}

// An SMS is one line: Enter is refused and pasted line breaks become spaces. Leaving the
// box takes the accents out, since not every phone shows them.
class SmsMessageEdit final : public QPlainTextEdit {
public:
    SmsMessageEdit(std::function<void()> lineBreakRefused, QWidget* parent)
        : QPlainTextEdit{parent}
        , m_lineBreakRefused{std::move(lineBreakRefused)} {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
            return QPlainTextEdit::keyPressEvent(event);
        // Accepting the event keeps Enter, and the keypad's Enter, from reaching the parent;
        // Shift+Enter is caught too, since only the key is checked.
        event->accept();
        m_lineBreakRefused();
    }
    void insertFromMimeData(const QMimeData* source) override {
        // Runs of CR, LF, line and paragraph separators become one space, so "a\r\nb" pastes as "a
        // b"; only the plain text of the data is used.
        static const QRegularExpression lineBreaks{QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+")};
        insertPlainText(source->text().replace(lineBreaks, QStringLiteral(" ")));
    }
    void focusOutEvent(QFocusEvent* event) override {
        removeAccents(*this);
        QPlainTextEdit::focusOutEvent(event);
    }

private:
    std::function<void()> m_lineBreakRefused;
};

QTableWidget* readOnlyTable(QWidget* parent) {
    auto* table = new QTableWidget{parent};
    // Cells cannot be edited and a click selects one whole row, which is how rowStarted marks the
    // row being sent.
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
    // This is bijective base 26 on column + 1: column 0 gives "A" and 25 gives "Z"; 26 gives n 27,
    // which yields "A" then "A", that is "AA".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar{u'A' + (n - 1) % 26});
    return letters;
}

} // namespace

SmsPage::SmsPage(SmsSender& modem, const PlatformServices& platform, ActionRunner run,
                 QWidget* parent)
    : PageFrame{QStringLiteral("Envio SMS"), parent}
    , m_dialogs{*platform.dialogs}
    , m_run{std::move(run)}
    , m_campaign{new SmsCampaign{modem, *platform.clock, *platform.random, this}}
    , m_listReader{new SpreadsheetImportTask{{}, this}}
    , m_numbers{1, kInitialColumns} {
    auto* columns = new QHBoxLayout;
    body()->addLayout(columns, 1);
    columns->setSpacing(18);
    columns->addWidget(buildMessageColumn(), 2);
    m_numberGrid = readOnlyTable(this);
    m_numberGrid->setObjectName(QStringLiteral("numberGrid"));
    m_numberGrid->setWordWrap(false);
    columns->addWidget(m_numberGrid, 3);
    body()->addWidget(buildButtonRow());
    m_importProgress = new SpreadsheetImportProgress{*m_listReader, this};
    body()->addWidget(m_importProgress);
    // Controls must exist before they are connected; setSending(false) then hides the progress
    // line and sets the buttons through updateActions.
    connectControls();
    showNumbers();
    setSending(false);
}

SmsPage::~SmsPage() = default;

QWidget* SmsPage::buildMessageColumn() {
    auto* column = new QWidget{this};
    auto* layout = new QVBoxLayout{column};
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel{QStringLiteral("Mensagem"), column});
    m_message = new SmsMessageEdit{[this] { refuseLineBreak(); }, column};
    m_message->setObjectName(QStringLiteral("messageMemo"));
    m_message->setMaximumHeight(110);
    layout->addWidget(m_message);
    // An empty message shows the full limit, "Caracteres restantes 144".
    m_counter = new QLabel{SmsText::counterText({}), column};
    layout->addWidget(m_counter);
    m_uncarried = new QLabel{column};
    m_uncarried->setObjectName(QStringLiteral("caracteresNaoEnviados"));
    m_uncarried->setWordWrap(true);
    m_uncarried->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_uncarried->hide();
    layout->addWidget(m_uncarried);
    layout->addSpacing(8);
    layout->addWidget(new QLabel{QStringLiteral("Nome da tag"), column});
    auto* tagRow = new QHBoxLayout;
    layout->addLayout(tagRow);
    m_tagName = new QLineEdit{column};
    m_tagName->setObjectName(QStringLiteral("tagNameEdit"));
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

QWidget* SmsPage::buildButtonRow() {
    auto* row = new QWidget{this};
    auto* layout = new QHBoxLayout{row};
    layout->setContentsMargins(0, 0, 0, 0);
    m_import = new QPushButton{QStringLiteral("Importar Lista"), row};
    m_send = new QPushButton{QStringLiteral("Enviar"), row};
    m_clear = new QPushButton{QStringLiteral("Limpar"), row};
    for (QPushButton* button : {m_import, m_send, m_clear})
        layout->addWidget(button);
    layout->addSpacing(18);
    // Slots 1 and 3 stay empty until rowStarted writes the row number and the total.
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

void SmsPage::connectControls() {
    connect(m_message, &QPlainTextEdit::textChanged, this, &SmsPage::messageChanged);
    // Wraps a member step in m_run with the text naming the action, so anything it throws is
    // reported by the window's boundary under that text.
    const auto action = [this](const QString& what, void (SmsPage::*step)()) {
        return [this, what, step] { m_run(what, [this, step] { (this->*step)(); }); };
    };
    connect(m_addTag, &QPushButton::clicked, this,
            action(QStringLiteral("adicionar a tag"), &SmsPage::addTag));
    connect(m_removeTag, &QPushButton::clicked, this,
            action(QStringLiteral("remover a tag"), &SmsPage::removeCurrentTag));
    connect(m_import, &QPushButton::clicked, this,
            action(QStringLiteral("importar a lista de números"), &SmsPage::importList));
    connect(m_send, &QPushButton::clicked, this,
            action(QStringLiteral("enviar as mensagens SMS"), &SmsPage::sendAll));
    connect(m_clear, &QPushButton::clicked, this,
            action(QStringLiteral("limpar a página de SMS"), &SmsPage::clearAll));
    connect(m_campaign, &SmsCampaign::rowStarted, this, &SmsPage::rowStarted);
    connect(m_campaign, &SmsCampaign::rowFinished, this, &SmsPage::rowFinished);
    connect(m_campaign, &SmsCampaign::rowSkipped, this, &SmsPage::rowSkipped);
    connect(m_campaign, &SmsCampaign::finished, this, &SmsPage::campaignFinished);
    connect(m_listReader, &SpreadsheetImportTask::finished, this, &SmsPage::listRead);
    connect(m_listReader, &SpreadsheetImportTask::failed, this, &SmsPage::listFailed);
    // The buttons that importList disabled are re-decided when the reader ends.
    connect(m_listReader, &SpreadsheetImportTask::ended, this, &SmsPage::updateActions);
}

void SmsPage::messageChanged() {
    // Called on every edit, including the clear at the end of a campaign, which resets the counter
    // to 144 and hides the notice.
    const QString message = m_message->toPlainText();
    m_counter->setText(SmsText::counterText(message));
    const QString notice = SmsText::uncarriedNotice(message);
    m_uncarried->setText(notice);
    m_uncarried->setVisible(!notice.isEmpty());
}

void SmsPage::showAsOpened() {
    if (sending())
        return;
    m_counter->setText(SmsText::counterText(m_message->toPlainText()));
    for (QLabel* label : m_status)
        label->setVisible(false);
}

void SmsPage::setPacingClock(Clock& clock) {
    m_campaign->setClock(clock);
}

QStringList SmsPage::tags() const {
    QStringList names;
    // Row order is tag order: the first row takes its values from column 1 (B).
    for (int row = 0; row < m_tagGrid->rowCount(); ++row)
        names << m_tagGrid->item(row, 0)->text();
    return names;
}

bool SmsPage::sending() const {
    return m_campaign->running();
}

bool SmsPage::importing() const {
    return m_listReader->running();
}

void SmsPage::refuseLineBreak() {
    m_dialogs.message(QStringLiteral("Não é permitido quebra de linha em mensagens SMS"));
}

void SmsPage::addTag() {
    const QString name = m_tagName->text();
    if (const QString refused = SmsText::tagRefusal(name, m_tagGrid->rowCount());
        !refused.isEmpty()) {
        m_dialogs.error(refused);
        m_tagName->setFocus();
        return;
    }
    // The name is stored as typed, spaces included, since composeMessages looks for it literally.
    const int row = m_tagGrid->rowCount();
    m_tagGrid->insertRow(row);
    m_tagGrid->setItem(row, 0, std::make_unique<QTableWidgetItem>(name).release());
    // Making the new row current is what lets removeCurrentTag remove the last tag added.
    m_tagGrid->setCurrentCell(row, 0);
    m_tagName->clear();
    m_tagName->setFocus();
}

// The tag last added is current until the user picks another.
void SmsPage::removeCurrentTag() {
    const int count = m_tagGrid->rowCount();
    if (count == 0)
        return;
    const int current = m_tagGrid->currentRow();
    // With no current row (-1) the last row goes, so three tags and no selection remove row 2.
    m_tagGrid->removeRow(current >= 0 && current < count ? current : count - 1);
}

// The list is read off the window's thread; the grid keeps its rows until the whole file
// was read, and keeps them for good when the reading fails or is cancelled.
void SmsPage::importList() {
    const QString path =
        m_dialogs.openFileName(QStringLiteral("Importar Lista"), SpreadsheetImporter::fileFilter());
    // A cancelled file dialog returns an empty path; a reader that will not start leaves the page
    // as it is.
    if (path.isEmpty() || !m_listReader->start(path))
        return;
    // Disables Importar, Enviar and Limpar while the reader runs.
    updateActions();
}

void SmsPage::listRead() {
    SpreadsheetGrid read = m_listReader->takeGrid();
    // swap leaves the old grid in read, which is destroyed when the method returns.
    m_numbers.swap(read);
    showNumbers();
}

void SmsPage::listFailed(const QString& message) {
    // Throwing inside m_run reports the failure through the same boundary and text as the Importar
    // button.
    m_run(QStringLiteral("importar a lista de números"),
          [&message] { throw SpreadsheetError{message}; });
}

void SmsPage::sendAll() {
    // As leaving the box would: a send started from the keyboard leaves it no chance.
    removeAccents(*m_message);
    const QString message = m_message->toPlainText();
    // A message of spaces only is refused too.
    if (message.trimmed().isEmpty()) {
        m_dialogs.error(QStringLiteral("Digite a mensagem"));
        return;
    }
    if (refuseUncarried())
        return;
    // A list without a single number (none imported, or emptied by the last campaign) has
    // nothing to send and nothing to report as sent.
    if (!hasNumbers()) {
        m_dialogs.information(QStringLiteral(
            "A lista não tem números para enviar. Importe a lista antes de enviar."));
        return;
    }
    // This must precede start: setSending(true) clears the row and total labels that rowStarted
    // fills in.
    setSending(true);
    // Composition writes the message and tag columns into m_numbers, and showNumbers puts them on
    // screen before the first row goes.
    SmsText::composeMessages(message, tags(), m_numbers);
    showNumbers();
    m_campaign->start(SmsCampaign::itemsOf(m_numbers));
}

// Characters the modem cannot carry would arrive as "?": the user removes or replaces them.
bool SmsPage::refuseUncarried() {
    const QString notice = SmsText::uncarriedNotice(m_message->toPlainText());
    if (notice.isEmpty())
        return false;
    m_dialogs.error(notice);
    m_message->setFocus();
    return true;
}

bool SmsPage::hasNumbers() const {
    // Starts at 1 to skip the header; a cell of spaces counts as empty.
    for (int row = 1; row < m_numbers.rowCount(); ++row)
        if (!m_numbers.cell(row, SmsText::kNumberColumn).trimmed().isEmpty())
            return true;
    return false;
}

void SmsPage::rowStarted(int row, int /*index*/, int total) {
    m_status[1]->setText(QString::number(row));
    m_status[3]->setText(QString::number(total));
    // row counts the header as 0 while the table has no header row, hence row - 1.
    m_numberGrid->selectRow(row - 1);
}

void SmsPage::rowFinished(int row, const ModemOutcome& outcome) {
    if (outcome.ok()) {
        markRow(row, kSentColour, QStringLiteral("Enviada"));
        return;
    }
    // The failure text becomes the row's tooltip and goes into the dialog as the reason.
    markRow(row, kFailedColour, outcome.error);
    m_dialogs.error(QStringLiteral("Ao enviar a mensagem de SMS número %1 foi detectado um erro e "
                                   "a mensagem não será enviada. Continue\n\nMotivo: %2")
                        .arg(row)
                        .arg(outcome.error));
}

// The number's cell is empty: it shows the status instead.
void SmsPage::rowSkipped(int row) {
    const QString status = QStringLiteral("Sem número");
    // markRow comes first because it creates any missing item, so item() below finds one.
    markRow(row, kSkippedColour, status);
    m_numberGrid->item(row - 1, SmsText::kNumberColumn)->setText(status);
}

void SmsPage::markRow(int row, const QColor& colour, const QString& tip) {
    // row is in m_numbers numbering; every table column gets the colour and the status as tooltip,
    // and a cell without an item gets an empty one.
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

void SmsPage::campaignFinished(int sent, int failed, int skipped) {
    const SmsText::CampaignSummary summary = SmsText::campaignSummary(sent, failed, skipped);
    if (summary.allSent)
        m_dialogs.information(summary.text);
    else
        m_dialogs.warning(summary.text);
    // The summary is shown before emptyDataRows redraws the grid empty, with its colours and
    // tooltips gone; only one tag is removed here, the current one or the last.
    removeCurrentTag();
    setSending(false);
    m_message->clear();
    emptyDataRows();
}

void SmsPage::clearAll() {
    // Does what the end of a campaign does, minus the summary: one tag, the message and the data
    // rows are cleared.
    removeCurrentTag();
    m_message->clear();
    emptyDataRows();
}

// While a campaign runs the page only shows its progress.
void SmsPage::setSending(bool sending) {
    for (QWidget* control : std::initializer_list<QWidget*>{m_message, m_tagName, m_addTag,
                                                            m_removeTag, m_import, m_send, m_clear})
        control->setEnabled(!sending);
    // The loop has just enabled the three buttons; updateActions disables them again if a list is
    // being read.
    if (!sending)
        updateActions();
    for (QLabel* label : m_status)
        label->setVisible(sending);
    if (sending) {
        // Clears the previous campaign's row and total, so the line reads only "Enviando de" until
        // the first row starts.
        m_status[1]->clear();
        m_status[3]->clear();
    }
}

// While a list is read, the grid it will replace is neither sent nor emptied.
void SmsPage::updateActions() {
    const bool idle = !sending() && !importing();
    for (QPushButton* button : {m_import, m_send, m_clear})
        button->setEnabled(idle);
}

// The row count stays, so the header and the list's size remain for the next campaign.
void SmsPage::emptyDataRows() {
    // Every column of each data row is blanked, composed message and tag values included.
    for (int row = 1; row < m_numbers.rowCount(); ++row)
        for (int column = 0; column < m_numbers.columnCount(); ++column)
            m_numbers.setCell(row, column, {});
    showNumbers();
}

void SmsPage::showNumbers() {
    // fillTableWidget copies the whole grid, header included; the header row is removed below so
    // that table row r shows grid row r + 1.
    fillTableWidget(m_numbers, *m_numberGrid);
    // Updates stay off while the header row, captions and widths change, so the table repaints
    // once.
    m_numberGrid->setUpdatesEnabled(false);
    // The header row becomes the column captions.
    if (m_numberGrid->rowCount() > 0)
        m_numberGrid->removeRow(0);
    QStringList captions;
    for (int column = 0; column < m_numbers.columnCount(); ++column)
        captions << columnCaption(m_numbers, column);
    m_numberGrid->setHorizontalHeaderLabels(captions);
    m_numberGrid->resizeColumnsToContents();
    // Example: a column sized to 30 pixels widens to 60, and one sized to 500 narrows to 360.
    for (int column = 0; column < m_numberGrid->columnCount(); ++column)
        m_numberGrid->setColumnWidth(column, std::clamp(m_numberGrid->columnWidth(column),
                                                        kMinColumnWidth, kMaxColumnWidth));
    m_numberGrid->setUpdatesEnabled(true);
}

} // namespace tulipax
