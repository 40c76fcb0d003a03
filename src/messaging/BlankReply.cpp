/*
 * Logs a notice and returns true for a text that is blank after trimming, so the caller skips the
 * send; any other text returns false without logging.
 */
#include "messaging/BlankReply.h"

#include <QtGlobal>

namespace tulipax {

bool blankReply(const QString& text, const QString& reply, const QString& to) {
    if (!text.trimmed().isEmpty())
        return false;
    // An empty `reply` gives the generic subject; reply "MENU" logs "A resposta \"MENU\" está
    // vazia…".
    const QString what = reply.isEmpty() ? QStringLiteral("A mensagem")
                                         : QStringLiteral("A resposta \"%1\"").arg(reply);
    qInfo("%s",
          qUtf8Printable(
              QStringLiteral("Chatbot: %1 está vazia e não foi enviada para %2.").arg(what, to)));
    return true;
}

} // namespace tulipax
