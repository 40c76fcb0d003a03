#pragma once

#include <QString>

#include <exception>

namespace tulipax {

// What the engine's settings and runtime setters throw when they refuse a value; the text
// is the user-facing message, already in the chosen language.
class EngineException final : public std::exception {
public:
    explicit EngineException(QString message);

    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace tulipax
