#pragma once

namespace tulipax {

class Database;

// What statements in the Jet dialect need on a PostgreSQL server besides the tables:
// case-insensitive text (citext) and the Jet functions the dialect translates to (jet_left,
// jet_instr, jet_datepart, iif, …), with the meaning the local file gives them. The
// installation step creates them, inside the caller's transaction; running it again replaces
// the functions. Throws DatabaseError.
namespace ServerSchema {
void create(Database& db);
} // namespace ServerSchema

} // namespace tulipax
