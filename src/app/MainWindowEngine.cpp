#include "app/MainWindowEngine.h"

namespace tulipax {

MainWindowEngine::MainWindowEngine(QObject* parent)
    : QObject{parent} {
    // The engine raises its refusals while the refused call still runs, on this thread, so
    // a caller comparing the tally around its call sees its own refusals only.
    connect(this, &MainWindowEngine::OnErroAndWarning, this, [this](const QString& error) {
        ++m_errorEvents.count;
        m_errorEvents.last = error;
    });
}

EngineErrorTally MainWindowEngine::errorEvents() const {
    return m_errorEvents;
}

void MainWindowEngine::setCallerReportsRefusals(bool on) {
    m_callerReportsRefusals = on;
}

bool MainWindowEngine::callerReportsRefusals() const {
    return m_callerReportsRefusals;
}

} // namespace tulipax
