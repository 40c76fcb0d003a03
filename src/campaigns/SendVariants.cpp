#include "campaigns/SendVariants.h"

#include "chatbot/ButtonOptions.h"

#include <QByteArray>

#include <algorithm>
#include <iterator>

namespace tulipax::SendVariants {
namespace {

enum class Preview { Always, WithTags, Never };

// One button type: the options' opening for an iPhone account and for any other (null for a
// message without a button), the button literal's opening, whether the button carries the
// "Link" field, and when a text message without a file is followed by the link preview.
struct Variant {
    ButtonType type;
    const char* openingIPhone;
    const char* openingOther;
    const char* button;
    bool carriesLink;
    Preview previewWithoutFile;
};

constexpr Variant variants[] = {
    {ButtonType::SemBotao, nullptr, nullptr, nullptr, false, Preview::Always},
    {ButtonType::Url, "useTemplateButtons: true,createChat: true,",
     "useTemplateButtons: true, createChat: true,", "{url: ", true, Preview::Always},
    {ButtonType::Ligacao, "useTemplateButtons: true,createChat: true,",
     "useTemplateButtons: true, createChat: true,", "{phoneNumber: ", true, Preview::Never},
    {ButtonType::Resposta, "useTemplateButtons: true,createChat: true,",
     "useTemplateButtons: undefined,createChat: true,", "{id: \"id1\", text: ", false,
     Preview::WithTags},
};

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

CampaignStep messageStep(const CampaignInput& input, const ContactRow& row) {
    const bool withButton = variantFor(input.buttons.type).button != nullptr;
    if (!withButton) {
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

void appendExitNotice(CampaignSteps& steps, const ExitListState& exit, const QString& chatId) {
    if (!exit.listaSaida)
        return;
    steps << CampaignStep::wait(exitNoticeWait);
    steps << (exit.botaoSaida
                  ? CampaignStep::text(chatId, exit.textoSaida, buttonsSeuId, exitButtonOptions)
                  : CampaignStep::text(chatId, exit.textoSaida, {}, plainOptions));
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

bool needsEncodedAttachment(const CampaignInput& input) {
    return input.sendAttachment && variantFor(input.buttons.type).button != nullptr;
}

CampaignSteps contactSteps(const CampaignInput& input, const ExitListState& exit,
                           const ContactRow& row) {
    CampaignSteps steps{messageStep(input, row)};
    if (sendsPreview(input, variantFor(input.buttons.type), row.tagsUsed)) {
        steps << CampaignStep::wait(previewWait)
              << CampaignStep::text(row.chatId, input.buttons.link, buttonsSeuId, previewOptions);
    }
    appendExitNotice(steps, exit, row.chatId);
    for (const QString& path : input.extraFiles)
        steps << CampaignStep::wait(extraFileWait)
              << CampaignStep::fileByPath(row.chatId, path, {});
    return steps;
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
        steps << CampaignStep::send(groupId, exit.textoSaida);
    for (const QString& path : input.extraFiles)
        steps << CampaignStep::wait(groupExtraFileWait)
              << CampaignStep::sendFile(groupId, path, QStringLiteral(" "));
    return steps;
}

QString base64Lines(const QByteArray& data) {
    const QByteArray encoded = data.toBase64();
    QString out;
    out.reserve(encoded.size() + encoded.size() / 38 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += 76) {
        if (at > 0)
            out += QStringLiteral("\r\n");
        out += QLatin1String(encoded.mid(at, 76));
    }
    return out;
}

} // namespace tulipax::SendVariants
