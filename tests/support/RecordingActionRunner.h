#pragma once

#include "data/Database.h"
#include "platform/ActionRunner.h"

#include <QStringList>

namespace tulipax::testing {

// The window's action boundary as the pages' tests need it: a database failure ends the
// action and is recorded in `failures` as "<what>: <message>" instead of a box.
inline ActionRunner recordingActionRunner(QStringList& failures) {
    return [&failures](const QString& what, const std::function<void()>& action) {
        try {
            action();
            return true;
        } catch (const DatabaseError& error) {
            failures.append(what + QStringLiteral(": ") + error.message());
            return false;
        }
    };
}

} // namespace tulipax::testing
