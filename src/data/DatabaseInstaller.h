#pragma once

#include <QString>

namespace tulipax {

class Database;

// Lays out a new data root: its folders, the notification sound and a database file with
// every table of the catalogue, their starting rows and a starting chatbot (every reserved
// reply with a text, and a main menu whose buttons lead to replies), so a new installation
// starts without a single repair box and answers its first customer. Never touches an
// existing database file.
class DatabaseInstaller final {
public:
    enum class Result { Installed, AlreadyExists, Failed };

    // What the installation puts in besides the tables' fixed rows.
    struct Settings {
        QString defaultNoticeNumber; // the stability notice's number
        QString soundFile;           // the program's own notification sound, placed as MSN.mp3
        // The values the program itself is deployed with.
        static Settings fromDeployment();
    };

    explicit DatabaseInstaller(QString dataRoot, Settings settings = Settings::fromDeployment());

    // Also places a missing sound in a data root whose database already exists.
    Result install();
    // Portuguese, ready to print: what was done, or why not.
    QString report() const { return m_report; }
    QString databaseFile() const;
    // Every table of the catalogue with its starting rows and the starting chatbot, into an
    // empty database: the new file, or a database on a server (ServerInstaller).
    void fill(Database& db);

private:
    bool makeFolders();
    void createTables(const QString& file);
    void seedReplies(Database& db);
    void placeSound();
    Result createDatabase(const QString& file);

    QString m_root;
    Settings m_settings;
    QString m_report;
};

} // namespace tulipax
