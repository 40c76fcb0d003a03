#pragma once

#include <QString>
#include <QStringList>

namespace tulipax {

// Rewrites statements written for the Jet engine into SQL that SQLite (the local file) or a
// PostgreSQL server runs with the same meaning. Quoted literals and named parameters pass
// through untouched; only the dialect's own syntax is changed. Pure text work, so it can be
// driven by any input.
class JetDialect final {
public:
    enum class Target { LocalFile, Server };

    static QString translate(const QString& jetSql, Target target = Target::LocalFile);
    // Named parameters in order of first appearance, without the colon; quoted text is skipped.
    static QStringList parameterNames(const QString& jetSql);

    // Collations and functions that the translated SQL relies on; every connection
    // registers them (JetFunctions).
    static constexpr const char* textCollation = "JETTEXT";
    static constexpr const char* dateCollation = "JETDATE";
    // On the server, the pattern of a Like given as a parameter passes through this function
    // (ServerSchema), which turns Jet's bracketed characters into escaped ones.
    static constexpr const char* likePatternFunction = "jet_like_pattern";
};

} // namespace tulipax
