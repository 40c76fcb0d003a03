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
// What lets a desk that caches a table learn that another desk changed it, without reading
// the table again: one row per watched table in tab_versao, whose Versao a trigger moves
// with every statement that changes the table, in that statement's transaction. Needs the
// program's tables; the installation step runs it once they are there, and running it again
// changes nothing. Throws DatabaseError.
void watchTables(Database& db);
} // namespace ServerSchema

} // namespace tulipax
