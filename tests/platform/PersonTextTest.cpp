/*
 * Checks the text shown for a person: phoneForPerson formats an individual chat id as a phone
 * number, and alertTextForPerson does so inside a sentence while tidying its punctuation. Ids
 * ending in @g.us, plain names and empty text come back unchanged.
 */
#include "platform/PersonText.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

TEST(PersonTextTest, ChatIdsReadAsPhoneNumbers) {
    // Ids of 12 or 13 digits starting with 55 get the spaced, hyphenated form; other digit
    // strings, including one digit too long, are only prefixed with +, and surrounding blanks are
    // dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"5511988887777@c.us", "+55 11 98888-7777"},
        {"5511988887777", "+55 11 98888-7777"},
        {" 5521977776666@c.us ", "+55 21 97777-6666"},
        {"551133334444@c.us", "+55 11 3333-4444"},
        {"14155552671@c.us", "+14155552671"},
        {"55119888877770@c.us", "+55119888877770"}, // too long for a Brazilian number
        {"120363041234567890@g.us", "120363041234567890@g.us"},
        {"Ana", "Ana"},
        {"", ""},
    };
    for (const auto& [id, shown] : cases)
        EXPECT_EQ(phoneForPerson(QString::fromUtf8(id)).toStdString(), shown) << id;
}

TEST(PersonTextTest, AlertTextsShowNumbersAndEndTheirQuestion) {
    // Besides rewriting every individual id in the text, a doubled blank after a period becomes
    // one and each "?." loses its period.
    const std::pair<const char*, const char*> cases[] = {
        {"Ana / 5511988887777@c.us.  Deseja abrir agora?.",
         "Ana / +55 11 98888-7777. Deseja abrir agora?"},
        {"Ana Solicitou atendimento com o número 5511988887777@c.us.  Deseja abrir agora?.",
         "Ana Solicitou atendimento com o número +55 11 98888-7777. Deseja abrir agora?"},
        {"5511988887777@c.us e 551133334444@c.us?. Sim?.",
         "+55 11 98888-7777 e +55 11 3333-4444? Sim?"},
        {"Grupo 120363041234567890@g.us", "Grupo 120363041234567890@g.us"},
        {"Solicitação de atendimento", "Solicitação de atendimento"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(alertTextForPerson(QString::fromUtf8(text)).toStdString(), shown) << text;
}

} // namespace
} // namespace tulipax
