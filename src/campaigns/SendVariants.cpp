#include "campaigns/SendVariants.h"

#include "messaging/ButtonOptions.h"

#include <QByteArray>

#include <algorithm>
#include <iterator>

namespace tulipax::SendVariants {
namespace {

enum class Preview { Always, WithTags, Never };

using MenuKind = MenuButton::Kind;

// One button type: the options' opening for an iPhone account and for any other (null for a
// message without a button), the button literal's opening, whether the button carries the
// "Link" field, when a text message without a file is followed by the link preview, and
// what the button is as a numbered line.
struct Variant {
    ButtonType type;
    const char* openingIPhone;
    const char* openingOther;
    const char* button;
    bool carriesLink;
    Preview previewWithoutFile;
    MenuKind numbered;
};

constexpr Variant variants[] = {
    {ButtonType::SemBotao, nullptr, nullptr, nullptr, false, Preview::Always, MenuKind::Reply},
    {ButtonType::Url, "useTemplateButtons: true,createChat: true,",
     "useTemplateButtons: true, createChat: true,", "{url: ", true, Preview::Always, MenuKind::Url},
    {ButtonType::Ligacao, "useTemplateButtons: true,createChat: true,",
     "useTemplateButtons: true, createChat: true,", "{phoneNumber: ", true, Preview::Never,
     MenuKind::Call},
    {ButtonType::Resposta, "useTemplateButtons: true,createChat: true,",
     "useTemplateButtons: undefined,createChat: true,", "{id: \"id1\", text: ", false,
     Preview::WithTags, MenuKind::Reply},
};

// The id the page reports for the one reply button of a campaign and for the exit button:
// the chatbot reads the answer by its text.
const QString replyButtonId = QStringLiteral("id1");
const QString exitLabel = QStringLiteral("SAIR");

const QString plainOptions = QStringLiteral("createChat: true");
const QString buttonsSeuId = QStringLiteral("123");
const QString previewOptions =
    QStringLiteral("linkPreview: { title: \"Veja mais\", description: \"Mais detalhes\" }");
const QString exitButtonOptions = QStringLiteral(
    "useTemplateButtons: undefined,createChat: true,buttons:[{id: \"id1\", text: \"SAIR\"},]");
constexpr int previewWait = 2500;
constexpr int exitNoticeWait = 1500;
constexpr int extraFileWait = 2500;
constexpr int groupExtraFileWait = 3000;

const Variant& variantFor(ButtonType type) {
    const auto found = std::find_if(std::begin(variants), std::end(variants),
                                    [type](const Variant& v) { return v.type == type; });
    return found != std::end(variants) ? *found : variants[0];
}

bool hasButton(const ButtonSettings& buttons) {
    return variantFor(buttons.type).button != nullptr;
}

MenuButton menuButton(const ButtonSettings& buttons) {
    const MenuKind kind = variantFor(buttons.type).numbered;
    return {kind, buttons.rotulo, kind == MenuKind::Reply ? replyButtonId : QString{},
            kind == MenuKind::Url ? buttons.link : QString{},
            kind == MenuKind::Call ? buttons.link : QString{}};
}

// A row's texts in numbered form, made together so that the opt-out notice's numbers go on
// from the message's: a "1" under the notice must not stand for the campaign's own button.
struct NumberedRow {
    std::optional<NumberedText> message;
    std::optional<NumberedText> exitNotice;

    std::optional<QList<NumberedChoice>> menu() const {
        if (!message && !exitNotice)
            return std::nullopt;
        QList<NumberedChoice> choices;
        for (const std::optional<NumberedText>& text : {message, exitNotice}) {
            if (text)
                choices += text->choices;
        }
        return choices;
    }
};

NumberedRow numberedRow(const CampaignInput& input, const ExitListState& exit,
                        const QString& message, ButtonForm form) {
    NumberedRow row;
    if (form != ButtonForm::NumberedText)
        return row;
    int next = 1;
    if (hasButton(input.buttons)) {
        row.message = numberedButtons(message, {menuButton(input.buttons)}, next);
        ++next;
    }
    if (exit.listaSaida && exit.botaoSaida) {
        const MenuButton exitButton{MenuKind::Reply, exitLabel, replyButtonId, {}, {}};
        row.exitNotice = numberedButtons(exit.textoSaida, {exitButton}, next);
    }
    return row;
}

// Line breaks inside a literal would end the script's string; the engine's own escaping of
// options would also add a blank before each one, so they are escaped here, exactly.
struct Escape {
    char16_t c;
    const char* text;
};
constexpr Escape lineBreaks[] = {
    {u'\n', "\\n"}, {u'\r', "\\r"}, {u'\u2028', "\\u2028"}, {u'\u2029', "\\u2029"}};

bool sendsPreview(const CampaignInput& input, const Variant& variant, bool tagsUsed) {
    if (!input.buttons.preview)
        return false;
    if (input.sendAttachment)
        return true;
    return variant.previewWithoutFile == Preview::Always ||
           (variant.previewWithoutFile == Preview::WithTags && tagsUsed);
}

// A numbered message is a plain one: the text, or the file with the text as its caption.
CampaignStep numberedMessageStep(const CampaignInput& input, const ContactRow& row,
                                 const QString& text) {
    return input.sendAttachment ? CampaignStep::fileByPath(row.chatId, input.attachmentPath, text)
                                : CampaignStep::text(row.chatId, text, buttonsSeuId, plainOptions);
}

CampaignStep messageStep(const CampaignInput& input, const ContactRow& row,
                         const std::optional<NumberedText>& numbered) {
    if (numbered)
        return numberedMessageStep(input, row, numbered->text);
    if (!hasButton(input.buttons)) {
        return input.sendAttachment
                   ? CampaignStep::fileByPath(row.chatId, input.attachmentPath, row.message)
                   : CampaignStep::text(row.chatId, row.message, {}, plainOptions);
    }
    if (input.sendAttachment)
        return CampaignStep::fileData(row.chatId, row.attachmentBase64,
                                      buttonOptions(input.buttons, input.iPhone, &row.message));
    return CampaignStep::text(row.chatId, row.message, buttonsSeuId,
                              buttonOptions(input.buttons, input.iPhone, nullptr));
}

void appendExitNotice(CampaignSteps& steps, const ExitListState& exit, const QString& chatId,
                      const std::optional<NumberedText>& numbered) {
    if (!exit.listaSaida)
        return;
    steps << CampaignStep::wait(exitNoticeWait);
    if (numbered) {
        steps << CampaignStep::text(chatId, numbered->text, buttonsSeuId, plainOptions)
                     .asExitNotice();
        return;
    }
    steps << (exit.botaoSaida
                  ? CampaignStep::text(chatId, exit.textoSaida, buttonsSeuId, exitButtonOptions)
                  : CampaignStep::text(chatId, exit.textoSaida, {}, plainOptions))
                 .asExitNotice();
}

} // namespace

QString scriptQuoted(const QString& text) {
    QString out = ButtonOptions::quoted(text);
    for (const Escape& escape : lineBreaks)
        out.replace(QChar{escape.c}, QLatin1String(escape.text));
    return out;
}

QString buttonOptions(const ButtonSettings& buttons, bool iPhone, const QString* title) {
    const Variant& variant = variantFor(buttons.type);
    if (!variant.button)
        return plainOptions;
    QString options = QLatin1String(iPhone ? variant.openingIPhone : variant.openingOther);
    if (title)
        options += QStringLiteral("title: ") + scriptQuoted(*title) + QStringLiteral(", ");
    options += QStringLiteral("buttons:[") + QLatin1String(variant.button);
    if (variant.carriesLink)
        options += scriptQuoted(buttons.link) + QStringLiteral(" , text: ");
    return options + scriptQuoted(buttons.rotulo) + QStringLiteral(" },]");
}

bool needsEncodedAttachment(const CampaignInput& input, ButtonForm form) {
    return form == ButtonForm::Interactive && input.sendAttachment && hasButton(input.buttons);
}

ContactSend contactSend(const CampaignInput& input, const ExitListState& exit,
                        const ContactRow& row, ButtonForm form) {
    const NumberedRow numbered = numberedRow(input, exit, row.message, form);
    CampaignSteps steps{messageStep(input, row, numbered.message)};
    if (sendsPreview(input, variantFor(input.buttons.type), row.tagsUsed)) {
        steps << CampaignStep::wait(previewWait)
              << CampaignStep::text(row.chatId, input.buttons.link, buttonsSeuId, previewOptions);
    }
    appendExitNotice(steps, exit, row.chatId, numbered.exitNotice);
    for (const QString& path : input.extraFiles)
        steps << CampaignStep::wait(extraFileWait)
              << CampaignStep::fileByPath(row.chatId, path, {});
    return {std::move(steps), numbered.menu()};
}

CampaignSteps contactSteps(const CampaignInput& input, const ExitListState& exit,
                           const ContactRow& row) {
    return contactSend(input, exit, row, ButtonForm::Interactive).steps;
}

CampaignSteps groupSteps(const CampaignInput& input, const ExitListState& exit,
                         const QString& groupId, const QString& message, bool tagsUsed) {
    CampaignSteps steps{input.sendAttachment
                            ? CampaignStep::sendFile(groupId, input.attachmentPath, message)
                            : CampaignStep::send(groupId, message)};
    // Without a file only a merged message with both switches on pauses, and it still sends
    // no notice: groups get the opt-out line with files alone.
    const bool pause =
        input.sendAttachment ? exit.listaSaida : tagsUsed && exit.listaSaida && exit.botaoSaida;
    if (pause)
        steps << CampaignStep::wait(exitNoticeWait);
    if (input.sendAttachment && exit.listaSaida && !exit.botaoSaida)
        steps << CampaignStep::send(groupId, exit.textoSaida).asExitNotice();
    for (const QString& path : input.extraFiles)
        steps << CampaignStep::wait(groupExtraFileWait)
              << CampaignStep::sendFile(groupId, path, QStringLiteral(" "));
    return steps;
}

} // namespace tulipax::SendVariants
