#pragma once

#include <QString>

namespace tulipax {

// A settings file in the Windows ini format, read and written as UTF-8 so keys and values
// with accented letters ("Ultima interação") survive byte for byte. Every call goes to the
// file, like the operating system's own ini functions: a file deleted behind its back is
// recreated by the next write, and a read of a missing or malformed file gives the default.
// Section and key names compare without regard to case.
class IniFile final {
public:
    explicit IniFile(QString fileName);

    const QString& fileName() const { return m_fileName; }

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;
    // Any non-zero integer is true; a value that is no integer gives the default.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    bool valueExists(const QString& section, const QString& key) const;

    // False when the file could not be written (the previous file then stays intact).
    bool writeString(const QString& section, const QString& key, const QString& value);
    // Written as "1" or "0".
    bool writeBool(const QString& section, const QString& key, bool value);
    // Removes the key (a section left empty goes with it); false when the file could not
    // be written.
    bool removeValue(const QString& section, const QString& key);

private:
    bool save(const QByteArray& bytes);

    QString m_fileName;
};

} // namespace tulipax
