/*
 * Tests the mapping between header names and TTypeHeader. typeHeaderFromName trims and ignores
 * case, and tries exact names before partial matches against the "Th_"-prefixed names in declared
 * order. The ordinals and count of the enum are also pinned.
 */
#include "engine/protocol/TypeHeader.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

using H = TTypeHeader;

TEST(TypeHeaderTest, NameLookupTakesExactThenPartialMatches) {
    const struct {
        const char* name;
        TTypeHeader expected;
    } cases[] = {
        {"getAllContacts", H::Th_GetAllContacts},
        {"GETALLCHATS", H::Th_GetAllChats},
        {"  getMe \t", H::Th_GetMe},
        {"getMessages", H::Th_getMessages},
        {"SendTextMessageEx", H::Th_SendTextMessageEx},
        {"SendTextMessage", H::Th_SendTextMessage},
        {"WPPCrashMonitor", H::Th_WPPCrashMonitor},
        // Partial pass: first header name (with its prefix) containing the message name.
        {"qrcode", H::Th_GetQrCodeForm},
        {"getQrCode", H::Th_GetQrCodeForm},
        {"getQrCodeWEB", H::Th_GetQrCodeWEB},
        {"Reserv", H::Th_GetReserv2},
        {"th_getallgroups", H::Th_getAllGroups},
        {"", H::Th_None},
        {"   ", H::Th_None},
        {"somethingElse", H::Th_None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typeHeaderFromName(QString::fromLatin1(c.name)), c.expected) << c.name;
}

// Pins the count at 56 and two ordinals, so inserting or reordering enum members fails here.
TEST(TypeHeaderTest, OrdinalsFollowTheDeclaredOrder) {
    EXPECT_EQ(TypeHeaderCount, 56);
    EXPECT_EQ(static_cast<int>(H::Th_GetQrCodeWEB), 7);
    EXPECT_EQ(static_cast<int>(H::Th_AlterConfig), 37);
    EXPECT_EQ(typeHeaderName(H::Th_getMessages), QStringLiteral("Th_getMessages"));
}

} // namespace
} // namespace tulipax
