#pragma once

#include <QString>

#include <functional>

namespace tulipax {

// The window's action boundary as the pages and dialogs below the window see it: runs an
// action named by `what` ("excluir a mensagem"), turns a database or engine failure into
// one message and returns false.
using ActionRunner = std::function<bool(const QString& what, const std::function<void()>& action)>;

} // namespace tulipax
