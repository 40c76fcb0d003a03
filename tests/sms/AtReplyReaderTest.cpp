/*
 * Checks that the AT reply reader turns a modem's byte stream into typed replies the same way
 * however the serial port cuts it up. Each table case pairs raw bytes with the replies expected,
 * and the test feeds every case in two pieces at every possible split point.
 */
#include "sms/AtReplyReader.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

using Kind = AtReply::Kind;

struct ReplyCase {
    const char* name;
    QByteArray bytes;
    QList<AtReply> expected;
};

const ReplyCase kCases[] = {
    {"ok", "\r\nOK\r\n", {{Kind::Ok, "OK"}}},
    {"echo before the result", "AT\r\r\nOK\r\n", {{Kind::Line, "AT"}, {Kind::Ok, "OK"}}},
    {"plain error", "\r\nERROR\r\n", {{Kind::Error, "ERROR"}}},
    {"message service error", "\r\n+CMS ERROR: 500\r\n", {{Kind::Error, "+CMS ERROR: 500"}}},
    {"equipment error", "\r\n+CME ERROR: 10\r\n", {{Kind::Error, "+CME ERROR: 10"}}},
    {"prompt without line end", "\r\n> ", {{Kind::Prompt, ">"}}},
    {"send confirmation",
     "\r\n+CMGS: 12\r\n\r\nOK\r\n",
     {{Kind::Line, "+CMGS: 12"}, {Kind::Ok, "OK"}}},
    {"OK inside a longer line ends nothing", "\r\nOKAY\r\n", {{Kind::Line, "OKAY"}}},
    {"unsolicited report, then the result",
     "\r\n+CMTI: \"SM\",3\r\n\r\nOK\r\n",
     {{Kind::Line, "+CMTI: \"SM\",3"}, {Kind::Ok, "OK"}}},
};

// The serial port hands bytes over in arbitrary pieces: every split must read the same.
TEST(AtReplyReaderTest, ReadsTheSameRepliesWhereverTheBytesAreSplit) {
    for (const ReplyCase& c : kCases) {
        // The split runs up to the size inclusive, so the first and last rounds feed one empty
        // piece; the 6-byte "\r\nOK\r\n" case gives seven rounds.
        for (qsizetype split = 0; split <= c.bytes.size(); ++split) {
            AtReplyReader reader;
            QList<AtReply> replies = reader.feed(c.bytes.left(split));
            replies += reader.feed(c.bytes.mid(split));
            EXPECT_EQ(replies, c.expected) << c.name << ", split at " << split;
        }
    }
}

} // namespace
} // namespace tulipax
