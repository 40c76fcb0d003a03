#pragma once

#include <QString>
#include <QStringList>

namespace tulipax {

// The options text of a text message that carries reply buttons. The button rows hold
// ready-made object literals, joined as they are stored.
namespace ButtonOptions {

enum class Style { Template, Plain };

// The phone type that needs the plain style: template buttons do not show there.
inline const QString iPhone = QStringLiteral("iPhone");

QString join(const QStringList& rotulos);
QString options(const QString& varBotoes, Style style);
inline Style styleFor(const QString& tipoAparelho) {
    return tipoAparelho == iPhone ? Style::Plain : Style::Template;
}

} // namespace ButtonOptions
} // namespace tulipax
