/*
 * Installs on a PostgreSQL server the extension and SQL functions that statements translated from
 * the Jet dialect call, plus the trigger that announces each change to an attendance request. Two
 * fixed lists of statements are sent, in order, by one helper over the caller's connection. The
 * first statement that fails throws DatabaseError with the server's error code and text. create
 * needs no table, but watchRequests needs tab_solicitacaoatendimentochat, so it must run after the
 * tables exist. Every statement uses CREATE OR REPLACE or IF NOT EXISTS, so running either list
 * again replaces rather than fails.
 */
#include "data/ServerSchema.h"

#include "data/Database.h"
#include "data/DatabaseMessages.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tulipax::ServerSchema {
namespace {

// Each as the local file's own functions (JetFunctions) behave: a negative length gives an
// empty text, InStr ignores case, DatePart's "w" counts from Sunday = 1.
const char* const statements[] = {
    "CREATE EXTENSION IF NOT EXISTS citext",
    R"(CREATE OR REPLACE FUNCTION jet_left(s text, n bigint) RETURNS text
       LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT left(s, greatest(n, 0)::int) $$)",
    R"(CREATE OR REPLACE FUNCTION jet_right(s text, n bigint) RETURNS text
       LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT right(s, greatest(n, 0)::int) $$)",
    R"(CREATE OR REPLACE FUNCTION jet_mid(s text, start bigint) RETURNS text
       LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT substr(s, greatest(start, 1)::int) $$)",
    R"(CREATE OR REPLACE FUNCTION jet_mid(s text, start bigint, len bigint) RETURNS text
       LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT substr(s, greatest(start, 1)::int, greatest(len, 0)::int) $$)",
    R"(CREATE OR REPLACE FUNCTION jet_len(s text) RETURNS bigint
       LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT length(s)::bigint $$)",
    R"(CREATE OR REPLACE FUNCTION jet_instr(start bigint, s text, sought text) RETURNS bigint
       LANGUAGE plpgsql IMMUTABLE STRICT AS $$
       DECLARE p bigint;
       BEGIN
         IF start < 1 THEN
           RAISE EXCEPTION 'InStr: posição inicial inválida';
         END IF;
         IF start > length(s) + 1 THEN
           RETURN 0;
         END IF;
         p := strpos(lower(substr(s, start::int)), lower(sought));
         RETURN CASE WHEN p = 0 THEN 0 ELSE p + start - 1 END;
       END $$)",
    R"(CREATE OR REPLACE FUNCTION jet_instr(s text, sought text) RETURNS bigint
       LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT jet_instr(1, s, sought) $$)",
    R"(CREATE OR REPLACE FUNCTION jet_datepart(part text, d timestamp) RETURNS bigint
       LANGUAGE plpgsql IMMUTABLE STRICT AS $$
       BEGIN
         CASE lower(trim(part))
           WHEN 'yyyy' THEN RETURN extract(year FROM d);
           WHEN 'q' THEN RETURN extract(quarter FROM d);
           WHEN 'm' THEN RETURN extract(month FROM d);
           WHEN 'y' THEN RETURN extract(doy FROM d);
           WHEN 'd' THEN RETURN extract(day FROM d);
           WHEN 'w' THEN RETURN extract(dow FROM d) + 1;
           WHEN 'ww' THEN
             RETURN (extract(doy FROM d)::bigint
                     + extract(dow FROM date_trunc('year', d))::bigint - 1) / 7 + 1;
           WHEN 'h' THEN RETURN extract(hour FROM d);
           WHEN 'n' THEN RETURN extract(minute FROM d);
           WHEN 's' THEN RETURN floor(extract(second FROM d));
           ELSE RAISE EXCEPTION 'DatePart: intervalo inválido';
         END CASE;
       END $$)",
    // A text column holding a date: day-first as the session reads dates, else null.
    R"(CREATE OR REPLACE FUNCTION jet_datepart(part text, d text) RETURNS bigint
       LANGUAGE plpgsql STABLE STRICT AS $$
       DECLARE moment timestamp;
       BEGIN
         BEGIN
           moment := d::timestamp;
         EXCEPTION WHEN others THEN
           RETURN NULL;
         END;
         RETURN jet_datepart(part, moment);
       END $$)",
    R"(CREATE OR REPLACE FUNCTION jet_now() RETURNS timestamp(0)
       LANGUAGE sql STABLE AS $$ SELECT localtimestamp(0) $$)",
    R"(CREATE OR REPLACE FUNCTION iif(cond boolean, yes anycompatible, no anycompatible)
       RETURNS anycompatible LANGUAGE sql IMMUTABLE
       AS $$ SELECT CASE WHEN cond THEN yes ELSE no END $$)",
    // A Like pattern given as a value: "[%]", "[_]" and "[[]" stand for the character itself,
    // a backslash is an ordinary character.
    R"(CREATE OR REPLACE FUNCTION jet_like_pattern(p text) RETURNS text
       LANGUAGE plpgsql IMMUTABLE STRICT AS $$
       DECLARE out text := ''; c text; k int := 1; bracketed boolean;
       BEGIN
         WHILE k <= length(p) LOOP
           c := substr(p, k, 1);
           bracketed := c = '[' AND k + 2 <= length(p) AND substr(p, k + 2, 1) = ']';
           IF bracketed THEN
             c := substr(p, k + 1, 1);
             k := k + 2;
           END IF;
           IF c = E'\\' OR (bracketed AND c IN ('%', '_')) THEN
             out := out || E'\\';
           END IF;
           out := out || c;
           k := k + 1;
         END LOOP;
         RETURN out;
       END $$)",
};

// Sent at commit, to every desk listening, whichever desk or statement changed the row.
const char* const watchStatements[] = {
    R"(CREATE OR REPLACE FUNCTION tulipax_request_changed() RETURNS trigger
       LANGUAGE plpgsql AS $$
       BEGIN
         PERFORM pg_notify('tulipax_atendimento', lower(TG_OP) || ' ' ||
                           CASE WHEN TG_OP = 'DELETE' THEN OLD.codigo ELSE NEW.codigo END);
         RETURN NULL;
       END $$)",
    R"(CREATE OR REPLACE TRIGGER tulipax_request_changed
       AFTER INSERT OR UPDATE OR DELETE ON tab_solicitacaoatendimentochat
       FOR EACH ROW EXECUTE FUNCTION tulipax_request_changed())",
};

// Takes either array by reference, so the range-for walks its elements. One query object is reused
// for all of them. The loop stops at the first failure, and the statements after it are never
// sent.
void runAll(Database& db, const auto& list) {
    QSqlQuery query(db.connection());
    for (const char* sql : list) {
        // Each text is sent as written, converted only from UTF-8, because the bodies are the
        // server's own language. The error code is passed twice: once for the readable message and
        // once to classify the fault.
        if (!query.exec(QString::fromUtf8(sql)))
            throw DatabaseError(
                DatabaseMessages::serverStatementFailure(query.lastError().nativeErrorCode(),
                                                         query.lastError().databaseText()),
                DatabaseMessages::serverFaultOf(query.lastError().nativeErrorCode()));
    }
}

} // namespace

// The notice is sent by pg_notify, so listeners get it only when the changing transaction commits.
// Its payload is the lowercased operation and the row's codigo: an update of row 42 arrives as
// "update 42". A delete uses the old row, because the new one does not exist.
void watchRequests(Database& db) {
    runAll(db, watchStatements);
}

// Run as written: the bodies are the server's own language, not the Jet dialect.
void create(Database& db) {
    // Worked cases for the functions. jet_left('abc', -2) clamps n to 0 and gives ''. For
    // jet_instr(3, 'abcABC', 'b'), both texts are lowercased and strpos finds 'b' at 3 in 'cabc',
    // so the result is 3+3-1 = 5. A start beyond length+1 gives 0, and a start below 1 raises.
    // DatePart 'ww' with 1 January on a Wednesday (dow 3) gives (1+3-1)/7+1 = 1 for that day, and
    // (5+3-1)/7+1 = 2 for the Sunday on day 5. jet_like_pattern turns "50[%]" into "50\%", and
    // keeps a lone backslash by doubling it.
    runAll(db, statements);
}

} // namespace tulipax::ServerSchema
