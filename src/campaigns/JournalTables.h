#pragma once

#include "data/TableCatalogue.h"

namespace tulipax {

class Database;

// The journal's two tables: one row per campaign, one per recipient of a campaign.
namespace JournalTables {

const TableDefinition& campanha();
const TableDefinition& campanhaDestinatario();

// Creates the tables the file lacks. Silent but for a log line: nothing is wrong with the
// user's file, the journal only starts keeping its records there.
void ensure(Database& db);

} // namespace JournalTables
} // namespace tulipax
