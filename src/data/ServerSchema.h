#pragma once

#include <QString>

namespace tulipax {

class Database;

// What statements in the Jet dialect need on a PostgreSQL server besides the tables:
// case-insensitive text (citext) and the Jet functions the dialect translates to (jet_left,
// jet_instr, jet_datepart, iif, …), with the meaning the local file gives them. The
// installation step creates them, inside the caller's transaction; running it again replaces
// the functions. Throws DatabaseError.
namespace ServerSchema {
void create(Database& db);

// Where the server announces every change of an attendance request, as "<operation> <Codigo>"
// (operation: insert, update or delete), so that every desk's list follows it.
inline const QString requestsChannel = QStringLiteral("tulipax_atendimento");
// The trigger that sends those notices; needs the table. Running it again replaces it.
void watchRequests(Database& db);
} // namespace ServerSchema

} // namespace tulipax
