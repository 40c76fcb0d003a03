/*
 * Runs a user's action and turns an exception it throws into a logged warning and an error box,
 * with run returning false instead of letting the exception escape. run sorts the caught error
 * into database or other, and passes along what was already done when the error reports it. report
 * logs every failure and builds the box's text with messageFor, but shows no second box while one
 * is already up.
 */
#include "app/UserActionGuard.h"

#include "data/Database.h"
#include "platform/Dialogs.h"

#include <QScopeGuard>

#include <exception>

namespace tulipax {

UserActionGuard::UserActionGuard(Dialogs& dialogs)
    : m_dialogs{dialogs} {}

bool UserActionGuard::run(const QString& what, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const PartlyDoneError& error) {
        report(what, error.reason(),
               error.cause() == PartlyDoneError::Cause::Database ? Source::Database : Source::Other,
               error.done());
    } catch (const DatabaseError& error) {
        report(what, error.message(), Source::Database);
    } catch (const std::exception& error) {
        // The engine's refusals and anything else a layer below throws carry their text.
        report(what, QString::fromUtf8(error.what()), Source::Other);
    }
    // Reached only after one of the three catch clauses; a thrown type none of them matches is not
    // caught here.
    return false;
}

ActionRunner UserActionGuard::runner() {
    return [this](const QString& what, const std::function<void()>& action) {
        return run(what, action);
    };
}

QString UserActionGuard::messageFor(const QString& what, const QString& reason, Source source,
                                    const QString& done) {
    const QString advice =
        source == Source::Database
            ? QStringLiteral("Verifique se o banco de dados não está aberto em outro programa e "
                             "tente novamente.")
            : QStringLiteral("Tente novamente em alguns instantes.");
    // With nothing reported as done, the fixed no-change sentence is used; otherwise the done text
    // is followed by a blank line.
    const QString outcome =
        done.isEmpty() ? QStringLiteral("Nenhuma alteração foi feita. ") : done.trimmed() + u"\n\n";
    return QStringLiteral("Não foi possível %1.\n\n%2\n\n%3%4")
        .arg(what, reason.trimmed(), outcome, advice);
}

void UserActionGuard::report(const QString& what, const QString& reason, Source source,
                             const QString& done) {
    qWarning("Falha ao %s: %s", qUtf8Printable(what), qUtf8Printable(reason));
    // While the box is up, a failure in an action run meanwhile is logged but shows no second box.
    if (m_showing)
        return;
    m_showing = true;
    // The scope guard clears the flag however error() returns, so later failures are shown again.
    const auto shown = qScopeGuard([this] { m_showing = false; });
    m_dialogs.error(messageFor(what, reason, source, done));
}

} // namespace tulipax
