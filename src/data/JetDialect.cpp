/*
 * Rewrites Jet SQL text for SQLite or the server by lexing it into tokens and editing that one
 * token list in place. translate runs the passes in a fixed order: the column definitions of a
 * CREATE TABLE, Like patterns (server only), expressions, then TOP into LIMIT, and join glues the
 * tokens back. A pass changes a token's text or marks it dropped instead of removing it, so
 * indices stay valid for the passes that follow. Passes look past blanks through nextSignificant
 * and previousSignificant.
 */
#include "data/JetDialect.h"

#include "data/JetLexer.h"

#include <QHash>

namespace tulipax {
namespace {

using Kind = JetToken::Kind;
using Tokens = QVector<JetToken>;

bool significant(const JetToken& t) {
    return t.kind != Kind::Space && !t.text.isEmpty();
}

// Gives the index of the next token that is neither blank nor empty, or -1; starting from -1 finds
// the first.
qsizetype nextSignificant(const Tokens& tokens, qsizetype i) {
    for (++i; i < tokens.size(); ++i) {
        if (significant(tokens[i]))
            return i;
    }
    return -1;
}

qsizetype previousSignificant(const Tokens& tokens, qsizetype i) {
    for (--i; i >= 0; --i) {
        if (significant(tokens[i]))
            return i;
    }
    return -1;
}

bool followedByParen(const Tokens& tokens, qsizetype i) {
    const qsizetype n = nextSignificant(tokens, i);
    return n >= 0 && tokens[n].isSymbol('(');
}

bool afterDot(const Tokens& tokens, qsizetype i) {
    const qsizetype p = previousSignificant(tokens, i);
    return p >= 0 && tokens[p].isSymbol('.');
}

// Jet functions that SQLite lacks or defines differently, and the connection's own
// implementations of them (JetFunctions on the local file, ServerSchema on the server).
const QHash<QString, QString>& functionNames() {
    // Keys are upper case and callers upper-case the word before the lookup, so Left( and left(
    // both become jet_left(.
    static const QHash<QString, QString> names{
        {QStringLiteral("LEFT"), QStringLiteral("jet_left")},
        {QStringLiteral("RIGHT"), QStringLiteral("jet_right")},
        {QStringLiteral("MID"), QStringLiteral("jet_mid")},
        {QStringLiteral("LEN"), QStringLiteral("jet_len")},
        {QStringLiteral("INSTR"), QStringLiteral("jet_instr")},
        {QStringLiteral("DATEPART"), QStringLiteral("jet_datepart")},
        {QStringLiteral("NOW"), QStringLiteral("jet_now")},
        {QStringLiteral("UCASE"), QStringLiteral("upper")},
        {QStringLiteral("LCASE"), QStringLiteral("lower")},
    };
    return names;
}

// Jet reads "text" as a string literal where SQLite would look for a column.
QString asSingleQuoted(const JetToken& t) {
    // Trace: "it's ""x""" loses its outer quotes, its doubled double quotes are undone, and its
    // apostrophe is doubled, giving 'it''s "x"'.
    QString inner = t.text.mid(1, t.text.size() - 2);
    inner.replace(QLatin1String("\"\""), QLatin1String("\""));
    inner.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

// The server folds unquoted names to lower case; a bracketed name is folded the same way and
// quoted, so "[Data]" and "data" name one column and a reserved word stays a name.
QString asServerName(const JetToken& t) {
    QString inner = t.text.mid(1, t.text.size() - 2).toLower();
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Jet writes a wild card that stands for itself in brackets ("[%]"); the server escapes it with
// a backslash, which is otherwise an ordinary character in Jet.
QString asServerPattern(const JetToken& t) {
    // The literal's doubled quotes are undone first so the bracket scan sees the raw pattern, then
    // doubled again at the end. Trace: '50[%] off' becomes '50\% off'; a backslash in 'a\b'
    // becomes 'a\\b' so the server does not read it as an escape; '[x]' for an ordinary x gives
    // plain x.
    QString inner = t.text.mid(1, t.text.size() - 2);
    inner.replace(QLatin1String("''"), QLatin1String("'"));
    QString out;
    for (qsizetype k = 0; k < inner.size(); ++k) {
        QChar c = inner[k];
        const bool bracketed =
            c == QLatin1Char('[') && k + 2 < inner.size() && inner[k + 2] == QLatin1Char(']');
        if (bracketed) {
            c = inner[k + 1];
            k += 2;
        }
        if (c == QLatin1Char('\\') ||
            (bracketed && (c == QLatin1Char('%') || c == QLatin1Char('_'))))
            out += QLatin1Char('\\');
        out += c;
    }
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

// Only the significant token right after LIKE is touched, and an unterminated literal is left
// alone. A parameter is wrapped so its value gets the same bracket treatment at run time: LIKE :p
// becomes LIKE jet_like_pattern(:p).
void rewriteLikePatterns(Tokens& tokens) {
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].isWord("LIKE"))
            continue;
        const qsizetype n = nextSignificant(tokens, i);
        if (n < 0 || tokens[n].unterminated)
            continue;
        JetToken& pattern = tokens[n];
        if (pattern.kind == Kind::SingleQuoted)
            pattern.text = asServerPattern(pattern);
        else if (pattern.kind == Kind::Parameter)
            pattern.text = QLatin1String(JetDialect::likePatternFunction) + QLatin1Char('(') +
                           pattern.text + QLatin1Char(')');
    }
}

void rewriteExpressions(Tokens& tokens, JetDialect::Target target) {
    const bool server = target == JetDialect::Target::Server;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        JetToken& t = tokens[i];
        // Bracketed names are rewritten only for the server; the local file keeps the brackets,
        // which SQLite reads as quoted names. The closing-bracket check leaves an unterminated
        // bracket as it is.
        if (server && t.kind == Kind::Bracketed && t.text.endsWith(QLatin1Char(']'))) {
            t.text = asServerName(t);
        } else if (t.kind == Kind::DoubleQuoted && !t.unterminated) {
            t.text = asSingleQuoted(t);
            // The kind changes too, so the token now counts as a literal.
            t.kind = Kind::SingleQuoted;
        } else if (t.isSymbol('&')) {
            t.text = QStringLiteral("||");
        } else if (t.kind == Kind::Word && !afterDot(tokens, i)) {
            const QString upper = t.text.toUpper();
            // Only a call is renamed, so a column called Len stays a column.
            if (followedByParen(tokens, i)) {
                if (const auto it = functionNames().constFind(upper); it != functionNames().cend())
                    t.text = *it;
            } else if (!server &&
                       (upper == QLatin1String("TRUE") || upper == QLatin1String("FALSE"))) {
                t.text = upper == QLatin1String("TRUE") ? QStringLiteral("1") : QStringLiteral("0");
            } else if (upper == QLatin1String("DISTINCTROW")) {
                t.text = QStringLiteral("DISTINCT");
            }
        }
    }
}

// "select top N ..." becomes "select ... LIMIT N" at the end of the same query level.
class TopRewriter {
public:
    explicit TopRewriter(Tokens& tokens)
        : m_tokens(tokens) {}

    // m_depth counts open parentheses, and a limit found at a depth waits in m_limits under that
    // depth until its level closes. A ')' takes the limit of the level it closes, read before the
    // depth drops; a ';' at top level takes the outer one, and whatever is left at the end is
    // appended. Trace: select * from (select top 3 x from t) becomes select * from (select x from
    // t LIMIT 3).
    void run() {
        for (qsizetype i = 0; i < m_tokens.size(); ++i) {
            JetToken& t = m_tokens[i];
            if (t.isSymbol('(')) {
                ++m_depth;
            } else if (t.isSymbol(')')) {
                t.text.prepend(takeLimit());
                // Clamped at zero so a stray ')' cannot push the outer query below depth 0.
                m_depth = std::max(0, m_depth - 1);
            } else if (t.isSymbol(';') && m_depth == 0) {
                t.text.prepend(takeLimit());
            } else if (t.isWord("SELECT")) {
                removeTop(i);
            }
        }
        const QString limit = takeLimit();
        if (!limit.isEmpty())
            m_tokens.append({Kind::Space, limit});
    }

private:
    void removeTop(qsizetype select) {
        // TOP may follow DISTINCT or ALL, as in SELECT DISTINCT TOP 10 a; anything other than TOP
        // followed by a number leaves the statement as it is.
        qsizetype top = nextSignificant(m_tokens, select);
        if (top >= 0 && (m_tokens[top].isWord("DISTINCT") || m_tokens[top].isWord("ALL")))
            top = nextSignificant(m_tokens, top);
        if (top < 0 || !m_tokens[top].isWord("TOP"))
            return;
        const qsizetype count = nextSignificant(m_tokens, top);
        if (count < 0 || m_tokens[count].kind != Kind::Number)
            return;
        m_limits[m_depth] = QStringLiteral(" LIMIT ") + m_tokens[count].text;
        // TOP, the blank and the count are dropped, and one blank after them too, so SELECT TOP 5
        // a joins as SELECT a.
        for (qsizetype k = top; k <= count; ++k)
            m_tokens[k].drop();
        if (count + 1 < m_tokens.size() && m_tokens[count + 1].kind == Kind::Space)
            m_tokens[count + 1].drop();
    }

    QString takeLimit() { return m_limits.take(m_depth); }

    Tokens& m_tokens;
    int m_depth{};
    QHash<int, QString> m_limits;
};

bool isConstraintWord(const JetToken& t) {
    static const char* const words[] = {"NOT",        "NULL",      "PRIMARY",    "UNIQUE",
                                        "DEFAULT",    "CHECK",     "REFERENCES", "COLLATE",
                                        "CONSTRAINT", "GENERATED", "AS"};
    for (const char* w : words) {
        if (t.isWord(w))
            return true;
    }
    return false;
}

bool typeContains(const QString& type, std::initializer_list<const char*> parts) {
    for (const char* p : parts) {
        if (type.contains(QLatin1String(p)))
            return true;
    }
    return false;
}

// One column definition of a CREATE TABLE: Jet's counter becomes SQLite's integer key,
// and text and date columns get the collations that give Jet's comparisons.
class ColumnRewriter {
public:
    // sig holds the indices of one column definition's significant tokens: index 0 is the column
    // name, and the type follows it.
    ColumnRewriter(Tokens& tokens, QVector<qsizetype> sig, JetDialect::Target target)
        : m_tokens(tokens)
        , m_sig(std::move(sig))
        , m_target(target) {}

    void run() {
        // With fewer than two tokens, or with a constraint word or FOREIGN first, the definition
        // is a table constraint and not a column.
        if (m_sig.size() < 2 || isConstraintWord(at(0)) || at(0).isWord("FOREIGN"))
            return;
        const qsizetype typeEnd = findTypeEnd();
        if (typeEnd == 1)
            return;
        QString type;
        for (qsizetype k = 1; k < typeEnd; ++k)
            type += at(k).text.toUpper() + QLatin1Char(' ');
        if (at(1).isWord("AUTOINCREMENT") || at(1).isWord("COUNTER")) {
            makeCounter(typeEnd);
            return;
        }
        if (m_target == JetDialect::Target::Server) {
            replaceType(typeEnd, serverType(type));
            return;
        }
        JetToken& last = at(typeEnd - 1);
        // Under SQLite's affinity rules MEMO alone would be numeric.
        if (type.startsWith(QLatin1String("MEMO ")))
            at(1).text += QStringLiteral(" TEXT"); // text affinity: "007" must stay "007"
        // An explicit COLLATE anywhere after the type wins; otherwise the collation goes right
        // after the last type token, ahead of any constraints.
        if (hasWord("COLLATE", typeEnd))
            return;
        if (typeContains(type, {"CHAR", "TEXT", "MEMO", "STRING", "CLOB"}))
            last.text += QStringLiteral(" COLLATE ") + QLatin1String(JetDialect::textCollation);
        else if (typeContains(type, {"DATE", "TIME"}))
            last.text += QStringLiteral(" COLLATE ") + QLatin1String(JetDialect::dateCollation);
    }

private:
    JetToken& at(qsizetype k) { return m_tokens[m_sig[k]]; }

    // The type is the run of words after the name up to a constraint word; a following
    // parenthesis, as in VARCHAR(50), is taken in up to its ')'. A result of 1 means the column
    // has no type.
    qsizetype findTypeEnd() {
        qsizetype k = 1;
        while (k < m_sig.size() && at(k).kind == Kind::Word && !isConstraintWord(at(k)))
            ++k;
        if (k > 1 && k < m_sig.size() && at(k).isSymbol('(')) {
            while (k < m_sig.size() && !at(k).isSymbol(')'))
                ++k;
            k = std::min<qsizetype>(k + 1, m_sig.size());
        }
        return k;
    }

    bool hasWord(const char* word, qsizetype from) {
        for (qsizetype k = from; k < m_sig.size(); ++k) {
            if (at(k).isWord(word))
                return true;
        }
        return false;
    }

    // Text compares without regard to case (citext, which ServerSchema installs), dates are
    // moments to the second, yes/no is a boolean. Lengths are dropped: the local file has
    // never enforced them.
    static QString serverType(const QString& type) {
        // Order matters: DATETIME matches TIME, SMALLINT is caught before the INT test, and
        // LONGTEXT counts as text. An unknown type gives an empty string, and replaceType then
        // leaves the type as written.
        if (typeContains(type, {"CHAR", "TEXT", "MEMO", "STRING", "CLOB"}))
            return QStringLiteral("citext");
        if (typeContains(type, {"DATE", "TIME"}))
            return QStringLiteral("timestamp(0)");
        if (typeContains(type, {"BIT", "YESNO", "BOOL", "LOGICAL"}))
            return QStringLiteral("boolean");
        if (typeContains(type, {"BYTE", "SHORT", "SMALLINT"}))
            return QStringLiteral("smallint");
        // 64 bits, as the local file keeps every integer: a process's start time outgrows 32.
        if (typeContains(type, {"LONG", "INT"}))
            return QStringLiteral("bigint");
        if (typeContains(type, {"DOUBLE", "FLOAT"}))
            return QStringLiteral("double precision");
        if (typeContains(type, {"SINGLE", "REAL"}))
            return QStringLiteral("real");
        if (typeContains(type, {"CURRENCY", "MONEY"}))
            return QStringLiteral("numeric(19,4)");
        return {};
    }

    void replaceType(qsizetype typeEnd, const QString& type) {
        if (type.isEmpty())
            return;
        // The first type word takes the whole new type and the rest of the type's tokens are
        // dropped, so VARCHAR(50) becomes citext.
        at(1).text = type;
        for (qsizetype k = 2; k < typeEnd; ++k) {
            if (at(k).kind != Kind::Parameter)
                at(k).drop();
        }
    }

    void makeCounter(qsizetype typeEnd) {
        if (m_target == JetDialect::Target::Server) {
            replaceType(typeEnd, QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY"));
            return;
        }
        at(1).text = QStringLiteral("INTEGER");
        for (qsizetype k = 2; k < typeEnd; ++k) {
            if (at(k).kind != Kind::Parameter)
                at(k).drop();
        }
        for (qsizetype k = typeEnd; k + 1 < m_sig.size(); ++k) {
            // hasWord scans from PRIMARY to the end of the column, so a definition that already
            // says AUTOINCREMENT does not get a second one.
            if (at(k).isWord("PRIMARY") && at(k + 1).isWord("KEY") && !hasWord("AUTOINCREMENT", k))
                at(k + 1).text += QStringLiteral(" AUTOINCREMENT");
        }
    }

    Tokens& m_tokens;
    QVector<qsizetype> m_sig;
    JetDialect::Target m_target;
};

// The token after "CREATE TABLE [IF NOT EXISTS] name (", or -1 for any other statement.
qsizetype createTableBody(const Tokens& tokens) {
    // Only CREATE TABLE as the first two significant words counts; the name and any IF NOT EXISTS
    // are skipped up to the first '('.
    qsizetype i = nextSignificant(tokens, -1);
    if (i < 0 || !tokens[i].isWord("CREATE"))
        return -1;
    i = nextSignificant(tokens, i);
    if (i < 0 || !tokens[i].isWord("TABLE"))
        return -1;
    while ((i = nextSignificant(tokens, i)) >= 0) {
        if (tokens[i].isSymbol('('))
            return i + 1;
    }
    return -1;
}

void rewriteCreateTable(Tokens& tokens, JetDialect::Target target) {
    const qsizetype body = createTableBody(tokens);
    if (body < 0)
        return;
    // Depth starts at 1 because the body begins inside the table's parenthesis. A comma at depth 1
    // ends a column and depth 0 ends the last one; inner parentheses such as (50) stay part of
    // their column.
    int depth = 1;
    QVector<qsizetype> column;
    for (qsizetype i = body; i < tokens.size() && depth > 0; ++i) {
        const JetToken& t = tokens[i];
        depth += t.isSymbol('(') ? 1 : t.isSymbol(')') ? -1 : 0;
        if ((depth == 1 && t.isSymbol(',')) || depth == 0) {
            ColumnRewriter(tokens, column, target).run();
            column.clear();
        } else if (significant(t)) {
            column.append(i);
        }
    }
}

// Where tokens were dropped, a blank keeps their neighbours from running together.
QString join(const Tokens& tokens) {
    // A dropped token sets the gap, and the next token with text gets one blank only when neither
    // side is already whitespace. Trace: in SELECT TOP 5 a the blank before TOP survives, so
    // nothing is added.
    QString out;
    bool gap = false;
    for (const JetToken& t : tokens) {
        gap = gap || t.dropped;
        if (t.text.isEmpty())
            continue;
        if (gap && !out.isEmpty() && !out.back().isSpace() && !t.text.front().isSpace())
            out += QLatin1Char(' ');
        gap = false;
        out += t.text;
    }
    return out;
}

} // namespace

QString JetDialect::translate(const QString& jetSql, Target target) {
    Tokens tokens = lexJet(jetSql);
    rewriteCreateTable(tokens, target);
    if (target == Target::Server)
        rewriteLikePatterns(tokens);
    rewriteExpressions(tokens, target);
    TopRewriter(tokens).run();
    return join(tokens);
}

// Example: ":a = :b or :a" gives a, b. The token text keeps its colon, hence mid(1).
QStringList JetDialect::parameterNames(const QString& jetSql) {
    QStringList names;
    for (const JetToken& t : lexJet(jetSql)) {
        if (t.kind == Kind::Parameter && !names.contains(t.text.mid(1)))
            names.append(t.text.mid(1));
    }
    return names;
}

} // namespace tulipax
