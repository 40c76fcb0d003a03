#pragma once

#include "messaging/NumberedMenu.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tulipax {

class TMessagesClass;

// The numbered options last sent to each chat, so that a customer's "2" is taken as the
// second button pressed or the second row chosen. A newer menu to the same chat replaces the
// older one, and a menu sent with interactive buttons forgets it, as its buttons answer for
// themselves. Kept for the run of the program only: a restart forgets every menu.
class NumberedReplies final {
public:
    // The menu `choices` now answer for `chatId`.
    void remember(const QString& chatId, const QList<NumberedChoice>& choices);
    // More options of the same menu, sent in a message of their own and numbered on from the
    // last one remembered; when another menu came in between, they replace it.
    void extend(const QString& chatId, const QList<NumberedChoice>& choices);
    void forget(const QString& chatId);
    // The number after the last option remembered for `chatId` (1 when there is none).
    int nextNumber(const QString& chatId) const;

    // The option `text` names: a number of the chat's menu, blanks around it allowed and one
    // "." or ")" after it. Anything else is the customer's own words.
    std::optional<NumberedChoice> choice(const QString& chatId, const QString& text) const;
    // Rewrites `message` as the reply that pressing the button or choosing the row sends, so
    // everything after the intake reads it as it always has. False when it names no option.
    bool answerAsChoice(const QString& chatId, TMessagesClass& message) const;

private:
    QHash<QString, QList<NumberedChoice>> m_menus;
};

} // namespace tulipax
