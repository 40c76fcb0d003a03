/*
 * Checks scanPlainEnvelope, a fast reader for lines shaped exactly as a name string followed by a
 * result string, by comparing it with a full simdjson parse of the same line. scan unescapes the
 * result into a buffer sized from the line, and a false return leaves the line to the general
 * parser. Only acceptance is checked against the parser, so refusing is always allowed. One table
 * pins which shapes are read, and two seeded random runs compare both readers on generated text.
 */
#include "engine/protocol/EnvelopeScan.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <memory>
#include <random>
#include <string>

namespace tulipax {
namespace {

// A default Read has ok false and empty strings, which is what a refusal returns.
struct Read {
    bool ok{};
    std::string name;
    std::string result;
};

Read scan(const std::string& line) {
    // Unescaping never makes the result longer than the line, so this buffer always has room.
    const auto out = std::make_unique<char[]>(line.size() + 1);
    std::string_view name;
    std::size_t size = 0;
    if (!scanPlainEnvelope(line, name, out.get(), size))
        return {};
    // size is the number of unescaped bytes written; name is a view into line and is copied here.
    return {true, std::string{name}, std::string{out.get(), size}};
}

// What the general parser makes of the same line.
Read parse(const std::string& line) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    std::string_view name;
    std::string_view result;
    // Both fields must be strings, so an object result fails here too.
    if (parser.parse(line).get(root) != simdjson::SUCCESS ||
        root["name"].get_string().get(name) != simdjson::SUCCESS ||
        root["result"].get_string().get(result) != simdjson::SUCCESS)
        return {};
    return {true, std::string{name}, std::string{result}};
}

// One-way check: when the scanner refuses a line nothing is compared, and when it accepts, the
// parser must accept and yield the same name and result.
void expectAgreesWithParser(const std::string& line) {
    const Read fast = scan(line);
    if (!fast.ok)
        return;
    const Read full = parse(line);
    ASSERT_TRUE(full.ok) << line;
    EXPECT_EQ(fast.name, full.name) << line;
    EXPECT_EQ(fast.result, full.result) << line;
}

// The text is inserted as is, so callers pass text already escaped for JSON.
std::string envelope(const std::string& result) {
    return R"({"name":"getMe","result":")" + result + R"("})";
}

TEST(EnvelopeScanTest, ReadsPlainEnvelopesAndLeavesTheRestToTheParser) {
    const struct {
        std::string line;
        bool plain;
    } cases[] = {
        {envelope(R"({\"result\":{\"id\":\"55\"}})"), true},
        {envelope(R"(a\"b\\c\/d\be\ff\ng\rh\ti)"), true},
        {envelope("Olá, ação"), true},
        {envelope(""), true},
        {envelope(R"(ends with a backslash\\)"), true},
        {envelope(R"(\u00e1)"), false},
        {envelope(R"(bad \x escape)"), false},
        {envelope("raw\ncontrol"), false},
        {envelope("bad \xC3\x28 utf-8"), false},
        {R"({"name":"getMe","result":"open)", false},
        {R"({"name":"getMe","result":"x\"})", false},
        {R"({"name":"getMe","result":"x"} )", false},
        {R"({"name":"getMe","result":"x"}x)", false},
        {R"({"name":"getMe","result":"x","extra":1})", false},
        {R"({"name":"get\"Me","result":"x"})", false},
        {R"({"name": "getMe","result":"x"})", false},
        {R"({"name":"getMe","result":{"id":"55"}})", false},
        {R"({"result":"x","name":"getMe"})", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scan(c.line).ok, c.plain) << c.line;
        expectAgreesWithParser(c.line);
    }
    EXPECT_EQ(scan(cases[0].line).result, R"({"result":{"id":"55"}})");
    // Unescaping turns \/ into a plain slash and \b, \f, \n, \r, \t into their control bytes.
    EXPECT_EQ(scan(cases[1].line).result, "a\"b\\c/d\be\ff\ng\rh\ti");
}

TEST(EnvelopeScanTest, AgreesWithTheParserOnRandomStrings) {
    // Escapes, quotes and odd bytes at every offset of the 16-byte blocks and across the
    // switch to the byte-wise tail.
    const std::string alphabet[] = {"a",  "\\\"", "\\\\", "\\n",  "\\u0041",        "\"",
                                    "\\", "\x01", "é",    "\xFF", "xxxxxxxxxxxxxxx"};
    // A fixed seed makes every run see the same lines.
    std::mt19937 random{20240611};
    std::uniform_int_distribution<std::size_t> pick{0, std::size(alphabet) - 1};
    std::uniform_int_distribution<int> pieces{0, 40};
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string result;
        const int count = pieces(random);
        for (int i = 0; i < count; ++i) {
            // Mostly valid text, so the fast path is taken often enough.
            const std::size_t at = pick(random);
            // Entries 5 to 7 are the faulty pieces (bare quote, lone backslash, byte 0x01); three
            // times in four they become "a".
            result += at >= 5 && at <= 7 && random() % 4 != 0 ? alphabet[0] : alphabet[at];
        }
        const std::string line = envelope(result);
        accepted += scan(line).ok ? 1 : 0;
        expectAgreesWithParser(line);
        // Stops at the first disagreement so one fault does not flood the output.
        if (HasFailure())
            return;
    }
    // Without enough accepted lines the comparison would test only refusals.
    EXPECT_GT(accepted, 1000);
}

TEST(EnvelopeScanTest, AgreesWithTheParserOnLongJsonText) {
    // JSON text as the page sends it, over many of the widest blocks: mostly escaped quotes
    // and slashes, now and then another escape, and rarely a fault deep inside.
    const std::string common[] = {"a", "\\\"", "\\\"", "\\/", "é", "xxxxxxxxxxxxxxx", ":"};
    const std::string rare[] = {"\\\\", "\\n", "\\\\\\\"", "\\u0041", "\"", "\x01", "\\"};
    std::mt19937 random{20261214};
    std::uniform_int_distribution<std::size_t> pickCommon{0, std::size(common) - 1};
    std::uniform_int_distribution<std::size_t> pickRare{0, std::size(rare) - 1};
    // With up to 400 pieces of up to 15 bytes, results span many blocks.
    std::uniform_int_distribution<int> pieces{20, 400};
    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string result;
        const int count = pieces(random);
        for (int i = 0; i < count; ++i)
            result += random() % 300 == 0 ? rare[pickRare(random)] : common[pickCommon(random)];
        const std::string line = envelope(result);
        accepted += scan(line).ok ? 1 : 0;
        expectAgreesWithParser(line);
        if (HasFailure())
            return;
    }
    EXPECT_GT(accepted, 1000);
}

} // namespace
} // namespace tulipax
