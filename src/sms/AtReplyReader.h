#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tulipax {

// One thing a modem said: a final result that ends a command, the text-entry prompt of a
// message, or any other line (echo, "+CMGS: 12", unsolicited reports) that ends nothing.
struct AtReply {
    enum class Kind { Ok, Error, Prompt, Line };
    Kind kind{};
    QString text;

    friend bool operator==(const AtReply&, const AtReply&) = default;
};

// Splits the bytes a modem sends into replies. Bytes arrive in arbitrary pieces, so a line
// is only taken once its end has arrived; the prompt "> " is the one reply with no line end.
class AtReplyReader final {
public:
    QList<AtReply> feed(const QByteArray& bytes);
    void reset() { m_pending.clear(); }

private:
    static AtReply classify(const QString& line);

    QByteArray m_pending;
};

} // namespace tulipax
