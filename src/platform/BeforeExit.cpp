#include "platform/BeforeExit.h"

#include <QList>
#include <QMutex>
#include <QtGlobal>

#include <exception>

namespace tulipax {
namespace {

QMutex& registryMutex() {
    static QMutex mutex;
    return mutex;
}

QList<BeforeExit*>& registry() {
    static QList<BeforeExit*> actions;
    return actions;
}

void runLogged(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        qCritical("Falha ao encerrar: %s", error.what());
    } catch (...) {
        qCritical("Falha ao encerrar: erro desconhecido");
    }
}

} // namespace

BeforeExit::BeforeExit(std::function<void()> action)
    : m_action{std::move(action)} {
    const QMutexLocker lock{&registryMutex()};
    registry().append(this);
}

BeforeExit::~BeforeExit() {
    const QMutexLocker lock{&registryMutex()};
    registry().removeAll(this);
}

void BeforeExit::runAll() {
    // Taken out of the registry first: an action that ends the program again, or a second
    // caller, finds nothing left to run twice.
    QList<std::function<void()>> actions;
    {
        const QMutexLocker lock{&registryMutex()};
        for (BeforeExit* entry : std::as_const(registry()))
            actions.prepend(std::exchange(entry->m_action, {}));
        registry().clear();
    }
    for (const auto& action : std::as_const(actions))
        if (action)
            runLogged(action);
}

} // namespace tulipax
