#pragma once

#include <QString>

#include <functional>

namespace tulipax {

// The window's action boundary as the editor sees it: runs an action named by `what`
// ("excluir a mensagem"), turns a database failure into one message and returns false.
using ActionRunner = std::function<bool(const QString& what, const std::function<void()>& action)>;

} // namespace tulipax
