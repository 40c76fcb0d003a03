/*
 * Gives SQLite connections the collations and SQL functions that JetDialect's output names, so
 * translated statements compare, match and compute as Jet would. Each function reads its arguments
 * as UTF-8 text through argText and answers through resultText or SQLite's own result calls; most
 * of them return NULL as soon as any argument is NULL. registerJetFunctions installs both
 * collations and every entry of the functions table on one connection.
 */
#include "data/JetFunctions.h"

#include "data/JetDate.h"
#include "data/JetDialect.h"

#include <QString>
#include <QVector>

#include <sqlite3.h>

namespace tulipax {
namespace {

QString argText(sqlite3_value* v) {
    // The text is fetched before its byte count, so the count refers to the UTF-8 form SQLite has
    // just produced.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(v));
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    }
    return false;
}

void resultText(sqlite3_context* ctx, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is freed on return.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString withoutTrailingBlanks(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

int compareText(void*, int n1, const void* s1, int n2, const void* s2) {
    const QString a = withoutTrailingBlanks(QString::fromUtf8(static_cast<const char*>(s1), n1));
    const QString b = withoutTrailingBlanks(QString::fromUtf8(static_cast<const char*>(s2), n2));
    // "Abc  " and "ABC" compare equal: trailing blanks go first, then case is ignored.
    return a.compare(b, Qt::CaseInsensitive);
}

int compareDates(void* p, int n1, const void* s1, int n2, const void* s2) {
    const QString a = QString::fromUtf8(static_cast<const char*>(s1), n1);
    const QString b = QString::fromUtf8(static_cast<const char*>(s2), n2);
    const auto da = JetDate::parse(a);
    const auto db = JetDate::parse(b);
    // Two dates compare as moments, so 03/04/2024 equals 2024-04-03 00:00:00; when either side is
    // not a date, both compare as text.
    if (da && db)
        return *da < *db ? -1 : (*db < *da ? 1 : 0);
    return compareText(p, n1, s1, n2, s2);
}

// Jet's Like with the % and _ wild cards, equal letters regardless of case; a single
// character in brackets ("[%]", "[_]", "[[]") stands for itself, as in Jet. The pattern is
// read into elements first, then matched by returning to the last % only, so any pattern
// costs at most text length times pattern length.
struct LikeElement {
    enum class Kind { AnyRun, AnyOne, Literal } kind;
    QChar folded;
};

QVector<LikeElement> likeElements(const QString& pattern, QChar escape) {
    QVector<LikeElement> out;
    for (qsizetype p = 0; p < pattern.size(); ++p) {
        const QChar c = pattern[p];
        // An escape character at the very end of the pattern has nothing after it, so it falls
        // through to the other cases.
        if (!escape.isNull() && c == escape && p + 1 < pattern.size())
            out.append({LikeElement::Kind::Literal, pattern[++p].toCaseFolded()});
        else if (c == QLatin1Char('[') && p + 2 < pattern.size() &&
                 pattern[p + 2] == QLatin1Char(']')) {
            out.append({LikeElement::Kind::Literal, pattern[p + 1].toCaseFolded()});
            p += 2;
        } else if (c == QLatin1Char('%'))
            out.append({LikeElement::Kind::AnyRun, {}});
        else if (c == QLatin1Char('_'))
            out.append({LikeElement::Kind::AnyOne, {}});
        else
            out.append({LikeElement::Kind::Literal, c.toCaseFolded()});
    }
    return out;
}

bool likeMatch(const QVector<LikeElement>& pattern, const QString& text) {
    // runAt and runText remember the last % and the text position where its run began; on a
    // mismatch, matching resumes after that % with the run one character longer. Trace: a%c
    // against abc: a matches, % records t=1, c fails on b, the retry moves t to 2, c matches, and
    // the pattern ends.
    qsizetype p = 0, t = 0, runAt = -1, runText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p].kind == LikeElement::Kind::AnyRun) {
            runAt = p++;
            runText = t;
        } else if (p < pattern.size() && (pattern[p].kind == LikeElement::Kind::AnyOne ||
                                          pattern[p].folded == text[t].toCaseFolded())) {
            ++p;
            ++t;
        } else if (runAt >= 0) {
            p = runAt + 1;
            t = ++runText;
        } else {
            return false;
        }
    }
    // Once the text is used up, only trailing % may remain, since each matches an empty run.
    while (p < pattern.size() && pattern[p].kind == LikeElement::Kind::AnyRun)
        ++p;
    return p == pattern.size();
}

// like(pattern, text [, escape]) is how SQLite calls "text LIKE pattern".
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Registering like replaces SQLite's built-in LIKE on this connection, and SQLite passes the
    // pattern first. Only the first character of an escape text is used.
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString escape = argc == 3 ? argText(argv[2]) : QString();
    const QChar esc = escape.isEmpty() ? QChar() : escape[0];
    const bool match = likeMatch(likeElements(argText(argv[0]), esc), argText(argv[1]));
    sqlite3_result_int(ctx, match ? 1 : 0);
}

void leftFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // A negative length (text without the searched mark) gives an empty text instead of
    // failing the whole statement.
    const qint64 n = std::max<qint64>(0, sqlite3_value_int64(argv[1]));
    resultText(ctx, argText(argv[0]).left(n));
}

void rightFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 n = std::max<qint64>(0, sqlite3_value_int64(argv[1]));
    resultText(ctx, argText(argv[0]).right(n));
}

void midFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 start = std::max<qint64>(1, sqlite3_value_int64(argv[1]));
    // A missing length becomes -1, which QString::mid reads as up to the end. Trace: Mid("abcdef",
    // 2, 3) gives mid(1, 3) = bcd; a start of 0 counts as 1.
    const qint64 length = argc == 3 ? std::max<qint64>(0, sqlite3_value_int64(argv[2])) : -1;
    resultText(ctx, argText(argv[0]).mid(start - 1, length));
}

void lenFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // Counts UTF-16 code units, as QString does.
    sqlite3_result_int64(ctx, argText(argv[0]).size());
}

// InStr([start,] text, sought): 1-based position, 0 when absent; letters compared without case.
void instrFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const int first = argc == 3 ? 1 : 0;
    // With three arguments the start comes first and the text and the sought text shift by one.
    // Trace: InStr("abcabc", "C") finds index 2 and gives 3; InStr(4, "abcabc", "C") searches from
    // index 3 and gives 6.
    const qint64 start = argc == 3 ? sqlite3_value_int64(argv[0]) : 1;
    if (start < 1)
        return sqlite3_result_error(ctx, "InStr: posição inicial inválida", -1);
    const QString text = argText(argv[first]);
    const qsizetype at = text.indexOf(argText(argv[first + 1]), start - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

std::optional<QDateTime> argMoment(sqlite3_value* v) {
    return JetDate::parse(argText(v));
}

// DatePart(interval, date): "w" counts the weekday from Sunday = 1, as Jet does.
void datePartFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const auto moment = argMoment(argv[1]);
    // Text that is not a date gives NULL rather than an error.
    if (!moment)
        return sqlite3_result_null(ctx);
    const QString interval = argText(argv[0]).trimmed().toLower();
    const QDate d = moment->date();
    const QTime t = moment->time();
    // QDate counts Monday as 1 and Sunday as 7, so w maps Sunday to 1 and Saturday to 7. ww counts
    // weeks that start on Sunday: with 1 January on a Wednesday (3), 4 January gives (4+3-1)/7+1 =
    // 1 and Sunday 5 January gives 2. An interval not in this list falls through to the error.
    const QList<std::pair<QString, qint64>> parts{
        {QStringLiteral("yyyy"), d.year()},
        {QStringLiteral("q"), (d.month() - 1) / 3 + 1},
        {QStringLiteral("m"), d.month()},
        {QStringLiteral("y"), d.dayOfYear()},
        {QStringLiteral("d"), d.day()},
        {QStringLiteral("w"), d.dayOfWeek() % 7 + 1},
        {QStringLiteral("ww"), (d.dayOfYear() + QDate(d.year(), 1, 1).dayOfWeek() % 7 - 1) / 7 + 1},
        {QStringLiteral("h"), t.hour()},
        {QStringLiteral("n"), t.minute()},
        {QStringLiteral("s"), t.second()},
    };
    for (const auto& [name, value] : parts) {
        if (name == interval)
            return sqlite3_result_int64(ctx, value);
    }
    sqlite3_result_error(ctx, "DatePart: intervalo inválido", -1);
}

void nowFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    // Local time in the stored form; it is registered as not deterministic so SQLite does not
    // treat its result as a constant.
    resultText(ctx, JetDate::toStored(QDateTime::currentDateTime()));
}

// Date/time columns keep their values in the sortable stored form; the triggers that
// the connection adds for each such column call this.
void dateStoreFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Numbers, blobs and NULL pass through unchanged, and so does text that is not a date.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return sqlite3_result_value(ctx, argv[0]);
    resultText(ctx, JetDate::storedFormOf(argText(argv[0])));
}

struct FunctionEntry {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
};

// Both like arities are listed so LIKE works with and without ESCAPE; the deterministic flag lets
// SQLite take calls with equal arguments as having one result.
constexpr FunctionEntry functions[] = {
    {"like", 2, likeFunction, true},       {"like", 3, likeFunction, true},
    {"jet_left", 2, leftFunction, true},   {"jet_right", 2, rightFunction, true},
    {"jet_mid", 2, midFunction, true},     {"jet_mid", 3, midFunction, true},
    {"jet_len", 1, lenFunction, true},     {"jet_instr", 2, instrFunction, true},
    {"jet_instr", 3, instrFunction, true}, {"jet_datepart", 2, datePartFunction, true},
    {"jet_now", 0, nowFunction, false},    {"jet_date_store", 1, dateStoreFunction, true},
};

} // namespace

bool registerJetFunctions(sqlite3* db) {
    // Each step runs only while all earlier ones succeeded, so the first failure stops
    // registration and the result is false.
    bool ok = sqlite3_create_collation(db, JetDialect::textCollation, SQLITE_UTF8, nullptr,
                                       compareText) == SQLITE_OK;
    ok = ok && sqlite3_create_collation(db, JetDialect::dateCollation, SQLITE_UTF8, nullptr,
                                        compareDates) == SQLITE_OK;
    for (const FunctionEntry& f : functions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        ok = ok && sqlite3_create_function(db, f.name, f.args, flags, nullptr, f.fn, nullptr,
                                           nullptr) == SQLITE_OK;
    }
    return ok;
}

} // namespace tulipax
