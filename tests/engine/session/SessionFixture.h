#pragma once

#include "engine/EngineTypes.h"
#include "engine/Vodezir.h"
#include "engine/runtime/TCEFConfig.h"
#include "platform/RealClock.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace tulipax::testing {

inline QString sourceFile(const QString& relative) {
    return QDir{qEnvironmentVariable("TULIPAX_SOURCE_DIR")}.filePath(relative);
}

// One data root and one started browser runtime for the whole test program: the runtime
// object is process-wide, like the program's own.
class SessionRuntime {
public:
    static TCEFConfig& start() {
        static SessionRuntime instance;
        return *instance.m_runtime;
    }
    static QString home() { return qEnvironmentVariable("TULIPAX_HOME"); }

private:
    SessionRuntime() {
        qputenv("TULIPAX_HOME", m_home.path().toUtf8());
        qputenv("TULIPAX_JS_URL", sourceFile(QStringLiteral("resources/js.abr")).toUtf8());
        m_runtime = std::make_unique<TCEFConfig>(m_clock, m_home.path());
        m_runtime->StartMainProcess();
        if (qEnvironmentVariableIsSet("TULIPAX_TEST_CONSOLE_LOG"))
            m_runtime->setLogConsoleActive(true);
    }
    QTemporaryDir m_home;
    RealClock m_clock;
    std::unique_ptr<TCEFConfig> m_runtime;
};

// Records the engine's lifecycle events in order, each with the status it saw.
class EventTrail final : public QObject {
public:
    explicit EventTrail(Vodezir& engine)
        : m_engine{engine} {
        record(&Vodezir::OnGetStatus, "OnGetStatus");
        record(&Vodezir::OnConnected, "OnConnected");
        record(&Vodezir::OnDisconnected, "OnDisconnected");
        record(&Vodezir::OnDisconnectedBrute, "OnDisconnectedBrute");
        record(&Vodezir::OnAfterInjectJS, "OnAfterInjectJS");
        record(&Vodezir::OnAfterInitialize, "OnAfterInitialize");
        record(&Vodezir::OnGetMyNumber, "OnGetMyNumber");
    }
    QStringList events;
    // Distinct statuses in the order they were first seen.
    QStringList statuses;
    bool has(const QString& event) const { return events.contains(event); }

private:
    template <class Signal> void record(Signal signal, const char* name) {
        connect(&m_engine, signal, this, [this, name] {
            const QString status = statusName(m_engine.Status());
            events.append(QString::fromLatin1(name) + QStringLiteral(":") + status);
            if (statuses.isEmpty() || statuses.last() != status)
                statuses.append(status);
        });
    }
    Vodezir& m_engine;
};

} // namespace tulipax::testing
