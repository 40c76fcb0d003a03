/*
 * Checks a received text against a dot-separated word list, after trimming it and upper-casing
 * only the ASCII letters so accented letters keep their case.
 */
#include "chatbot/WordLists.h"

#include <QStringList>

namespace tulipax::WordLists {
namespace {

QString upperAsciiLetters(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar{c.unicode() - ('a' - 'A')};
    }
    return result;
}

} // namespace

bool contains(const QString& list, const QString& text) {
    const QString word = upperAsciiLetters(text.trimmed());
    // A blank text never matches, whatever the list holds.
    return !word.isEmpty() && list.split(QLatin1Char('.')).contains(word);
}

} // namespace tulipax::WordLists
