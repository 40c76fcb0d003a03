// Whole-word membership of the turn's word lists.
#include "chatbot/WordLists.h"

#include <QList>

#include <gtest/gtest.h>

namespace tulipax::testing {
namespace {

// Matching ignores surrounding whitespace and case, and the menu list accepts "inicio" with or
// without the accent. A fragment, an empty or blank text, or two list words joined by a period do
// not match.
TEST(WordListsTest, OnlyAWholeWordOfTheListMatches) {
    struct Case {
        QString list;
        QString text;
        bool expected;
    };
    const QList<Case> cases{
        {WordLists::exit, QStringLiteral("sair"), true},
        {WordLists::exit, QStringLiteral("\tSaIr \n"), true},
        {WordLists::exit, QStringLiteral("s"), false},
        {WordLists::exit, QStringLiteral("ai"), false},
        {WordLists::exit, QStringLiteral(""), false},
        {WordLists::exit, QStringLiteral("   "), false},
        {WordLists::finish, QStringLiteral("Finalizar"), true},
        {WordLists::finish, QStringLiteral("n"), false},
        {WordLists::menu, QStringLiteral("inicio"), true},
        {WordLists::menu, QStringLiteral("início"), true},
        {WordLists::menu, QStringLiteral("INÍCIO"), true},
        {WordLists::menu, QStringLiteral("cio"), false},
        {WordLists::menu, QStringLiteral("INICIO.INÍCIO"), false},
        {WordLists::menu, QStringLiteral("."), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordLists::contains(c.list, c.text), c.expected) << c.text.toStdString();
}

} // namespace
} // namespace tulipax::testing
