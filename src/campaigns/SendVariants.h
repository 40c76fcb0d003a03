#pragma once

#include "campaigns/CampaignStep.h"
#include "campaigns/CampaignTab.h"
#include "messaging/NumberedMenu.h"

#include <QList>
#include <QString>

#include <optional>

namespace tulipax {

// The exit-list state read when a campaign starts: the exit list switch, the exit button
// switch and the opt-out text of the reply "IDENTIFICAMSG".
struct ExitListState {
    bool listaSaida = false;
    bool botaoSaida = false;
    QString textoSaida;
};

// How a campaign's buttons reach the customer, the general setting "Botoes", read when the
// campaign starts: as the page's interactive buttons, or as one plain text with a numbered
// line per button, which every account shows.
enum class ButtonForm { Interactive, NumberedText };

// What a contact campaign sends to one recipient, as engine calls and the pauses between
// them: the message in the variant its attachment and button type call for, the link
// preview, the opt-out notice and the extra files.
namespace SendVariants {

// `text` as a double-quoted script string literal that reads back as `text` on the page:
// quotes, backslashes and line breaks escaped.
QString scriptQuoted(const QString& text);

// The options of a message with a button; `title` is the file's caption when a file goes
// with the button, null otherwise.
QString buttonOptions(const ButtonSettings& buttons, bool iPhone, const QString* title);

struct ContactRow {
    QString chatId;
    QString message;
    bool tagsUsed = false;
    // The attachment's bytes in Base64, for the variants that send a file with a button.
    QString attachmentBase64;
};

struct ContactSend {
    CampaignSteps steps;
    // Numbered form only: the options the recipient may answer by number, numbered on from
    // the message into the opt-out notice. Set whenever the row sends numbered lines (empty
    // when none of them can be answered, which retires the chat's older menu); unset when it
    // sends none, so the chat's older menu still stands.
    std::optional<QList<NumberedChoice>> menu;
};

// Whether the variant for these settings sends the attachment as encoded data (and so
// needs ContactRow::attachmentBase64). Numbered text sends the file by its path.
bool needsEncodedAttachment(const CampaignInput& input, ButtonForm form = ButtonForm::Interactive);
ContactSend contactSend(const CampaignInput& input, const ExitListState& exit,
                        const ContactRow& row, ButtonForm form);
// The steps of contactSend() with interactive buttons.
CampaignSteps contactSteps(const CampaignInput& input, const ExitListState& exit,
                           const ContactRow& row);

// What a group campaign sends to one group: the message or the file with the message as
// its caption, the opt-out notice where the exit-list switches call for it, and the extra
// files, each with a single blank as caption.
CampaignSteps groupSteps(const CampaignInput& input, const ExitListState& exit,
                         const QString& groupId, const QString& message, bool tagsUsed);

} // namespace SendVariants
} // namespace tulipax
