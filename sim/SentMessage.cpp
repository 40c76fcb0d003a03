/*
 * Turns a page's JSON report of a sent message into a SentMessage, reading each field under the
 * page's own key (e.g. "isPtt", "filename"). Missing keys leave empty strings, false or 0.
 */
#include "sim/SentMessage.h"

namespace tulipax::sim {

SentMessage SentMessage::fromJson(const QJsonObject& report) {
    SentMessage m;
    m.id = report.value("id").toString();
    m.page = report.value("page").toString();
    m.to = report.value("to").toString();
    m.type = report.value("type").toString();
    m.text = report.value("text").toString();
    m.caption = report.value("caption").toString();
    m.fileName = report.value("filename").toString();
    m.mimeType = report.value("mimetype").toString();
    m.isVoiceNote = report.value("isPtt").toBool();
    m.dataBytes = report.value("dataBytes").toInteger();
    m.options = report.value("options").toObject();
    m.raw = report;
    return m;
}

QJsonObject SentMessage::toJson() const {
    // Returns the report exactly as received, so keys the struct does not read still survive.
    return raw;
}

} // namespace tulipax::sim
