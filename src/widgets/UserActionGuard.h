#pragma once

#include "platform/ActionRunner.h"

#include <QString>

#include <functional>

namespace tulipax {

class Dialogs;

// Every action that a user or a timer starts runs through here, so that a database or
// engine failure ends that action only: the user sees one message (what failed, that
// nothing was changed or what was, what to try), the log gets a line, and the program goes on with
// its data as it was. Without it a locked database file aborted the whole program.
class UserActionGuard final {
public:
    explicit UserActionGuard(Dialogs& dialogs);

    // Runs `action`; false when it failed (the failure has been shown and logged).
    // `what` completes "Não foi possível …", e.g. "abrir a página ChatBot".
    bool run(const QString& what, const std::function<void()>& action);
    // run() as the pages and dialogs below the window take it; the guard must outlive it.
    ActionRunner runner();

    // Database: the file is locked or failed in a way with no advice of its own. LostServer:
    // the connection to the database server was lost; the next action reconnects.
    enum class Source { Database, DamagedDatabase, DiskFailure, LostServer, Other };
    // The message shown for a failure of `what` with the reason given by the failing layer.
    // `done` names what the action kept before it failed; without it the message says that
    // nothing was changed.
    static QString messageFor(const QString& what, const QString& reason, Source source,
                              const QString& done = {});

private:
    void report(const QString& what, const QString& reason, Source source,
                const QString& done = {});

    Dialogs& m_dialogs;
    // A box is open: failures of timers firing behind it are logged, not stacked.
    bool m_showing{};
};

} // namespace tulipax
