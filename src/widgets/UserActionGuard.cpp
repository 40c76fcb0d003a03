/*
 * Runs a user action and turns any exception of the three caught types into a single error dialog.
 * The exception is mapped to a Source, which picks advice telling the user whether anything was
 * changed and what to try; a partly done action's own text replaces that outcome. Every failure is
 * logged, but while one dialog is open no other is shown.
 */
#include "widgets/UserActionGuard.h"

#include "data/Database.h"
#include "platform/Dialogs.h"

#include <QScopeGuard>

#include <exception>

namespace tulipax {

namespace {

// Locked and Other faults get the general database advice.
UserActionGuard::Source sourceOf(DatabaseFault fault) {
    switch (fault) {
    case DatabaseFault::Damaged:
        return UserActionGuard::Source::DamagedDatabase;
    case DatabaseFault::DiskFailure:
        return UserActionGuard::Source::DiskFailure;
    case DatabaseFault::ConnectionLost:
        return UserActionGuard::Source::LostServer;
    case DatabaseFault::Locked:
    case DatabaseFault::Other:
        break;
    }
    return UserActionGuard::Source::Database;
}

// What the user is told of the data when the action kept nothing, and what to try.
struct Advice {
    const char* outcome;
    const char* whatToDo;
};

// A failed statement of a locked file or a full disk is rolled back whole, so nothing was
// changed; a damaged file cannot promise that of its other data.
Advice adviceFor(UserActionGuard::Source source) {
    switch (source) {
    case UserActionGuard::Source::Database:
        return {"Nenhuma alteração foi feita. ",
                "Verifique se o banco de dados não está aberto em outro programa e tente "
                "novamente."};
    case UserActionGuard::Source::DamagedDatabase:
        return {"O arquivo do banco de dados está danificado e alguns dados podem ter se "
                "perdido. ",
                "Feche o programa e restaure uma cópia de segurança do banco de dados "
                "(BDLOCAL/BD.mdb), ou solicite atendimento do suporte."};
    case UserActionGuard::Source::DiskFailure:
        return {"Nenhuma alteração foi feita. ",
                "O disco está cheio ou com defeito: libere espaço no disco e tente novamente. "
                "Se persistir, copie a pasta do banco de dados para um lugar seguro e solicite "
                "atendimento do suporte."};
    case UserActionGuard::Source::LostServer:
        return {"O que a ação ainda não tinha concluído não foi gravado. ",
                "Confira se o servidor do banco de dados está ligado e se a rede funciona, e "
                "tente novamente."};
    case UserActionGuard::Source::Other:
        break;
    }
    // Other, and any source not listed above, gets the general advice.
    return {"Nenhuma alteração foi feita. ", "Tente novamente em alguns instantes."};
}

} // namespace

UserActionGuard::UserActionGuard(Dialogs& dialogs)
    : m_dialogs{dialogs} {}

// The catch clauses are tried in order; an exception of none of these types leaves this method
// uncaught.
bool UserActionGuard::run(const QString& what, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const PartlyDoneError& error) {
        report(what, error.reason(),
               error.cause() == PartlyDoneError::Cause::Database ? Source::Database : Source::Other,
               error.done());
    } catch (const DatabaseError& error) {
        report(what, error.message(), sourceOf(error.fault()));
    } catch (const std::exception& error) {
        // The engine's refusals and anything else a layer below throws carry their text.
        report(what, QString::fromUtf8(error.what()), Source::Other);
    }
    return false;
}

// The returned callable captures `this`, so the guard must outlive it.
ActionRunner UserActionGuard::runner() {
    return [this](const QString& what, const std::function<void()>& action) {
        return run(what, action);
    };
}

// For example, a DiskFailure with reason "disco cheio " and no `done` text gives "Não foi possível
// <what>.\n\ndisco cheio\n\nNenhuma alteração foi feita. O disco está cheio…". The advice outcome
// ends in a space so it runs into the advice on the same line, while a `done` text gets its own
// paragraph.
QString UserActionGuard::messageFor(const QString& what, const QString& reason, Source source,
                                    const QString& done) {
    const Advice advice = adviceFor(source);
    const QString outcome =
        done.isEmpty() ? QString::fromUtf8(advice.outcome) : done.trimmed() + u"\n\n";
    return QStringLiteral("Não foi possível %1.\n\n%2\n\n%3%4")
        .arg(what, reason.trimmed(), outcome, QString::fromUtf8(advice.whatToDo));
}

void UserActionGuard::report(const QString& what, const QString& reason, Source source,
                             const QString& done) {
    // Logged even when no dialog follows.
    qWarning("Falha ao %s: %s", qUtf8Printable(what), qUtf8Printable(reason));
    // A failure reported while a dialog is already open, for instance from an action run within
    // the dialog's event loop, is only logged.
    if (m_showing)
        return;
    m_showing = true;
    // Resets the flag when the dialog closes, even if showing it throws.
    const auto shown = qScopeGuard([this] { m_showing = false; });
    m_dialogs.error(messageFor(what, reason, source, done));
}

} // namespace tulipax
