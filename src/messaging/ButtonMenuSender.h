#pragma once

#include <QString>
#include <QStringList>

namespace tulipax {

class MessageSender;
class NumberedReplies;
class ReplyStore;

// Sends a text with reply buttons the way the setting "Botoes" asks, read afresh for every
// send: with the buttons' options, or as one plain text with numbered options against which
// the chat's next replies are read. The one place that chooses between the two forms.
class ButtonMenuSender final {
public:
    ButtonMenuSender(MessageSender& engine, ReplyStore& store, NumberedReplies& replies);

    // `options` is the interactive form of `rotulos`, the stored buttons in order.
    void send(const QString& to, const QString& text, const QString& options,
              const QStringList& rotulos);

private:
    MessageSender& m_engine;
    ReplyStore& m_store;
    NumberedReplies& m_replies;
};

} // namespace tulipax
