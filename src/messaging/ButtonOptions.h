#pragma once

#include <QString>
#include <QStringList>

namespace tulipax {

// The options text of a text message that carries reply buttons. The button rows hold
// ready-made object literals, joined as they are stored.
namespace ButtonOptions {

enum class Style { Template, Plain };

// The options of a message without buttons, and the id that messages with buttons (and
// files) are sent with; the page's script expects exactly these.
inline const QString plainText = QStringLiteral("createChat: true");
inline const QString withButtonsId = QStringLiteral("123");

// The phone type that needs the plain style: template buttons do not show there.
inline const QString iPhone = QStringLiteral("iPhone");

QString join(const QStringList& rotulos);
// A button as stored in a Rotulo: "{id: " + quoted id + ", text:  " + quoted label + "}".
// Inner quotes and backslashes are escaped the way the page's script reads them back, so a
// label such as 'Plano "A"' arrives as typed (a doubled quote would split the string and
// the page would refuse the whole message).
QString rotulo(const QString& id, const QString& label);
// `text` in double quotes as a script string literal.
QString quoted(const QString& text);
QString options(const QString& varBotoes, Style style);
inline Style styleFor(const QString& tipoAparelho) {
    return tipoAparelho == iPhone ? Style::Plain : Style::Template;
}

} // namespace ButtonOptions
} // namespace tulipax
