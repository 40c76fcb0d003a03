#pragma once

#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace tulipax {

class Database;

// The do-not-send list as a campaign worker consults it, on the worker's own connection (a
// connection serves only the thread that opened it, and the window's keeps working
// meanwhile). The table is compared with Jet's text rules, one recipient at a time, which
// costs a scan per recipient; so the worker keeps the numbers in memory, reloads them
// whenever someone else changed the table (an exit recorded by the chatbot during the
// campaign, a number another desk adds) and confirms every hit with the lookup statement
// itself.
//
// Whether anything changed is asked of the database before every lookup. On the local file it
// is the connection's data version, which moves with the commits of other connections only:
// the journal's own marks on this connection do not count, and asked inside the journal's
// transaction it costs no transaction of its own. On a server it is the table's row in
// tab_versao, which a trigger moves with every change (ServerSchema::watchTables); a
// database without that trigger has the list read again for every lookup.
class DoNotSendList final {
public:
    // `db` was opened on the calling thread and outlives the list; throws DatabaseError.
    explicit DoNotSendList(Database& db);
    ~DoNotSendList();

    DoNotSendList(const DoNotSendList&) = delete;
    DoNotSendList& operator=(const DoNotSendList&) = delete;

    // Throws DatabaseError.
    bool contains(const QString& chatId);

    // How the list learns of changes; public for the implementations only.
    class Version;

private:
    void reloadIfChanged();

    Database* m_db;
    std::unique_ptr<Version> m_version;
    // Empty before the first load, and always on a server whose table is not watched.
    std::optional<qint64> m_loadedVersion;
    QSet<QString> m_keys;
};

} // namespace tulipax
