#pragma once

#include <QString>

namespace tulipax {

// True, with a log line, when `text` is blank after trimming: such a text is never handed
// to the engine, which would refuse it with an error box nobody asked for while the
// customer gets nothing. `reply` names what was to be sent (an identifier of the reply
// table, or empty when the caller cannot tell); `to` is the chat it was meant for.
bool blankReply(const QString& text, const QString& reply, const QString& to);

} // namespace tulipax
