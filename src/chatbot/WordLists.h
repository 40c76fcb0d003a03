#pragma once

#include <QString>

namespace tulipax {

// The word lists a managed-mode turn checks the received text against. A list is its words
// separated by "."; the accented spellings are listed as the upper-casing below leaves them.
namespace WordLists {

inline const QString exit = QStringLiteral("SAIR");
inline const QString finish = QStringLiteral("FINALIZAR");
inline const QString menu = QStringLiteral("INICIO.INÍCIO.INíCIO");

// Whether `text`, trimmed and upper-cased in the letters a to z only, is one of the words of
// `list`. A whole word must match: a fragment such as "a" or "n" is an ordinary answer, not an
// exit or a finish.
bool contains(const QString& list, const QString& text);

} // namespace WordLists
} // namespace tulipax
