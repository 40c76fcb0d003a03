/*
 * Splits a Jet statement into tokens whose texts join back to the input, in one pass of a shared
 * cursor over the string. run keeps asking next for a token, and next picks a scanner by the
 * current character: a run of blanks, a quoted literal, a bracketed name, a colon parameter, a
 * word, a number, or else a single-character symbol. Each scanner moves the cursor forward by at
 * least one character, so the loop always ends.
 */
#include "data/JetLexer.h"

namespace tulipax {
namespace {

bool isWordStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordPart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

class Lexer {
public:
    explicit Lexer(const QString& sql)
        : m_sql(sql) {}

    QVector<JetToken> run() {
        while (m_pos < m_sql.size())
            m_tokens.append(next());
        return m_tokens;
    }

private:
    JetToken next() {
        const QChar c = m_sql[m_pos];
        if (c.isSpace())
            return take(JetToken::Kind::Space, [](QChar ch) { return ch.isSpace(); });
        if (c == QLatin1Char('\''))
            return quoted(JetToken::Kind::SingleQuoted, c);
        if (c == QLatin1Char('"'))
            return quoted(JetToken::Kind::DoubleQuoted, c);
        if (c == QLatin1Char('['))
            return bracketed();
        // A colon starts a parameter only when a word character follows it: ":" alone or ": x"
        // stays a Symbol, while ":2" and ":$a" become Parameter tokens.
        if (c == QLatin1Char(':') && m_pos + 1 < m_sql.size() && isWordPart(m_sql[m_pos + 1]))
            return parameter();
        if (isWordStart(c))
            return take(JetToken::Kind::Word, isWordPart);
        // A number keeps any letters and dots after its digits, so "1.5e3" or "12ab" is one Number
        // token.
        if (c.isDigit())
            return take(JetToken::Kind::Number,
                        [](QChar ch) { return ch.isLetterOrNumber() || ch == QLatin1Char('.'); });
        ++m_pos;
        return {JetToken::Kind::Symbol, QString(c)};
    }

    // Takes the longest run from the cursor that satisfies `inside`; callers call it only when the
    // first character already does, so the token is never empty.
    template <typename Pred> JetToken take(JetToken::Kind kind, Pred inside) {
        const qsizetype start = m_pos;
        while (m_pos < m_sql.size() && inside(m_sql[m_pos]))
            ++m_pos;
        return {kind, m_sql.mid(start, m_pos - start)};
    }

    // A doubled quote inside stands for one; an unterminated literal runs to the end.
    JetToken quoted(JetToken::Kind kind, QChar quote) {
        // The token keeps both quotes. For 'it''s' the doubled quote is stepped over as a pair and
        // the whole text, quotes included, is one token.
        const qsizetype start = m_pos++;
        while (m_pos < m_sql.size()) {
            if (m_sql[m_pos] != quote) {
                ++m_pos;
            } else if (m_pos + 1 < m_sql.size() && m_sql[m_pos + 1] == quote) {
                m_pos += 2;
            } else {
                ++m_pos;
                return {kind, m_sql.mid(start, m_pos - start)};
            }
        }
        return {kind, m_sql.mid(start), true};
    }

    JetToken bracketed() {
        const qsizetype start = m_pos;
        // A bracketed name has no escape: the first ']' closes it, and without one the token runs
        // to the end of the input.
        const qsizetype end = m_sql.indexOf(QLatin1Char(']'), m_pos);
        m_pos = end < 0 ? m_sql.size() : end + 1;
        return {JetToken::Kind::Bracketed, m_sql.mid(start, m_pos - start)};
    }

    JetToken parameter() {
        const qsizetype start = m_pos++;
        while (m_pos < m_sql.size() && isWordPart(m_sql[m_pos]))
            ++m_pos;
        return {JetToken::Kind::Parameter, m_sql.mid(start, m_pos - start)};
    }

    // A reference: the Lexer lives only inside lexJet, while the caller's string is alive.
    const QString& m_sql;
    qsizetype m_pos{};
    QVector<JetToken> m_tokens;
};

} // namespace

QVector<JetToken> lexJet(const QString& sql) {
    return Lexer(sql).run();
}

} // namespace tulipax
