#pragma once

#include <QList>
#include <QString>

namespace tulipax {

class CampaignEngine;

// One step of sending to a recipient: a pause on the worker, or one engine call with its
// arguments. A recipient's steps are worked out before any of them runs, so a row that
// cannot be sent (an unreadable attachment) fails before it sends anything.
struct CampaignStep {
    enum class Kind { Wait, Text, FileByPath, FileData, Send, SendFile };

    Kind kind = Kind::Wait;
    int waitMsec = 0;
    QString to;
    // The text, the file path or the encoded file, by kind.
    QString content;
    // A file's caption.
    QString message;
    QString options;
    QString seuId;
    // The opt-out notice after the message: the recipient already has the message when the
    // notice is refused, so the row is still sent.
    bool exitNotice = false;

    static CampaignStep wait(int msec);
    static CampaignStep text(const QString& to, const QString& content, const QString& seuId,
                             const QString& options);
    static CampaignStep fileByPath(const QString& to, const QString& path, const QString& caption);
    static CampaignStep fileData(const QString& to, const QString& base64, const QString& options);
    static CampaignStep send(const QString& to, const QString& text);
    static CampaignStep sendFile(const QString& to, const QString& path, const QString& caption);
    // This step, as the row's opt-out notice.
    CampaignStep asExitNotice() const;
    // A text the page would refuse for having nothing in it.
    bool emptyText() const;

    bool operator==(const CampaignStep&) const = default;
};

using CampaignSteps = QList<CampaignStep>;

// Makes the engine call of `step`; a wait is not an engine call and does nothing here.
void perform(CampaignEngine& engine, const CampaignStep& step);

} // namespace tulipax
