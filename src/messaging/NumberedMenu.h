#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tulipax {

// A menu written as one plain text with numbered options, for accounts whose customers do
// not see interactive buttons or list messages. Every such account shows plain text, so the
// menu always arrives; the customer answers with the option's number.

// A button as the page's send call takes it: a reply button {id, text}, a link {url, text}
// or a call {phoneNumber, text}.
struct MenuButton {
    enum class Kind { Reply, Url, Call };
    Kind kind{Kind::Reply};
    QString text;
    QString id;          // Reply
    QString url;         // Url
    QString phoneNumber; // Call
};

struct ListRow {
    QString id;
    QString title;
    QString description;
};

struct ListSection {
    QString title;
    QList<ListRow> rows;
};

// What a numbered option stands for: the button pressed or the list row chosen, with the id
// and text the page reports for such a reply.
struct NumberedChoice {
    enum class Kind { Button, ListRow };
    int number{};
    Kind kind{Kind::Button};
    QString id;
    QString text;
};

struct NumberedText {
    QString text;
    // Only the options the customer can answer: a link or a call button is read, not
    // pressed, so its number stands for nothing.
    QList<NumberedChoice> choices;
};

// `message`, a blank line, then "1 - <label>" per button in order; a link or a call button
// carries its address or number after the label. Numbers start at `first`.
NumberedText numberedButtons(const QString& message, const QList<MenuButton>& buttons,
                             int first = 1);
// `message`, a blank line, then each section's title over its rows, numbered across sections
// from `first`.
NumberedText numberedList(const QString& message, const QList<ListSection>& sections,
                          int first = 1);

// A stored button object literal ("{id: \"id1\", text:  \"Vendas\"}", "{url: ..., text: ...}",
// "{phoneNumber: ..., text: ...}"), its strings quoted with backslash escapes or with doubled
// quotes. Empty when the literal names no text.
std::optional<MenuButton> parseButton(const QString& literal);
// The stored buttons in order; one that cannot be read is logged and shown as written, so
// the option is never silently missing from the menu.
QList<MenuButton> parseButtons(const QStringList& literals);

} // namespace tulipax
