/*
 * Turns a modem's byte stream into classified replies, keeping an unfinished tail in m_pending
 * from one call of feed to the next.
 */
#include "sms/AtReplyReader.h"

namespace tulipax {
namespace {

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

QList<AtReply> AtReplyReader::feed(const QByteArray& bytes) {
    m_pending += bytes;
    QList<AtReply> replies;
    qsizetype start = 0;
    // Each CR or LF ends a line, so "OK\r\n" gives "OK" and then an empty segment, which is
    // dropped.
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        if (!isLineEnd(m_pending[i]))
            continue;
        const QString line = QString::fromLatin1(m_pending.mid(start, i - start)).trimmed();
        if (!line.isEmpty())
            replies << classify(line);
        start = i + 1;
    }
    // Only the unterminated tail stays: after "\r\nOK\r\n+CM", m_pending holds "+CM" for the next
    // feed.
    m_pending.remove(0, start);
    // The prompt comes with no line end, so a tail that is only ">" and spaces is reported at
    // once.
    if (m_pending.trimmed() == ">") {
        replies << AtReply{AtReply::Kind::Prompt, QStringLiteral(">")};
        m_pending.clear();
    }
    return replies;
}

// Lines are compared whole, so "OK" is Ok but "OK, done" is a plain Line.
AtReply AtReplyReader::classify(const QString& line) {
    if (line == QLatin1String("OK"))
        return {AtReply::Kind::Ok, line};
    const bool error = line == QLatin1String("ERROR") ||
                       line.startsWith(QLatin1String("+CMS ERROR")) ||
                       line.startsWith(QLatin1String("+CME ERROR"));
    if (error)
        return {AtReply::Kind::Error, line};
    // A prompt that a line end follows is still the prompt.
    if (line == QLatin1String(">"))
        return {AtReply::Kind::Prompt, line};
    return {AtReply::Kind::Line, line};
}

} // namespace tulipax
