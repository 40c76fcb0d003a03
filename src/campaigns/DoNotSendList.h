#pragma once

#include "data/PreparedStatement.h"

#include <QSet>
#include <QString>

#include <memory>

namespace tulipax {

class Database;

// The do-not-send list as a campaign worker consults it, on the worker's own connection (a
// connection serves only the thread that opened it, and the window's keeps working
// meanwhile). Sharing that connection with the worker's journal matters: the commits of
// other connections are what tells the list to reload, and the journal commits twice per
// recipient. The table is compared with Jet's text rules, one recipient at a time, which
// costs a scan per recipient; so the worker keeps the numbers in memory, reloads them
// whenever another connection changed the file (an exit recorded by the chatbot during the
// campaign counts at once), and confirms every hit with the lookup statement itself. Whether
// anything changed is told by the connection's data version, which moves with the commits
// of other connections only: the journal's own marks between two lookups do not count.
class DoNotSendList final {
public:
    // `db` was opened on the calling thread and outlives the list; throws DatabaseError.
    explicit DoNotSendList(Database& db);
    ~DoNotSendList();

    DoNotSendList(const DoNotSendList&) = delete;
    DoNotSendList& operator=(const DoNotSendList&) = delete;

    // Throws DatabaseError.
    bool contains(const QString& chatId);

private:
    void reloadIfChanged();
    qint64 dataVersion();

    Database* m_db;
    PreparedStatement m_version;
    qint64 m_loadedVersion = -1;
    QSet<QString> m_keys;
};

} // namespace tulipax
