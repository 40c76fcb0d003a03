/*
 * Writes buttons or list sections as one plain text with numbered option lines, and records which
 * numbers stand for answerable choices. Stored button literals are read back into MenuButton
 * values by a small reader that splits a one-level object literal into name and value pairs.
 * parseButtons keeps every stored button in order, falling back to the raw text when a literal
 * names no text. The choices of a NumberedText are what the sender hands to the per-chat reply
 * memory.
 */
#include "messaging/NumberedMenu.h"

#include <QHash>

namespace tulipax {
namespace {

const QString kBlankLine = QStringLiteral("\n\n");

QString optionLine(int number, const QString& text) {
    return QString::number(number) + QStringLiteral(" - ") + text;
}

// A link or call button shows its target after the label, e.g. text "Site" with url "x.com" gives
// "Site: x.com"; a reply button shows its text alone.
QString buttonLabel(const MenuButton& button) {
    switch (button.kind) {
    case MenuButton::Kind::Url:
        return button.text + QStringLiteral(": ") + button.url;
    case MenuButton::Kind::Call:
        return button.text + QStringLiteral(": ") + button.phoneNumber;
    case MenuButton::Kind::Reply:
        break;
    }
    return button.text;
}

QString rowLabel(const ListRow& row) {
    // A blank description adds nothing; otherwise title "Pizza" with description "grande" reads
    // "Pizza (grande)".
    if (row.description.trimmed().isEmpty())
        return row.title;
    return row.title + QStringLiteral(" (") + row.description + QLatin1Char(')');
}

// A message left blank (a text never written) does not open on blank lines.
QString withOptions(const QString& message, const QStringList& lines) {
    const QString options = lines.join(QLatin1Char('\n'));
    return message.trimmed().isEmpty() ? options : message + kBlankLine + options;
}

// Reads the members of a one-level object literal as the script would: names bare or quoted,
// values quoted (backslash escapes, or a doubled quote as older rows were stored) or bare.
class LiteralReader final {
public:
    explicit LiteralReader(const QString& text)
        : m_text{text} {}

    // Collects pairs until the input runs out; a member without a name or a colon empties the
    // whole result, so parseButton finds no text and fails.
    QHash<QString, QString> members() {
        QHash<QString, QString> found;
        // Braces, commas and spaces between members are all skipped alike, so "{a: 1}}" reads the
        // same as "{a: 1}".
        while (skipSeparators()) {
            const QString name = token();
            skipSpaces();
            if (name.isEmpty() || !take(u':'))
                return {};
            skipSpaces();
            // A repeated name keeps its last value, as QHash::insert replaces.
            found.insert(name, token());
        }
        return found;
    }

private:
    bool atEnd() const { return m_at >= m_text.size(); }
    // Past the end it yields a null QChar, which matches no quote or separator, so every scanning
    // loop stops there.
    QChar peek(qsizetype ahead = 0) const {
        return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : QChar{};
    }
    bool take(char16_t c) {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }
    void skipSpaces() {
        while (!atEnd() && peek().isSpace())
            ++m_at;
    }
    bool skipSeparators() {
        while (!atEnd() && (peek().isSpace() || peek() == u'{' || peek() == u'}' || peek() == u','))
            ++m_at;
        return !atEnd();
    }
    QString token() {
        const QChar quote = peek();
        // Either quote kind opens a string; a bare token runs up to the next space, colon, comma
        // or closing brace.
        if (quote == u'"' || quote == u'\'') {
            ++m_at;
            return quoted(quote);
        }
        const qsizetype start = m_at;
        while (!atEnd() && !peek().isSpace() && peek() != u':' && peek() != u',' && peek() != u'}')
            ++m_at;
        return m_text.mid(start, m_at - start);
    }
    QString quoted(QChar quote) {
        QString value;
        while (!atEnd()) {
            const QChar c = m_text[m_at++];
            // A backslash keeps the next character as it is, undoing the escapes
            // ButtonOptions::quoted adds.
            if (c == u'\\' && !atEnd()) {
                value += m_text[m_at++];
            } else if (c == quote && peek() == quote) {
                value += quote;
                ++m_at;
            } else if (c == quote) {
                return value;
            } else {
                value += c;
            }
        }
        // An unclosed quote takes the rest of the input as its value.
        return value;
    }

    const QString& m_text;
    qsizetype m_at{};
};

} // namespace

NumberedText numberedButtons(const QString& message, const QList<MenuButton>& buttons, int first) {
    NumberedText numbered;
    QStringList lines;
    int number = first;
    for (const MenuButton& button : buttons) {
        lines << optionLine(number, buttonLabel(button));
        if (button.kind == MenuButton::Kind::Reply)
            numbered.choices.append({number, NumberedChoice::Kind::Button, button.id, button.text});
        ++number;
    }
    numbered.text = withOptions(message, lines);
    return numbered;
}

NumberedText numberedList(const QString& message, const QList<ListSection>& sections, int first) {
    NumberedText numbered;
    QStringList lines;
    int number = first;
    for (const ListSection& section : sections) {
        // A blank line separates each section from the one before, but not the first from the
        // message.
        if (!lines.isEmpty())
            lines << QString{};
        // A blank section title adds no line; its rows follow straight on.
        if (!section.title.trimmed().isEmpty())
            lines << section.title;
        for (const ListRow& row : section.rows) {
            lines << optionLine(number, rowLabel(row));
            // Every row is answerable, so the numbers and the choices advance together across
            // sections.
            numbered.choices.append({number++, NumberedChoice::Kind::ListRow, row.id, row.title});
        }
    }
    numbered.text = withOptions(message, lines);
    return numbered;
}

std::optional<MenuButton> parseButton(const QString& literal) {
    const QHash<QString, QString> members = LiteralReader{literal}.members();
    const auto text = members.find(QStringLiteral("text"));
    // Without a text member the literal counts as unreadable; url is checked before phoneNumber,
    // and a reply button's id stays empty when the literal names none.
    if (text == members.end())
        return std::nullopt;
    MenuButton button;
    button.text = *text;
    if (members.contains(QStringLiteral("url"))) {
        button.kind = MenuButton::Kind::Url;
        button.url = members.value(QStringLiteral("url"));
    } else if (members.contains(QStringLiteral("phoneNumber"))) {
        button.kind = MenuButton::Kind::Call;
        button.phoneNumber = members.value(QStringLiteral("phoneNumber"));
    } else {
        button.id = members.value(QStringLiteral("id"));
    }
    return button;
}

QList<MenuButton> parseButtons(const QStringList& literals) {
    QList<MenuButton> buttons;
    for (const QString& literal : literals) {
        if (const std::optional<MenuButton> button = parseButton(literal)) {
            buttons.append(*button);
            continue;
        }
        qWarning("Botão armazenado ilegível, enviado como texto: %s", qUtf8Printable(literal));
        const QString asWritten = literal.trimmed();
        // The unreadable literal becomes a reply button whose id and text are both its trimmed raw
        // text, so choosing its number reports that text.
        buttons.append({MenuButton::Kind::Reply, asWritten, asWritten, {}, {}});
    }
    return buttons;
}

} // namespace tulipax
