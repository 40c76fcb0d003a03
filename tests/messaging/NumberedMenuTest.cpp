// Menus as numbered text: what the customer reads for each kind of button and for a list,
// which numbers stand for an answerable option, and the stored button literals read back.
#include "messaging/NumberedMenu.h"

#include <gtest/gtest.h>

namespace tulipax {

// GoogleTest uses this overload to print a failing choice; for example, it prints "2 button
// s:Sim".
void PrintTo(const NumberedChoice& c, std::ostream* out) {
    *out << c.number << (c.kind == NumberedChoice::Kind::Button ? " button " : " row ")
         << c.id.toStdString() << ':' << c.text.toStdString();
}

// Compares field by field; EXPECT_EQ on lists of choices needs it.
bool operator==(const NumberedChoice& a, const NumberedChoice& b) {
    return a.number == b.number && a.kind == b.kind && a.id == b.id && a.text == b.text;
}

namespace {

using Kind = MenuButton::Kind;
using Choice = NumberedChoice::Kind;

// The braces follow MenuButton's field order: kind, text, id, url, phoneNumber. Each helper fills
// only the target field its kind uses.
MenuButton reply(const QString& id, const QString& text) {
    return {Kind::Reply, text, id, {}, {}};
}
MenuButton link(const QString& url, const QString& text) {
    return {Kind::Url, text, {}, url, {}};
}
MenuButton call(const QString& number, const QString& text) {
    return {Kind::Call, text, {}, {}, number};
}

// Each button becomes a numbered line under the message, after one blank line. A link or a call
// shows its target after ":" and takes a number, but gives no answerable choice. The first
// argument moves the starting number.
TEST(NumberedMenu, ButtonsBecomeNumberedLinesUnderTheMessage) {
    struct Case {
        const char* name;
        QList<MenuButton> buttons;
        int first;
        QString text;
        QList<NumberedChoice> choices;
    };
    const QList<Case> cases{
        {"reply buttons in order",
         {reply(QStringLiteral("id1Pro"), QStringLiteral("Produtos")),
          reply(QStringLiteral("id2Ate"), QStringLiteral("Atendente"))},
         1,
         QStringLiteral("Escolha:\n\n1 - Produtos\n2 - Atendente"),
         {{1, Choice::Button, QStringLiteral("id1Pro"), QStringLiteral("Produtos")},
          {2, Choice::Button, QStringLiteral("id2Ate"), QStringLiteral("Atendente")}}},
        {"a link and a call are read, not answered",
         {link(QStringLiteral("https://loja.example/pedido"), QStringLiteral("Pedir")),
          reply(QStringLiteral("s"), QStringLiteral("Sim")),
          call(QStringLiteral("+5511988887777"), QStringLiteral("Ligar"))},
         1,
         QStringLiteral("Escolha:\n\n1 - Pedir: https://loja.example/pedido\n2 - Sim\n"
                        "3 - Ligar: +5511988887777"),
         {{2, Choice::Button, QStringLiteral("s"), QStringLiteral("Sim")}}},
        {"numbers going on from an earlier message",
         {reply(QStringLiteral("a"), QStringLiteral("A"))},
         4,
         QStringLiteral("Escolha:\n\n4 - A"),
         {{4, Choice::Button, QStringLiteral("a"), QStringLiteral("A")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NumberedText menu = numberedButtons(QStringLiteral("Escolha:"), c.buttons, c.first);
        EXPECT_EQ(menu.text, c.text);
        EXPECT_EQ(menu.choices, c.choices);
    }
    // An empty message leaves out both the heading and the blank line, and numbering starts at 1
    // by default.
    EXPECT_EQ(numberedButtons({}, {reply(QStringLiteral("a"), QStringLiteral("A"))}).text,
              QStringLiteral("1 - A"));
}

// Numbering runs on across sections, and each section starts after a blank line. A title line
// appears only when the title is non-empty. A description is added in parentheses unless it is
// blank. A row with no id still gives a choice, with an empty id.
TEST(NumberedMenu, ListRowsAreNumberedAcrossSectionsUnderTheirTitles) {
    const QList<ListSection> sections{
        {QStringLiteral("Pizzas"),
         {{QStringLiteral("p1"), QStringLiteral("Mussarela"), {}},
          {QStringLiteral("p2"), QStringLiteral("Calabresa"), QStringLiteral("com cebola")}}},
        {{}, {{QStringLiteral("b1"), QStringLiteral("Refrigerante"), QStringLiteral(" ")}}},
        {QStringLiteral("Doces"), {{{}, QStringLiteral("Pudim"), {}}}},
    };
    const NumberedText menu = numberedList(QStringLiteral("Cardápio"), sections);
    EXPECT_EQ(menu.text, QStringLiteral("Cardápio\n\nPizzas\n1 - Mussarela\n2 - Calabresa (com "
                                        "cebola)\n\n3 - Refrigerante\n\nDoces\n4 - Pudim"));
    const QList<NumberedChoice> choices{
        {1, Choice::ListRow, QStringLiteral("p1"), QStringLiteral("Mussarela")},
        {2, Choice::ListRow, QStringLiteral("p2"), QStringLiteral("Calabresa")},
        {3, Choice::ListRow, QStringLiteral("b1"), QStringLiteral("Refrigerante")},
        {4, Choice::ListRow, {}, QStringLiteral("Pudim")},
    };
    EXPECT_EQ(menu.choices, choices);
    // The third argument starts the numbering at 3 instead of 1.
    EXPECT_EQ(numberedList(QStringLiteral("Avalie"), {sections.last()}, 3).text,
              QStringLiteral("Avalie\n\nDoces\n3 - Pudim"));
}

// Escaped quotes and backslashes read back as typed. A doubled quote reads as one quote. A
// single-quoted text, a url and a phone number each set their kind. An empty text is kept, but a
// missing text, a bare word or an empty literal give nothing. An unclosed string is read to its
// end.
TEST(NumberedMenu, StoredButtonLiteralsReadBackAsTyped) {
    struct Case {
        const char* literal;
        std::optional<MenuButton> button;
    };
    const QList<Case> cases{
        {R"({id: "id1MEN", text:  "Vendas"})",
         reply(QStringLiteral("id1MEN"), QStringLiteral("Vendas"))},
        {R"({id: "PFIN", text:  "Plano \"A\" C:\\x"})",
         reply(QStringLiteral("PFIN"), QStringLiteral("Plano \"A\" C:\\x"))},
        {R"({id: "Plano ""A""FIN", text:  "Plano ""A"""})",
         reply(QStringLiteral("Plano \"A\"FIN"), QStringLiteral("Plano \"A\""))},
        {R"({ text: 'Site', url: "https://a.example/x?y=1" })",
         link(QStringLiteral("https://a.example/x?y=1"), QStringLiteral("Site"))},
        {R"({phoneNumber: "+5511988887777", text: "Ligue"})",
         call(QStringLiteral("+5511988887777"), QStringLiteral("Ligue"))},
        {R"({id: "x", text: ""})", reply(QStringLiteral("x"), QString{})},
        {R"({id: "sem texto"})", std::nullopt},
        {"Vendas", std::nullopt},
        {"", std::nullopt},
        {R"({id: "aberto", text: "sem fim)",
         reply(QStringLiteral("aberto"), QStringLiteral("sem fim"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        const std::optional<MenuButton> read = parseButton(QString::fromUtf8(c.literal));
        // Stops the case when presence differs, so c.button is dereferenced only when both sides
        // hold a button.
        ASSERT_EQ(read.has_value(), c.button.has_value());
        if (!read)
            continue;
        EXPECT_EQ(read->kind, c.button->kind);
        EXPECT_EQ(read->text, c.button->text);
        EXPECT_EQ(read->id, c.button->id);
        EXPECT_EQ(read->url, c.button->url);
        EXPECT_EQ(read->phoneNumber, c.button->phoneNumber);
    }
}

// A row nobody can read still shows up in the menu, as written, rather than vanish.
TEST(NumberedMenu, AnUnreadableStoredButtonIsShownAsWritten) {
    // A literal that cannot be read is still kept as a button. It is shown by its text with the
    // outer spaces trimmed, so " Balcão " becomes "2 - Balcão".
    const QList<MenuButton> buttons =
        parseButtons({QStringLiteral(R"({id: "a", text: "A"})"), QStringLiteral(" Balcão ")});
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(numberedButtons(QStringLiteral("M"), buttons).text,
              QStringLiteral("M\n\n1 - A\n2 - Balcão"));
}

} // namespace
} // namespace tulipax
