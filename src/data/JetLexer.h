#pragma once

#include <QString>
#include <QVector>

namespace tulipax {

// The pieces of a Jet statement. Concatenating the texts gives back the input exactly.
struct JetToken {
    enum class Kind {
        Space,
        Word,
        Bracketed,
        SingleQuoted,
        DoubleQuoted,
        Parameter,
        Number,
        Symbol
    };
    Kind kind;
    QString text;
    bool unterminated{};

    bool isWord(const char* upper) const {
        return kind == Kind::Word && text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(char c) const { return kind == Kind::Symbol && text == QLatin1Char(c); }
};

QVector<JetToken> lexJet(const QString& sql);

} // namespace tulipax
