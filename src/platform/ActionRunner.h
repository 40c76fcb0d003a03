#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

namespace tulipax {

// The window's action boundary as the pages and dialogs below the window see it: runs an
// action named by `what` ("excluir a mensagem"), turns a database or engine failure into
// one message and returns false.
using ActionRunner = std::function<bool(const QString& what, const std::function<void()>& action)>;

// An action failed after some of its changes were already kept. The boundary's message then
// says what was done (`done`, e.g. "Mensagem de retorno alterada com sucesso!") instead of
// claiming that nothing was changed.
class PartlyDoneError final : public std::runtime_error {
public:
    enum class Cause { Database, Other };

    PartlyDoneError(const QString& reason, const QString& done, Cause cause)
        : std::runtime_error{reason.toStdString()}
        , m_reason{reason}
        , m_done{done}
        , m_cause{cause} {}

    const QString& reason() const { return m_reason; }
    const QString& done() const { return m_done; }
    Cause cause() const { return m_cause; }

private:
    QString m_reason;
    QString m_done;
    Cause m_cause;
};

} // namespace tulipax
