#pragma once

#include <QString>

namespace tulipax {

// The browser host as the commands see it. Main thread only.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // The browser exists and finished its initialisation; every command needs it.
    virtual bool isConnected() const = 0;
    // Runs `script` in the page's main frame: at once, or after the current event handler
    // has returned (deferred).
    virtual void executeJS(const QString& script, bool runNow) = 0;
    // Appends `script` to the general log ("LogGeral.log", caption "CONSOLE").
    virtual void logGeneral(const QString& script) = 0;
};

} // namespace tulipax
