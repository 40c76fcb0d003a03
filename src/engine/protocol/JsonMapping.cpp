#include "engine/protocol/JsonMapping.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace tulipax {
namespace {

namespace dom = simdjson::dom;

// Lines of several megabytes are normal (chat lists); anything beyond this is refused.
constexpr std::size_t maxJsonBytes = std::size_t{256} * 1024 * 1024;
constexpr std::size_t maxKeyLength = 64;

// ASCII letters of eight bytes lowered at once; other bytes, UTF-8 included, stay as they are.
std::uint64_t foldWord(std::uint64_t w) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t high = ones * 0x80;
    const std::uint64_t low7 = w & ~high;
    const std::uint64_t atLeastA = low7 + ones * (0x80 - 'A');
    const std::uint64_t pastZ = low7 + ones * (0x80 - 'Z' - 1);
    const std::uint64_t upper = (atLeastA ^ pastZ) & ~w & high;
    return w | (upper >> 2);
}

constexpr std::size_t maxKeyWords = (maxKeyLength + 7) / 8;

// A member name folded into little-endian words (zero-filled at the end) and its hash.
struct FoldedKey {
    std::array<std::uint64_t, maxKeyWords> words;
    std::size_t count{};
    std::uint64_t hash{};
};

std::uint64_t load64(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

std::uint64_t load32(const char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

// The last 1 to 8 bytes of `text` as a little-endian word, zero-filled, read without a loop:
// overlapping loads, since the bytes past the text are not ours to read.
std::uint64_t tailWord(const char* text, std::size_t n, std::size_t rest) {
    if (n >= 8)
        return load64(text + n - 8) >> (8 * (8 - rest));
    if (n >= 4)
        return load32(text) | load32(text + n - 4) << (8 * (n - 4));
    const auto byte = [&](std::size_t i) { return std::uint64_t(std::uint8_t(text[i])); };
    return byte(0) | byte(n / 2) << (8 * (n / 2)) | byte(n - 1) << (8 * (n - 1));
}

std::uint64_t mixWord(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * 0xBF58476D1CE4E5B9ULL;
    return hash ^ (hash >> 31);
}

inline void foldKey(std::string_view text, FoldedKey& key) {
    const std::size_t n = text.size();
    const std::size_t full = n / 8;
    const std::size_t rest = n % 8;
    key.count = full + (rest ? 1 : 0);
    std::uint64_t hash = n * 0x9E3779B97F4A7C15ULL;
    const auto mix = [&](std::size_t i, std::uint64_t w) {
        key.words[i] = foldWord(w);
        hash = mixWord(hash, key.words[i]);
    };
    for (std::size_t i = 0; i < full; ++i)
        mix(i, load64(text.data() + i * 8));
    if (rest)
        mix(full, tailWord(text.data(), n, rest));
    key.hash = hash;
}

// Equal texts, compared in at most two words when short (member names and most values).
bool sameText(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    if (n > 16)
        return std::memcmp(a.data(), b.data(), n) == 0;
    if (n == 0)
        return true;
    if (n <= 8)
        return tailWord(a.data(), n, n) == tailWord(b.data(), n, n);
    return load64(a.data()) == load64(b.data()) &&
           tailWord(a.data(), n, n - 8) == tailWord(b.data(), n, n - 8);
}

bool sameKey(const std::uint64_t* words, std::uint64_t hash, const FoldedKey& key) {
    if (hash != key.hash)
        return false;
    for (std::size_t i = 0; i < key.count; ++i) {
        if (words[i] != key.words[i])
            return false;
    }
    return true;
}

// Null, an empty text and an empty array leave a member as it is.
bool isBlank(const dom::element& value) {
    switch (value.type()) {
    case dom::element_type::NULL_VALUE:
        return true;
    case dom::element_type::STRING:
        return value.get_string().value_unsafe().empty();
    case dom::element_type::ARRAY:
        return value.get_array().value_unsafe().size() == 0;
    default:
        return false;
    }
}

void appendIndent(QByteArray& out, int depth) {
    out.append('\n');
    out.append(QByteArray(depth * 2, ' '));
}

void appendEscaped(QByteArray& out, std::string_view text) {
    out.append('"');
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.append('\\').append(c);
        } else if (u < 0x20) {
            static constexpr char hex[] = "0123456789abcdef";
            out.append("\\u00").append(hex[u >> 4]).append(hex[u & 0xF]);
        } else {
            out.append(c);
        }
    }
    out.append('"');
}

void appendPretty(QByteArray& out, const dom::element& value, int depth) {
    switch (value.type()) {
    case dom::element_type::OBJECT: {
        const dom::object object = value.get_object().value_unsafe();
        if (object.size() == 0) {
            out.append("{}");
            return;
        }
        out.append('{');
        bool first = true;
        for (const dom::key_value_pair member : object) {
            out.append(first ? "" : ",");
            first = false;
            appendIndent(out, depth + 1);
            appendEscaped(out, member.key);
            out.append(": ");
            appendPretty(out, member.value, depth + 1);
        }
        appendIndent(out, depth);
        out.append('}');
        return;
    }
    case dom::element_type::ARRAY: {
        const dom::array array = value.get_array().value_unsafe();
        if (array.size() == 0) {
            out.append("[]");
            return;
        }
        out.append('[');
        bool first = true;
        for (const dom::element item : array) {
            out.append(first ? "" : ",");
            first = false;
            appendIndent(out, depth + 1);
            appendPretty(out, item, depth + 1);
        }
        appendIndent(out, depth);
        out.append(']');
        return;
    }
    case dom::element_type::STRING:
        appendEscaped(out, value.get_string().value_unsafe());
        return;
    default:
        out.append(QByteArray::fromStdString(simdjson::minify(value)));
        return;
    }
}

// Parsers are expensive to create and hold their buffers; each thread keeps a small stack
// of them so that nested parses (an answer that embeds JSON text) do not disturb the
// document of the outer one.
struct ParserPool {
    std::vector<std::unique_ptr<dom::parser>> idle;
};

thread_local ParserPool parserPool;

// The objects of one kind in an answer list their members in the same order, so each
// thread remembers, per table, the names in the order last met and what each resolved
// to: a name found where it was last time costs a comparison instead of a lookup.
struct KeyOrder {
    struct Seen {
        std::string key;
        const JsonField* field{};
    };
    static constexpr std::size_t maxKeys = 128;
    std::vector<Seen> keys;
};

std::atomic<std::size_t> tableCount{0};
thread_local std::vector<std::unique_ptr<KeyOrder>> keyOrders;

KeyOrder& keyOrderOf(std::size_t table) {
    if (keyOrders.size() <= table)
        keyOrders.resize(table + 1);
    auto& order = keyOrders[table];
    if (!order)
        order = std::make_unique<KeyOrder>();
    return *order;
}

// The texts of one large document, each converted once: an answer repeats the same
// numbers, names and kinds many times (a chat's number is in its contact, its presence
// and each of its messages and their senders), and those members then share one string.
// Only the texts of the document being filled are kept, and only while it is filled.
class TextCache final {
public:
    TextCache()
        : m_slots(slotCount) {
        m_entries.reserve(maxEntries);
    }

    QString text(std::string_view utf8) {
        if (utf8.size() > maxLength)
            return convert(utf8);
        const std::uint64_t hash = hashOf(utf8);
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        std::size_t slot = hash & (slotCount - 1);
        for (int probe = 0; probe < maxProbes; ++probe, slot = (slot + 1) & (slotCount - 1)) {
            Slot& entry = m_slots[slot];
            if (entry.index == 0) {
                if (m_entries.size() == maxEntries)
                    break;
                m_entries.push_back({utf8, convert(utf8)});
                entry = Slot{tag, static_cast<std::uint32_t>(m_entries.size())};
                m_used.push_back(static_cast<std::uint32_t>(slot));
                return m_entries.back().value;
            }
            if (entry.tag == tag && sameText(m_entries[entry.index - 1].utf8, utf8))
                return m_entries[entry.index - 1].value;
        }
        return convert(utf8);
    }

    // Lets go of the document's texts; the members that share them keep theirs.
    void clear() {
        for (const std::uint32_t slot : m_used)
            m_slots[slot] = Slot{};
        m_used.clear();
        m_entries.clear();
    }

    // Documents smaller than this gain too little from it.
    static constexpr std::size_t worthFrom = 16 * 1024;

private:
    // The slots stay small so that the table, probed for every text, stays in the nearest
    // cache; the texts themselves sit in a list of their own, reached only on a likely hit.
    static constexpr std::size_t slotCount = 8192;
    static constexpr std::size_t maxEntries = slotCount / 2;
    static constexpr std::size_t maxLength = 64;
    static constexpr int maxProbes = 8;

    struct Slot {
        std::uint32_t tag{};   // the upper half of the text's hash
        std::uint32_t index{}; // in m_entries, plus one; 0: free
    };
    struct Entry {
        std::string_view utf8; // in the document
        QString value;
    };

    static QString convert(std::string_view utf8) {
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }

    static std::uint64_t hashOf(std::string_view text) {
        const std::size_t n = text.size();
        std::uint64_t hash = n * 0x9E3779B97F4A7C15ULL;
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8)
            hash = mixWord(hash, load64(text.data() + i));
        if (i < n)
            hash = mixWord(hash, tailWord(text.data(), n, n - i));
        return mixWord(hash, hash >> 29);
    }

    std::vector<Slot> m_slots;
    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_used;
};

thread_local TextCache textCache;
// The cache of the document being filled on this thread; null while none is worth one, or
// while a document nested in it is parsed (its texts would not outlive that parse).
thread_local TextCache* activeTexts = nullptr;

// Opens the text cache for a document of `size` bytes, or closes it for the time being.
class TextScope final {
public:
    explicit TextScope(std::size_t size)
        : m_outer{activeTexts} {
        m_own = m_outer == nullptr && size >= TextCache::worthFrom;
        activeTexts = m_own ? &textCache : nullptr;
    }
    ~TextScope() {
        if (m_own)
            textCache.clear();
        activeTexts = m_outer;
    }
    TextScope(const TextScope&) = delete;
    TextScope& operator=(const TextScope&) = delete;

private:
    TextCache* m_outer;
    bool m_own{};
};

} // namespace

void FillErrors::add(std::string_view member, const char* problem) {
    messages.append(QString::fromUtf8(member.data(), static_cast<qsizetype>(member.size())) +
                    QStringLiteral(": ") + QString::fromLatin1(problem));
}

FieldTable::FieldTable(std::vector<JsonField> own, const FieldTable* base)
    : m_fields{std::move(own)} {
    if (base)
        m_fields.insert(m_fields.end(), base->m_fields.begin(), base->m_fields.end());
    m_id = tableCount.fetch_add(1, std::memory_order_relaxed);
    std::size_t size = 8;
    while (size < m_fields.size() * 4)
        size *= 2;
    m_slots.resize(size);
    m_mask = size - 1;
    FoldedKey key;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const std::string_view name{m_fields[i].name};
        if (name.empty() || name.size() > maxKeyLength)
            continue;
        foldKey(name, key);
        std::size_t slot = key.hash & m_mask;
        const auto taken = [&](const Slot& entry) {
            return entry.field && !(entry.length == name.size() &&
                                    sameKey(m_words.data() + entry.wordOffset, entry.hash, key));
        };
        while (taken(m_slots[slot]))
            slot = (slot + 1) & m_mask;
        // The first entry of a name is a class's own member, which wins over the base's.
        if (m_slots[slot].field)
            continue;
        m_slots[slot] = Slot{key.hash, std::uint32_t(i + 1), std::uint32_t(m_words.size()),
                             std::uint32_t(name.size())};
        m_words.insert(m_words.end(), key.words.begin(), key.words.begin() + key.count);
    }
}

const JsonField* FieldTable::find(std::string_view name) const {
    const std::size_t n = name.size();
    if (n == 0 || n > maxKeyLength)
        return nullptr;
    if (n > 16) {
        FoldedKey key;
        foldKey(name, key);
        return probe(key.hash, n, key.words.data());
    }
    // Nearly every member name fits in two words: fold them in registers, the same way
    // foldKey does.
    const char* text = name.data();
    std::uint64_t words[2];
    words[0] = foldWord(n >= 8 ? load64(text) : tailWord(text, n, n));
    std::uint64_t hash = mixWord(n * 0x9E3779B97F4A7C15ULL, words[0]);
    if (n > 8) {
        words[1] = foldWord(tailWord(text, n, n - 8));
        hash = mixWord(hash, words[1]);
    }
    return probe(hash, n, words);
}

const JsonField* FieldTable::probe(std::uint64_t hash, std::size_t length,
                                   const std::uint64_t* words) const {
    const std::size_t count = (length + 7) / 8;
    for (std::size_t slot = hash & m_mask;; slot = (slot + 1) & m_mask) {
        const Slot& entry = m_slots[slot];
        if (!entry.field)
            return nullptr;
        if (entry.hash != hash || entry.length != length)
            continue;
        const std::uint64_t* stored = m_words.data() + entry.wordOffset;
        std::size_t i = 0;
        while (i < count && stored[i] == words[i])
            ++i;
        if (i == count)
            return &m_fields[entry.field - 1];
    }
}

void JsonMapped::fill(const simdjson::dom::element& object, FillErrors& errors) {
    dom::object members;
    if (object.get_object().get(members) != simdjson::SUCCESS) {
        errors.add(className(), "expected an object");
        return;
    }
    const FieldTable& table = fieldTable();
    KeyOrder& order = keyOrderOf(table.m_id);
    std::size_t position = 0;
    for (const dom::key_value_pair member : members) {
        // Filling a nested object of the same kind may change the order: it is read by
        // position only, never held across a read.
        const JsonField* target = nullptr;
        auto& keys = order.keys;
        if (position < keys.size() && sameText(keys[position].key, member.key)) {
            target = keys[position].field;
        } else {
            target = table.find(member.key);
            if (position < keys.size())
                keys[position] = {std::string{member.key}, target};
            else if (position < KeyOrder::maxKeys)
                keys.push_back({std::string{member.key}, target});
        }
        ++position;
        if (!target || isBlank(member.value))
            continue;
        target->read(*this, member.value, member.key, errors);
    }
    afterFill();
}

void JsonMapped::writeTo(JsonWriter& out) const {
    out.beginObject();
    for (const JsonField& f : fieldTable().fields()) {
        out.key(f.name);
        f.write(*this, out);
    }
    out.endObject();
}

QString JsonMapped::ToJsonString() const {
    JsonWriter out;
    writeTo(out);
    return QString::fromUtf8(out.take());
}

void JsonWriter::separate() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_first.empty())
        return;
    if (!m_first.back())
        m_out.append(',');
    m_first.back() = false;
}

void JsonWriter::beginObject() {
    separate();
    m_out.append('{');
    m_first.push_back(true);
}

void JsonWriter::endObject() {
    m_out.append('}');
    m_first.pop_back();
}

void JsonWriter::beginArray() {
    separate();
    m_out.append('[');
    m_first.push_back(true);
}

void JsonWriter::endArray() {
    m_out.append(']');
    m_first.pop_back();
}

void JsonWriter::key(const char* name) {
    separate();
    appendEscaped(m_out, name);
    m_out.append(':');
    m_afterKey = true;
}

void JsonWriter::value(const QString& text) {
    separate();
    const QByteArray utf8 = text.toUtf8();
    appendEscaped(m_out, std::string_view{utf8.constData(), static_cast<size_t>(utf8.size())});
}

void JsonWriter::value(bool flag) {
    separate();
    m_out.append(flag ? "true" : "false");
}

void JsonWriter::value(double number) {
    separate();
    m_out.append(std::isfinite(number) ? QByteArray::number(number, 'g', 17) : "null");
}

void JsonWriter::value(qint64 number) {
    separate();
    m_out.append(QByteArray::number(number));
}

void JsonWriter::null() {
    separate();
    m_out.append("null");
}

QString prettyJson(const simdjson::dom::element& value) {
    QByteArray out;
    appendPretty(out, value, 0);
    return QString::fromUtf8(out);
}

QString prettyJson(std::string_view json) {
    QString text;
    const QString error =
        withParsedJson(json, [&](const dom::element& root) { text = prettyJson(root); });
    return error.isEmpty() ? text : QString::fromUtf8(json.data(), qsizetype(json.size()));
}

std::size_t jsonPadding() {
    return simdjson::SIMDJSON_PADDING;
}

QString withParsedJson(std::string_view utf8, const std::function<void(const dom::element&)>& use,
                       bool padded) {
    // An empty view may carry no address at all, which the parser would copy from; give it
    // a padded empty text instead (the parser reports it as empty either way).
    static const char noText[simdjson::SIMDJSON_PADDING + 1]{};
    if (utf8.empty()) {
        utf8 = std::string_view{noText, 0};
        padded = true;
    }
    std::unique_ptr<dom::parser> parser;
    if (parserPool.idle.empty()) {
        parser = std::make_unique<dom::parser>(maxJsonBytes);
    } else {
        parser = std::move(parserPool.idle.back());
        parserPool.idle.pop_back();
    }
    dom::element root;
    const auto error = parser->parse(utf8.data(), utf8.size(), !padded).get(root);
    QString result;
    if (error == simdjson::SUCCESS) {
        const TextScope texts{utf8.size()};
        use(root);
    } else {
        result = QString::fromLatin1(simdjson::error_message(error));
    }
    parserPool.idle.push_back(std::move(parser));
    return result;
}

namespace json_detail {

void readValue(QString& target, const dom::element& value, std::string_view name,
               FillErrors& errors) {
    switch (value.type()) {
    case dom::element_type::STRING: {
        const std::string_view text = value.get_string().value_unsafe();
        target = activeTexts ? activeTexts->text(text)
                             : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        return;
    }
    // The page sometimes sends counters as numbers where a text is declared; keep them
    // readable instead of dropping them.
    case dom::element_type::INT64:
    case dom::element_type::UINT64:
    case dom::element_type::DOUBLE:
    case dom::element_type::BOOL:
        target = QString::fromStdString(simdjson::minify(value));
        return;
    default:
        errors.add(name, "expected a text");
    }
}

void readValue(bool& target, const dom::element& value, std::string_view name, FillErrors& errors) {
    if (value.get_bool().get(target) != simdjson::SUCCESS)
        errors.add(name, "expected a boolean");
}

void readValue(double& target, const dom::element& value, std::string_view name,
               FillErrors& errors) {
    if (!value.is_number() || value.get_double().get(target) != simdjson::SUCCESS)
        errors.add(name, "expected a number");
}

void readValue(qint64& target, const dom::element& value, std::string_view name,
               FillErrors& errors) {
    int64_t number{};
    double real{};
    if (value.get_int64().get(number) == simdjson::SUCCESS) {
        target = number;
    } else if (value.is_double() && value.get_double().get(real) == simdjson::SUCCESS &&
               std::trunc(real) == real && std::abs(real) < 9.2e18) {
        target = static_cast<qint64>(real);
    } else {
        errors.add(name, "expected an integer");
    }
}

void readValue(qint32& target, const dom::element& value, std::string_view name,
               FillErrors& errors) {
    qint64 wide{};
    FillErrors local;
    readValue(wide, value, name, local);
    if (!local.messages.isEmpty() || wide < std::numeric_limits<qint32>::min() ||
        wide > std::numeric_limits<qint32>::max()) {
        errors.add(name, "expected a 32-bit integer");
        return;
    }
    target = static_cast<qint32>(wide);
}

void readValue(QStringList& target, const dom::element& value, std::string_view name,
               FillErrors& errors) {
    dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) {
        errors.add(name, "expected an array of texts");
        return;
    }
    QStringList items;
    for (const dom::element item : array) {
        QString text;
        readValue(text, item, name, errors);
        items.append(text);
    }
    target = std::move(items);
}

void readValue(QList<double>& target, const dom::element& value, std::string_view name,
               FillErrors& errors) {
    dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) {
        errors.add(name, "expected an array of numbers");
        return;
    }
    QList<double> items;
    for (const dom::element item : array) {
        double number{};
        readValue(number, item, name, errors);
        items.append(number);
    }
    target = std::move(items);
}

bool isObject(const dom::element& value) {
    return value.is_object();
}

bool isEmptyArray(const dom::element& value) {
    dom::array array;
    return value.get_array().get(array) == simdjson::SUCCESS && array.size() == 0;
}

std::size_t arrayLength(const dom::element& value) {
    dom::array array;
    return value.get_array().get(array) == simdjson::SUCCESS ? array.size() : 0;
}

bool forEachObject(const dom::element& value,
                   const std::function<void(const dom::element&)>& each) {
    dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS)
        return false;
    bool allObjects = true;
    for (const dom::element item : array) {
        if (item.is_object())
            each(item);
        else
            allObjects = false;
    }
    return allObjects;
}

void writeValue(JsonWriter& out, const QStringList& v) {
    out.beginArray();
    for (const QString& item : v)
        out.value(item);
    out.endArray();
}

void writeValue(JsonWriter& out, const QList<double>& v) {
    out.beginArray();
    for (const double item : v)
        out.value(item);
    out.endArray();
}

} // namespace json_detail
} // namespace tulipax
