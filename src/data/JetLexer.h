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
    // Removed by a rewrite. Its neighbours stay apart when joined, so that "(:2)l" losing its
    // parentheses can never become the parameter ":2l".
    bool dropped{};

    void drop() {
        text.clear();
        dropped = true;
    }

    bool isWord(const char* upper) const {
        return kind == Kind::Word && text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(char c) const { return kind == Kind::Symbol && text == QLatin1Char(c); }
};

QVector<JetToken> lexJet(const QString& sql);

} // namespace tulipax
