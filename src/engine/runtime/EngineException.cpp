/*
 * Keeps the message and its UTF-8 bytes, which what() returns.
 */
#include "engine/runtime/EngineException.h"

namespace tulipax {

EngineException::EngineException(QString message)
    : m_message{std::move(message)}
    , m_utf8{m_message.toUtf8()} {}

} // namespace tulipax
