/*
 * Keeps, per chat, the numbered choices last sent and turns a typed option number into the reply
 * that pressing the button or choosing the row would produce. remember replaces a chat's menu,
 * extend appends only when numbering continues, and forget drops it. answerAsChoice looks the text
 * up through choice and rewrites the message's fields in place. Everything lives in one in-memory
 * hash keyed by chat id.
 */
#include "messaging/NumberedReplies.h"

#include "engine/protocol/ResponseModel.h"

#include <QRegularExpression>

#include <memory>

namespace tulipax {
namespace {

const QString kButtonReply = QStringLiteral("buttons_response");
const QString kListReply = QStringLiteral("list_response");
const QString kTypedText = QStringLiteral("chat");

// The number alone: "2", " 2 ", "2." or "2)". "22" or "2 pizzas" are words.
std::optional<int> optionNumber(const QString& text) {
    // At most four digits, so toInt cannot overflow; "12345" is taken as words. The pattern is
    // built once and shared by all calls.
    static const QRegularExpression number{QStringLiteral("^([0-9]{1,4})[.)]?$")};
    const QRegularExpressionMatch match = number.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

void asButtonReply(const NumberedChoice& choice, TMessagesClass& message) {
    message.Type = kButtonReply;
    message.selectedButtonId = choice.id;
}

void asListReply(const NumberedChoice& choice, TMessagesClass& message) {
    message.Type = kListReply;
    message.selectedId = choice.id;
    // The nested list objects are built afresh, replacing any held before, with the row's title
    // and id filled in.
    message.listResponse = std::make_unique<TlistResponseClass>();
    message.listResponse->Title = choice.text;
    message.listResponse->ListType = 1;
    message.listResponse->SingleSelectReply = std::make_unique<TSingleSelectReplyClass>();
    message.listResponse->SingleSelectReply->SelectedRowId = choice.id;
}

} // namespace

void NumberedReplies::remember(const QString& chatId, const QList<NumberedChoice>& choices) {
    // An empty menu removes the chat's entry instead of storing an empty list, so choice finds
    // nothing afterwards.
    if (choices.isEmpty())
        m_menus.remove(chatId);
    else
        m_menus.insert(chatId, choices);
}

// A menu sent in between (a pause separates the two messages) has numbers of its own: the
// new options then stand alone rather than share a number with it.
void NumberedReplies::extend(const QString& chatId, const QList<NumberedChoice>& choices) {
    if (choices.isEmpty())
        return;
    // Appends only when the new first number follows the last one kept: last 3 and new first 4
    // append, new first 1 replaces. With no menu nextNumber is 1, so options starting at 1 start a
    // fresh entry.
    if (nextNumber(chatId) != choices.first().number) {
        remember(chatId, choices);
        return;
    }
    m_menus[chatId].append(choices);
}

void NumberedReplies::forget(const QString& chatId) {
    m_menus.remove(chatId);
}

int NumberedReplies::nextNumber(const QString& chatId) const {
    const auto menu = m_menus.constFind(chatId);
    // Last number plus one: options 1 to 3 give 4.
    return menu == m_menus.cend() || menu->isEmpty() ? 1 : menu->last().number + 1;
}

std::optional<NumberedChoice> NumberedReplies::choice(const QString& chatId,
                                                      const QString& text) const {
    const auto menu = m_menus.constFind(chatId);
    if (menu == m_menus.cend())
        return std::nullopt;
    const std::optional<int> number = optionNumber(text);
    if (!number)
        return std::nullopt;
    // The first option carrying the number wins.
    for (const NumberedChoice& option : *menu) {
        if (option.number == *number)
            return option;
    }
    return std::nullopt;
}

// Only what the customer typed: a voice note or a reply of the page's own is left alone.
bool NumberedReplies::answerAsChoice(const QString& chatId, TMessagesClass& message) const {
    const QString type = message.Type.trimmed();
    // A message with no type counts as typed text.
    if (!type.isEmpty() && type != kTypedText)
        return false;
    const std::optional<NumberedChoice> chosen = choice(chatId, message.Body);
    if (!chosen)
        return false;
    // Body takes the option's text before the type changes, so the message reads like the pressed
    // button's or chosen row's own reply.
    message.Body = chosen->text;
    if (chosen->kind == NumberedChoice::Kind::ListRow)
        asListReply(*chosen, message);
    else
        asButtonReply(*chosen, message);
    return true;
}

} // namespace tulipax
