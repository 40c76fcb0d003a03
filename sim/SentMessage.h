#pragma once

#include <QJsonObject>
#include <QString>

namespace tulipax::sim {

// One message the account sent, as the page reported it, in sending order.
struct SentMessage {
    QString id;       // the page's message id ("true_<chat>_<key>")
    QString page;     // the linked page that sent it (SimServer::linkedPages())
    QString to;       // chat id of the recipient ("...@c.us", "...@g.us", "status@broadcast")
    QString type;     // chat, image, video, document, audio, ptt, sticker, list, location, ...
    QString text;     // the text body, or the caption of a file
    QString caption;  // caption of a file (empty for text)
    QString fileName; // name of a sent file
    QString mimeType; // mime type of a sent file
    bool isVoiceNote{false};
    qint64 dataBytes{0}; // size of the file data the page received
    QJsonObject options; // buttons, list, linkPreview, poll, location... as the script passed them
    QJsonObject raw;     // the whole report of the page

    static SentMessage fromJson(const QJsonObject& report);
    QJsonObject toJson() const;
};

} // namespace tulipax::sim
