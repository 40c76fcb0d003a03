#pragma once

struct sqlite3;

namespace tulipax {

// Registers on one SQLite connection what the translated Jet statements call: the
// collations JETTEXT (case-insensitive, trailing blanks ignored, accented capitals
// included) and JETDATE (compares moments, whichever way the date is written), a Unicode
// case-insensitive LIKE, and jet_left, jet_right, jet_mid, jet_len, jet_instr,
// jet_datepart, jet_now and jet_date_store. Returns false when SQLite refused one.
bool registerJetFunctions(sqlite3* db);

} // namespace tulipax
