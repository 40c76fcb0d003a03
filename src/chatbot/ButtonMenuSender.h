#pragma once

#include <QString>
#include <QStringList>

namespace tulipax {

class ChatbotEngine;
class ChatbotStore;
class NumberedReplies;

// Sends a text with reply buttons the way the setting "Botoes" asks, read afresh for every
// send: with the buttons' options, or as one plain text with numbered options against which
// the chat's next replies are read.
class ButtonMenuSender final {
public:
    ButtonMenuSender(ChatbotEngine& engine, ChatbotStore& store, NumberedReplies& replies);

    // `options` is the interactive form of `rotulos`, the stored buttons in order.
    void send(const QString& to, const QString& text, const QString& options,
              const QStringList& rotulos);

private:
    ChatbotEngine& m_engine;
    ChatbotStore& m_store;
    NumberedReplies& m_replies;
};

} // namespace tulipax
