#pragma once

#include <QString>
#include <QStringList>

namespace tulipax {

// Rewrites statements written for the Jet engine into SQL that SQLite runs with the same
// meaning. Quoted literals and named parameters pass through untouched; only the dialect's
// own syntax is changed. Pure text work, so it can be driven by any input.
class JetDialect final {
public:
    static QString translate(const QString& jetSql);
    // Named parameters in order of first appearance, without the colon; quoted text is skipped.
    static QStringList parameterNames(const QString& jetSql);

    // Collations and functions that the translated SQL relies on; every connection
    // registers them (JetFunctions).
    static constexpr const char* textCollation = "JETTEXT";
    static constexpr const char* dateCollation = "JETDATE";
};

} // namespace tulipax
