/*
 * Keeps key=value settings in sections of a UTF-8 file. Each call loads and parses the whole file
 * into a list of sections, so nothing is cached between calls. Writes change that list and
 * serialise it back entirely through save, which replaces the file in one step. Section and key
 * names compare ignoring case, and because parsing drops unrecognised lines, any rewrite loses
 * comments and stray text.
 */
#include "engine/runtime/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>
#include <vector>

namespace tulipax {
namespace {

struct Entry {
    QString key;
    QString value;
};

struct Section {
    QString name;
    std::vector<Entry> entries;
};

using Document = std::vector<Section>;

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Lines that are neither a section header nor a key=value pair (comments, garbage) are
// dropped; a file that is not valid UTF-8 reads as empty.
Document parse(const QByteArray& bytes) {
    QStringDecoder decoder{QStringDecoder::Utf8};
    const QString text = decoder.decode(bytes);
    Document document;
    if (decoder.hasError())
        return document;
    // Splitting at LF alone is enough for CRLF files, because trimmed removes the trailing CR.
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            document.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Dropped lines: those without "=", with an empty key (equals at 0), starting with ";", or
        // coming before the first section header.
        if (equals <= 0 || line.startsWith(QLatin1Char(';')) || document.empty())
            continue;
        document.back().entries.push_back(
            {line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
    }
    return document;
}

Document load(const QString& fileName) {
    QFile file{fileName};
    // A missing or unreadable file behaves as an empty document, so reads give their defaults and
    // a write starts a new file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

QByteArray serialise(const Document& document) {
    QString text;
    for (const Section& section : document) {
        text += QLatin1Char('[') + section.name + QStringLiteral("]\n");
        for (const Entry& entry : section.entries)
            text += entry.key + QLatin1Char('=') + entry.value + QLatin1Char('\n');
        // Each section is followed by a blank line, which parse skips on the next read.
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

Section* findSection(Document& document, const QString& name) {
    for (Section& section : document)
        if (sameName(section.name, name))
            return &section;
    return nullptr;
}

// Duplicate sections are searched in file order, and the first matching key found wins.
std::optional<QString> find(const Document& document, const QString& section, const QString& key) {
    for (const Section& s : document) {
        if (!sameName(s.name, section))
            continue;
        for (const Entry& entry : s.entries)
            if (sameName(entry.key, key))
                return entry.value;
    }
    return std::nullopt;
}

// A line break or a bracket at the wrong place would turn one value into another key or
// section on the next read, so they never reach the file.
QString singleLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

} // namespace

IniFile::IniFile(QString fileName)
    : m_fileName{std::move(fileName)} {}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    return find(load(m_fileName), section, key).value_or(defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    const std::optional<QString> text = find(load(m_fileName), section, key);
    if (!text)
        return defaultValue;
    bool ok{};
    const int number = text->toInt(&ok);
    // Any integer counts, and non-zero means true; text such as "true" is not a number and yields
    // the default.
    return ok ? number != 0 : defaultValue;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    return find(load(m_fileName), section, key).has_value();
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    // Line breaks are flattened and any "]" or "=" is removed. A key "a=b" would otherwise read
    // back as key "a" with a value beginning "b". If a name ends up empty, the write is refused
    // without touching the file.
    const QString cleanSection = singleLine(section).remove(QLatin1Char(']'));
    const QString cleanKey = singleLine(key).remove(QLatin1Char('='));
    if (cleanSection.isEmpty() || cleanKey.isEmpty())
        return false;
    Document document = load(m_fileName);
    Section* target = findSection(document, cleanSection);
    if (!target) {
        document.push_back({cleanSection, {}});
        target = &document.back();
    }
    const QString cleanValue = singleLine(value);
    auto it = std::find_if(target->entries.begin(), target->entries.end(),
                           [&](const Entry& e) { return sameName(e.key, cleanKey); });
    if (it == target->entries.end())
        target->entries.push_back({cleanKey, cleanValue});
    else
        it->value = cleanValue;

    return save(serialise(document));
}

bool IniFile::removeValue(const QString& section, const QString& key) {
    Document document = load(m_fileName);
    for (auto s = document.begin(); s != document.end(); ++s) {
        if (!sameName(s->name, section))
            continue;
        // Only the first section of that name is handled. A section left with no keys is erased,
        // and the break that follows leaves the loop before the invalidated iterator is used
        // again.
        std::erase_if(s->entries, [&](const Entry& e) { return sameName(e.key, key); });
        if (s->entries.empty())
            document.erase(s);
        break;
    }
    // The file is written even when nothing matched, so it is rewritten in normalised form, or
    // created, either way.
    return save(serialise(document));
}

bool IniFile::save(const QByteArray& bytes) {
    // The folder is created first because QSaveFile writes a temporary file beside the target and
    // renames it on commit. commit also returns false after a failed write.
    QDir{}.mkpath(QFileInfo{m_fileName}.absolutePath());
    QSaveFile file{m_fileName};
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
    // The value is stored as "1" or "0", which readBool reads back through toInt.
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace tulipax
