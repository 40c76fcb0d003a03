#pragma once

#include <QString>

namespace tulipax {

// Lays out a new data root: its folders and a database file with the installed tables,
// their single rows and a starting chatbot. Never touches an existing database file.
class DatabaseInstaller final {
public:
    enum class Result { Installed, AlreadyExists, Failed };

    explicit DatabaseInstaller(QString dataRoot);

    Result install();
    // Portuguese, ready to print: what was done, or why not.
    QString report() const { return m_report; }
    QString databaseFile() const;

private:
    bool makeFolders();
    void createTables(const QString& file);

    QString m_root;
    QString m_report;
};

} // namespace tulipax
