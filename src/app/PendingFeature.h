#pragma once

#include <QString>

namespace tulipax {

// Shown on pages whose controls are not in this build yet.
inline const QString kPending = QStringLiteral("Este recurso estará disponível em breve.");

} // namespace tulipax
