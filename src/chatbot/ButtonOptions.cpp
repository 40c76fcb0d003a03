/*
 * Builds the options text for a message with reply buttons: the head of the chosen style, then the
 * comma-joined button literals in square brackets.
 */
#include "chatbot/ButtonOptions.h"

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

} // namespace tulipax::ButtonOptions
