#pragma once

#include "campaigns/CampaignTab.h"

#include <QStringList>

namespace tulipax {

// Fills a campaign message with each recipient's tag values. The i-th tag takes the trimmed
// text of grid column 1 + i. Tags are replaced in list order, each within single lines (a
// tag never matches across a line break), case-sensitively, and a replacement is not
// scanned again for the same tag. A tag without a line break cannot match across one, so
// when no tag has one the message is merged whole; otherwise it is split into lines once.
class TagMerge final {
public:
    TagMerge(const QString& message, const QList<CampaignTag>& tags);

    // V(i, r) for one grid row; a row shorter than a tag's column gives an empty value.
    QStringList values(const QStringList& row) const;
    QString merged(const QStringList& values) const;

private:
    QString m_message;
    QStringList m_lines;
    bool m_byLine = false;
    QStringList m_tags;
};

} // namespace tulipax
