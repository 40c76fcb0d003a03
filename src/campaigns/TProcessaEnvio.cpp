/*
 * Contact-campaign worker: it fills in the CampaignWorker hooks with randomized pauses, the
 * personal chat suffix and a do-not-send lookup that runs whatever the tags, and turns each
 * recipient into steps through SendVariants::contactSend. The attachment is encoded at most once
 * per worker and reused for every later recipient, and a numbered menu that a row produces is
 * remembered for its chat.
 */
#include "campaigns/TProcessaEnvio.h"

#include "engine/protocol/FilePayload.h"
#include "platform/RandomSource.h"

#include <QFile>

#include <stdexcept>
#include <utility>

namespace tulipax {

CampaignKind TProcessaEnvio::kind() const {
    return CampaignKind::Contacts;
}

int TProcessaEnvio::longPause() {
    return random().bounded(60000, 180000);
}

int TProcessaEnvio::recipientWait() {
    return random().bounded(17000, 28000);
}

QString TProcessaEnvio::chatIdSuffix() const {
    return QStringLiteral("@c.us");
}

bool TProcessaEnvio::looksUpDoNotSend(bool) const {
    return true;
}

CampaignSteps TProcessaEnvio::stepsFor(const CampaignInput& input, const QString& chatId,
                                       const QString& message, bool tagsUsed) {
    // Encoding only when the variant needs it means a numbered-text campaign never reads the file
    // here at all.
    SendVariants::ContactRow row{chatId, message, tagsUsed, {}};
    if (SendVariants::needsEncodedAttachment(input, buttonForm()))
        row.attachmentBase64 = attachmentBase64(input.attachmentPath);
    SendVariants::ContactSend send =
        SendVariants::contactSend(input, exitList(), row, buttonForm());
    if (send.menu)
        rememberMenu(chatId, *send.menu);
    return std::move(send.steps);
}

// An unreadable file fails each recipient it was meant for, as the engine's own file check
// would.
const QString& TProcessaEnvio::attachmentBase64(const QString& path) {
    // Nothing is cached when opening fails, so each later recipient reopens the file and throws
    // again.
    if (!m_attachment) {
        QFile file{path};
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("O arquivo %1 não pôde ser lido: %2")
                                         .arg(path, file.errorString())
                                         .toStdString());
        m_attachment = FilePayload::base64Lines(file.readAll());
    }
    return *m_attachment;
}

} // namespace tulipax
