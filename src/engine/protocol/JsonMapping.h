#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace simdjson::dom {
class element;
class object;
} // namespace simdjson::dom

namespace tulipax {

class JsonMapped;
class JsonWriter;

// Problems met while filling an object; reported once per parsed text.
struct FillErrors {
    QStringList messages;
    void add(std::string_view member, const char* problem);
};

// One mapped member of a class: its JSON name and how to read and write it. The functions
// receive the object as its root type; each knows the concrete class it belongs to.
struct JsonField {
    const char* name;
    void (*read)(JsonMapped& object, const simdjson::dom::element& value, std::string_view name,
                 FillErrors& errors);
    void (*write)(const JsonMapped& object, JsonWriter& out);
};

// The members of a class in declaration order (own members, then the base's) with a
// case-insensitive lookup by JSON name.
class FieldTable final {
public:
    FieldTable(std::vector<JsonField> own, const FieldTable* base);
    const std::vector<JsonField>& fields() const { return m_fields; }
    // The first field whose name equals `name` ignoring ASCII case, or nullptr.
    const JsonField* find(std::string_view name) const;

private:
    const JsonField* probe(std::uint64_t hash, std::size_t length,
                           const std::uint64_t* words) const;

    struct Slot {
        std::uint64_t hash{};
        std::uint32_t field{};      // index + 1; 0: free
        std::uint32_t wordOffset{}; // the folded name in m_words, 8 bytes a word
        std::uint32_t length{};
    };
    std::vector<JsonField> m_fields;
    // Open addressing over the lower-cased names; every object member of every answer is
    // looked up here, so it must not allocate or sort, and it compares whole words.
    std::vector<Slot> m_slots;
    std::vector<std::uint64_t> m_words;
    std::size_t m_mask{};
    // Numbers the tables, for what each thread remembers of the objects filled through
    // them (see JsonMapped::fill).
    std::size_t m_id{};

    friend class JsonMapped;
};

// Root of every class the console answers are mapped into.
class JsonMapped {
public:
    JsonMapped() = default;
    virtual ~JsonMapped() = default;
    JsonMapped(const JsonMapped&) = delete;
    JsonMapped& operator=(const JsonMapped&) = delete;

    virtual const FieldTable& fieldTable() const = 0;
    virtual const char* className() const = 0;
    // Steps that derive values once the members are filled.
    virtual void afterFill() {}

    // Fills the members named in `object`; returns whether every member could be read.
    void fill(const simdjson::dom::element& object, FillErrors& errors);
    // The members as a compact JSON object.
    QString ToJsonString() const;
    void writeTo(JsonWriter& out) const;
};

// Compact JSON text built in UTF-8.
class JsonWriter final {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(const char* name);
    void value(const QString& text);
    void value(bool flag);
    void value(double number);
    void value(qint64 number);
    void null();
    QByteArray take() { return std::move(m_out); }

private:
    void separate();
    QByteArray m_out;
    std::vector<bool> m_first;
    bool m_afterKey{};
};

// Text of a JSON value, pretty-printed with two-space indents, for the log.
QString prettyJson(const simdjson::dom::element& value);
QString prettyJson(std::string_view json);

// Parses `utf8` and hands the root to `use`; returns the parser's error text, or an empty
// text on success. Re-entrant: nested calls get parsers of their own. `padded`: at least
// jsonPadding readable bytes follow the text, so the parser need not copy it.
QString withParsedJson(std::string_view utf8,
                       const std::function<void(const simdjson::dom::element&)>& use,
                       bool padded = false);
std::size_t jsonPadding();

namespace json_detail {

template <class M> struct MemberTraits;
template <class C, class V> struct MemberTraits<V C::*> {
    using Class = C;
    using Value = V;
};

template <class T> struct IsUniquePtr : std::false_type {};
template <class T> struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};
template <class T> struct IsObjectVector : std::false_type {};
template <class T> struct IsObjectVector<std::vector<std::unique_ptr<T>>> : std::true_type {};

void readValue(QString& target, const simdjson::dom::element& value, std::string_view name,
               FillErrors& errors);
void readValue(bool& target, const simdjson::dom::element& value, std::string_view name,
               FillErrors& errors);
void readValue(double& target, const simdjson::dom::element& value, std::string_view name,
               FillErrors& errors);
void readValue(qint32& target, const simdjson::dom::element& value, std::string_view name,
               FillErrors& errors);
void readValue(qint64& target, const simdjson::dom::element& value, std::string_view name,
               FillErrors& errors);
void readValue(QStringList& target, const simdjson::dom::element& value, std::string_view name,
               FillErrors& errors);
void readValue(QList<double>& target, const simdjson::dom::element& value, std::string_view name,
               FillErrors& errors);

// Nested objects and arrays of objects.
bool isObject(const simdjson::dom::element& value);
bool forEachObject(const simdjson::dom::element& value,
                   const std::function<void(const simdjson::dom::element&)>& each);
// An empty array; such members are skipped like empty texts.
bool isEmptyArray(const simdjson::dom::element& value);
// The number of items of an array (0 for anything else).
std::size_t arrayLength(const simdjson::dom::element& value);

template <class T>
void readValue(std::unique_ptr<T>& target, const simdjson::dom::element& value,
               std::string_view name, FillErrors& errors) {
    if (!isObject(value)) {
        errors.add(name, "expected an object");
        return;
    }
    target = std::make_unique<T>();
    target->fill(value, errors);
}

template <class T>
void readValue(std::vector<std::unique_ptr<T>>& target, const simdjson::dom::element& value,
               std::string_view name, FillErrors& errors) {
    if (isEmptyArray(value))
        return;
    std::vector<std::unique_ptr<T>> items;
    items.reserve(arrayLength(value));
    const bool ok = forEachObject(value, [&](const simdjson::dom::element& item) {
        auto object = std::make_unique<T>();
        object->fill(item, errors);
        items.push_back(std::move(object));
    });
    if (!ok) {
        errors.add(name, "expected an array of objects");
        return;
    }
    target = std::move(items);
}

inline void writeValue(JsonWriter& out, const QString& v) {
    out.value(v);
}
inline void writeValue(JsonWriter& out, bool v) {
    out.value(v);
}
inline void writeValue(JsonWriter& out, double v) {
    out.value(v);
}
inline void writeValue(JsonWriter& out, qint32 v) {
    out.value(static_cast<qint64>(v));
}
inline void writeValue(JsonWriter& out, qint64 v) {
    out.value(v);
}
void writeValue(JsonWriter& out, const QStringList& v);
void writeValue(JsonWriter& out, const QList<double>& v);

template <class T> void writeValue(JsonWriter& out, const std::unique_ptr<T>& v) {
    if (v)
        v->writeTo(out);
    else
        out.null();
}

template <class T> void writeValue(JsonWriter& out, const std::vector<std::unique_ptr<T>>& v) {
    out.beginArray();
    for (const auto& item : v)
        item->writeTo(out);
    out.endArray();
}

template <auto Member>
void readMember(JsonMapped& object, const simdjson::dom::element& value, std::string_view name,
                FillErrors& errors) {
    using Class = typename MemberTraits<decltype(Member)>::Class;
    readValue(static_cast<Class&>(object).*Member, value, name, errors);
}

template <auto Member> void writeMember(const JsonMapped& object, JsonWriter& out) {
    using Class = typename MemberTraits<decltype(Member)>::Class;
    writeValue(out, static_cast<const Class&>(object).*Member);
}

} // namespace json_detail

// One table entry: `name` is the JSON member name (the field name without its leading F).
template <auto Member> JsonField field(const char* name) {
    return JsonField{name, &json_detail::readMember<Member>, &json_detail::writeMember<Member>};
}

} // namespace tulipax
