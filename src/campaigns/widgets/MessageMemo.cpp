/*
 * Implements the message memo: placeholder lines that a click clears, and wrapping of the selected
 * text in formatting markers.
 */
#include "campaigns/widgets/MessageMemo.h"

#include <QTextCursor>

namespace tulipax {

const QString MessageMemo::kPlaceholderStart = QStringLiteral("ATENÇÃO! Digite sua mensagem aqui!");

MessageMemo::MessageMemo(const QStringList& placeholderLines, QWidget* parent)
    : QPlainTextEdit{placeholderLines.join(QLatin1Char('\n')), parent} {}

void MessageMemo::wrapSelection(const QString& marker) {
    // The selection comes back with U+2029 between paragraphs; the text uses line feeds.
    const QString selected =
        textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (selected.isEmpty())
        return;
    // Rebuilds the whole text: with "oi" selected in "oi oi" and marker "*" the result is "*oi*
    // *oi*". setPlainText also resets the cursor and clears the undo history.
    setPlainText(toPlainText().replace(selected, marker + selected + marker));
}

void MessageMemo::mousePressEvent(QMouseEvent* event) {
    // Clearing before the base handler lets the click land in a memo that is already empty.
    if (toPlainText().left(kPlaceholderStart.size()) == kPlaceholderStart)
        clear();
    QPlainTextEdit::mousePressEvent(event);
}

} // namespace tulipax
