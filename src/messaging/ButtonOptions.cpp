/*
 * Builds the script-literal text of reply buttons: each button becomes an object literal with
 * escaped strings, and the joined rows are wrapped in a header of the chosen style.
 */
#include "messaging/ButtonOptions.h"

namespace tulipax::ButtonOptions {

QString join(const QStringList& rotulos) {
    return rotulos.join(QStringLiteral(", "));
}

QString options(const QString& varBotoes, Style style) {
    const QString head =
        style == Style::Template
            ? QStringLiteral("useTemplateButtons: true,createChat: true,buttons:[")
            : QStringLiteral("useTemplateButtons: undefined,createChat: true,buttons:[");
    return head + varBotoes + QStringLiteral("]");
}

QString quoted(const QString& text) {
    QString out{QLatin1Char('"')};
    for (const QChar c : text) {
        // Only quotes and backslashes are escaped, so 'Plano "A"' becomes "Plano \"A\""; any other
        // character passes through unchanged.
        if (c == u'"' || c == u'\\')
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

QString rotulo(const QString& id, const QString& label) {
    return QStringLiteral("{id: ") + quoted(id) + QStringLiteral(", text:  ") + quoted(label) +
           QLatin1Char('}');
}

} // namespace tulipax::ButtonOptions
