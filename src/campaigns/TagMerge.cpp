#include "campaigns/TagMerge.h"

namespace tulipax {

TagMerge::TagMerge(const QString& message, const QList<CampaignTag>& tags)
    : m_message{message} {
    for (const CampaignTag& tag : tags) {
        m_tags << tag.tag;
        m_byLine = m_byLine || tag.tag.contains(QLatin1Char('\n'));
    }
    if (m_byLine)
        m_lines = message.split(QLatin1Char('\n'));
}

QStringList TagMerge::values(const QStringList& row) const {
    QStringList result;
    result.reserve(m_tags.size());
    for (qsizetype i = 0; i < m_tags.size(); ++i)
        result << row.value(1 + i).trimmed();
    return result;
}

QString TagMerge::merged(const QStringList& values) const {
    if (!m_byLine) {
        QString text = m_message;
        for (qsizetype i = 0; i < m_tags.size(); ++i) {
            if (!m_tags[i].isEmpty() && text.contains(m_tags[i]))
                text.replace(m_tags[i], values.value(i));
        }
        return text;
    }
    QStringList lines = m_lines;
    for (QString& line : lines) {
        for (qsizetype i = 0; i < m_tags.size(); ++i) {
            // An empty tag would match between every two characters; it replaces nothing.
            // Most lines hold no tag at all: looking is cheaper than replacing.
            if (!m_tags[i].isEmpty() && line.contains(m_tags[i]))
                line.replace(m_tags[i], values.value(i));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace tulipax
