#include "engine/protocol/EnvelopeScan.h"

#include <simdjson.h>

#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TULIPAX_WIDE_SCAN 1
#include <immintrin.h>
#endif

namespace tulipax {
namespace {

constexpr std::string_view namePrefix{R"({"name":")"};
constexpr std::string_view resultPrefix{R"(","result":")"};

bool isSpecial(char c) {
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

// The character a one-letter escape stands for; 0 for \u and anything JSON does not allow.
constexpr std::array<char, 256> escapeTable() {
    std::array<char, 256> table{};
    table['"'] = '"';
    table['\\'] = '\\';
    table['/'] = '/';
    table['b'] = '\b';
    table['f'] = '\f';
    table['n'] = '\n';
    table['r'] = '\r';
    table['t'] = '\t';
    return table;
}
constexpr std::array<char, 256> escapes = escapeTable();

#if defined(__SSE2__)
__m128i load16(const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

void store16(char* at, __m128i block) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), block);
}

// Bit i set: byte i of the block is a quote, a backslash or a control byte.
unsigned specialMask(__m128i block) {
    const __m128i lastControl = _mm_set1_epi8(0x1f);
    const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(block, lastControl), lastControl);
    const __m128i quote = _mm_cmpeq_epi8(block, _mm_set1_epi8('"'));
    const __m128i backslash = _mm_cmpeq_epi8(block, _mm_set1_epi8('\\'));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(quote, backslash), control)));
}

enum class Stop { Closed, Invalid, More };

// Unescapes 16-byte blocks while at least 48 bytes remain, up to `limit`. JSON text inside a string
// has an escape every few bytes, so every escape of a block is served from its one mask: the next
// position then depends on cheap bit steps, not on a fresh load. Plain runs are copied as
// whole blocks (`out` has the room); only the copy position moves over what was plain.
Stop unescapeBlocks(const char*& in, const char* limit, const char* end, char*& out) {
    while (in < limit && end - in >= 48) {
        unsigned mask = specialMask(load16(in));
        unsigned pos = 0;
        while (mask != 0) {
            const auto at = static_cast<unsigned>(__builtin_ctz(mask));
            store16(out, load16(in + pos));
            out += at - pos;
            if (in[at] != '\\') {
                in += at;
                return in[0] == '"' ? Stop::Closed : Stop::Invalid;
            }
            const char plain = escapes[static_cast<unsigned char>(in[at + 1])];
            if (plain == 0)
                return Stop::Invalid;
            *out++ = plain;
            pos = at + 2;
            mask &= ~0U << pos;
        }
        if (pos < 16) {
            store16(out, load16(in + pos));
            out += 16 - pos;
            pos = 16;
        }
        in += pos;
    }
    return Stop::More;
}
#endif

#if defined(TULIPAX_WIDE_SCAN)
// Where the processor has byte compression: the escapes of JSON text inside a string are
// nearly all \" (and now and then \/), which stand for the byte behind them, so a 64-byte
// block whose escapes are all of that kind only loses its backslashes, in one step. Any
// other block goes the 16-byte way. Writes whole blocks at `out`, which never runs ahead of
// `in`, while at least 64 bytes remain.
__attribute__((target("avx512f,avx512bw,avx512vbmi2,bmi,bmi2,popcnt"))) Stop
unescapeWide(const char*& in, const char* end, char*& out) {
    const __m512i quote = _mm512_set1_epi8('"');
    const __m512i backslash = _mm512_set1_epi8('\\');
    const __m512i slash = _mm512_set1_epi8('/');
    const __m512i lastControl = _mm512_set1_epi8(0x1f);
    while (end - in >= 64) {
        const __m512i block = _mm512_loadu_si512(in);
        const std::uint64_t backslashes = _mm512_cmpeq_epi8_mask(block, backslash);
        const std::uint64_t quotes = _mm512_cmpeq_epi8_mask(block, quote);
        const std::uint64_t slashes = _mm512_cmpeq_epi8_mask(block, slash);
        const std::uint64_t controls = _mm512_cmple_epu8_mask(block, lastControl);
        // A backslash in the last byte escapes the next block's first: it starts that block.
        const bool carried = (backslashes >> 63) != 0;
        const std::uint64_t taken = carried ? ~0ULL >> 1 : ~0ULL;
        const std::uint64_t escaped = backslashes << 1;
        const std::uint64_t closing = quotes & ~escaped & taken;
        const std::uint64_t before =
            closing ? (std::uint64_t{1} << __builtin_ctzll(closing)) - 1 : taken;
        const bool simple = (backslashes & (backslashes << 1)) == 0 &&
                            (escaped & before & ~(quotes | slashes)) == 0 &&
                            (controls & before) == 0;
        if (!simple) {
            const Stop stop = unescapeBlocks(in, in + 64, end, out);
            if (stop != Stop::More)
                return stop;
            continue;
        }
        const std::uint64_t keep = before & ~backslashes;
        _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(keep, block));
        out += __builtin_popcountll(keep);
        if (closing) {
            in += __builtin_ctzll(closing);
            return Stop::Closed;
        }
        in += carried ? 63 : 64;
    }
    return Stop::More;
}

bool wideScan() {
    static const bool supported =
        __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2");
    return supported;
}
#endif

// Unescapes the string that starts at `in` up to its closing quote; `in` is left on the quote.
bool unescapeString(const char*& in, const char* end, char*& out) {
#if defined(TULIPAX_WIDE_SCAN)
    if (wideScan()) {
        const Stop stop = unescapeWide(in, end, out);
        if (stop != Stop::More)
            return stop == Stop::Closed;
    }
#endif
#if defined(__SSE2__)
    const Stop stop = unescapeBlocks(in, end, end, out);
    if (stop != Stop::More)
        return stop == Stop::Closed;
#endif
    for (;;) {
        while (in < end && !isSpecial(*in))
            *out++ = *in++;
        if (in == end || static_cast<unsigned char>(*in) < 0x20)
            return false;
        if (*in == '"')
            return true;
        if (end - in < 2)
            return false;
        const char plain = escapes[static_cast<unsigned char>(in[1])];
        if (plain == 0)
            return false;
        *out++ = plain;
        in += 2;
    }
}

} // namespace

bool scanPlainEnvelope(std::string_view line, std::string_view& name, char* out,
                       std::size_t& outSize) {
    if (!line.starts_with(namePrefix))
        return false;
    const std::size_t nameStart = namePrefix.size();
    std::size_t nameEnd = nameStart;
    while (nameEnd < line.size() && !isSpecial(line[nameEnd]))
        ++nameEnd;
    if (line.substr(nameEnd, resultPrefix.size()) != resultPrefix)
        return false;
    const char* in = line.data() + nameEnd + resultPrefix.size();
    const char* end = line.data() + line.size();
    char* written = out;
    if (!unescapeString(in, end, written) || end - in != 2 || in[1] != '}')
        return false;
    if (!simdjson::validate_utf8(line.data(), line.size()))
        return false;
    name = line.substr(nameStart, nameEnd - nameStart);
    outSize = static_cast<std::size_t>(written - out);
    return true;
}

} // namespace tulipax
