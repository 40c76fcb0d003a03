#pragma once

#include <QPlainTextEdit>

namespace tulipax {

// A tab's message. It starts with instructions for the user, which the first click in the
// memo clears so that they are never sent by mistake as the campaign text.
class MessageMemo final : public QPlainTextEdit {
    Q_OBJECT
public:
    MessageMemo(const QStringList& placeholderLines, QWidget* parent = nullptr);

    static const QString kPlaceholderStart;

    // Wraps every occurrence of the selected text in `marker` ("*" bold, "_" italic, "~"
    // strike-through); an empty selection leaves the message as it is.
    void wrapSelection(const QString& marker);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace tulipax
