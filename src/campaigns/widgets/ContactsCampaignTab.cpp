/*
 * Lays out the phone-number campaign tab in three columns: the recipient list with its
 * number-cleaning tools, the message editor with format, template and tag controls, and the
 * attachment and button options, with the shared action row below. Each cleaning button rewrites
 * column 0 of every recipient row through one NumberCleaning rule. The template dialogs open
 * through a replaceable runner. A start is refused while the button settings are incomplete.
 */
#include "campaigns/widgets/ContactsCampaignTab.h"

#include "campaigns/widgets/ButtonSettingsPanel.h"
#include "campaigns/widgets/MessageMemo.h"
#include "campaigns/widgets/NumberCleaning.h"
#include "campaigns/widgets/RecipientGrid.h"
#include "campaigns/widgets/TagListPanel.h"
#include "campaigns/widgets/TemplateSaveDialog.h"
#include "campaigns/widgets/TemplateSearchDialog.h"
#include "platform/Dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tulipax {

namespace {

const QStringList kPlaceholder = {
    QStringLiteral("ATENÇÃO! Digite sua mensagem aqui!"),
    QString{},
    QStringLiteral("O padrão dos números de telefone deverão ser "),
    QStringLiteral("da seguinte maneira:"),
    QString{},
    QStringLiteral("DDI + DDD + Número: 5511987654321"),
    QString{},
    QStringLiteral("Antes de enviar suas mensagens, utilize o "),
    QStringLiteral("botão \"Validar números\" para que nosso "),
    QStringLiteral("sistema verifique seus números."),
};

// The formatting buttons: caption, hint and the marker WhatsApp reads around the text.
struct Format {
    const char* caption;
    const char* hint;
    const char* marker;
};
// buildMessage reads these entries by index 0 to 2 and stores them into bold, italic and strike in
// that order, so reordering this table changes which member gets which marker.
constexpr Format kFormats[] = {
    {"N", "Negrito", "*"},
    {"I", "Itálico", "_"},
    {"S", "Riscado", "~"},
};

} // namespace

// m_runDialog starts as a blocking exec of the dialog. setDialogRunner can replace it before the
// template buttons are used.
ContactsCampaignTab::ContactsCampaignTab(ComposerServices services,
                                         TemplateDialogServices templates, QWidget* parent)
    : ComposerTab{std::move(services),
                  QStringLiteral("Envio de mensagens | Números"),
                  kPlaceholder,
                  {QStringLiteral("Envia arquivo?"), QStringLiteral("Caminho do arquivo"), true},
                  parent}
    , m_saveDialog{new TemplateSaveDialog{templates, this}}
    , m_searchDialog{new TemplateSearchDialog{templates, this}}
    , m_runDialog{[](QDialog& dialog) { dialog.exec(); }} {
    auto* layout = new QVBoxLayout{this};
    layout->addWidget(title());
    layout->addWidget(journalBanner());
    auto* columns = new QHBoxLayout;
    columns->addWidget(buildRecipients(), 4);
    columns->addWidget(buildMessage(), 4);
    columns->addWidget(buildOptions(), 3);
    layout->addLayout(columns, 1);
    layout->addWidget(buildActions());
    // The cleaning buttons stay off until a list is read or a campaign starts, because both of
    // those paths call setCleaningEnabled(true).
    setCleaningEnabled(false);
    // A template picked in the search dialog replaces the whole message text.
    connect(m_searchDialog, &TemplateSearchDialog::templateChosen, memo(),
            &QPlainTextEdit::setPlainText);
}

QWidget* ContactsCampaignTab::buildRecipients() {
    auto* box = new QWidget{this};
    auto* layout = new QVBoxLayout{box};
    layout->setContentsMargins(0, 0, 0, 0);
    // Two rows, so every caption stays whole when the column is narrow (a 1024-pixel screen).
    auto* tools = new QGridLayout;
    m_prefix = new QPushButton{QStringLiteral("55"), box};
    m_digits = new QPushButton{QStringLiteral("\" \""), box};
    m_digits->setToolTip(QStringLiteral("Deixa apenas os dígitos dos números"));
    m_validate = new QPushButton{QStringLiteral("Validar números"), box};
    tools->addWidget(importar(), 0, 0);
    tools->addWidget(m_prefix, 0, 1);
    tools->addWidget(m_digits, 0, 2);
    // "Validar números" spans the three columns of the second row. Column 3 takes the spare width,
    // so the buttons keep their natural size.
    tools->addWidget(m_validate, 1, 0, 1, 3);
    tools->setColumnStretch(3, 1);
    layout->addLayout(tools);
    layout->addWidget(grid(), 1);
    connect(m_prefix, &QPushButton::clicked, this, &ContactsCampaignTab::addCountryCode);
    connect(m_digits, &QPushButton::clicked, this, &ContactsCampaignTab::keepDigits);
    connect(m_validate, &QPushButton::clicked, this, &ContactsCampaignTab::validateNumbers);
    return box;
}

QPushButton* ContactsCampaignTab::toolButton(const QString& caption, const QString& hint,
                                             QWidget* parent) {
    auto* button = new QPushButton{caption, parent};
    button->setToolTip(hint);
    button->setFixedWidth(32);
    return button;
}

QWidget* ContactsCampaignTab::buildMessage() {
    auto* box = new QWidget{this};
    auto* layout = new QVBoxLayout{box};
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QHBoxLayout;
    // Pointers to the three members let the loop below store each new button in the member for its
    // format.
    QPushButton** formatButtons[] = {&m_bold, &m_italic, &m_strike};
    for (int index = 0; index < 3; ++index) {
        const Format& format = kFormats[index];
        QPushButton* button =
            toolButton(QString::fromUtf8(format.caption), QString::fromUtf8(format.hint), box);
        const QString marker = QString::fromUtf8(format.marker);
        connect(button, &QPushButton::clicked, memo(),
                [this, marker] { memo()->wrapSelection(marker); });
        tools->addWidget(button);
        *formatButtons[index] = button;
    }
    m_emoji = toolButton(QStringLiteral("☺"), QStringLiteral("Emojis"), box);
    m_emoji->setEnabled(false);
    m_saveTemplate =
        toolButton(QStringLiteral("💾"), QStringLiteral("Salva a mensagem como um modelo"), box);
    m_searchTemplates =
        toolButton(QStringLiteral("🔍"),
                   QStringLiteral("Visualiza mensagens que foram salvas como modelo"), box);
    for (QPushButton* button : {m_emoji, m_saveTemplate, m_searchTemplates})
        tools->addWidget(button);
    tools->addStretch(1);
    layout->addLayout(tools);
    layout->addWidget(memo(), 3);
    // The tag panel lives on this tab. tags() and clearTags() read and empty it, and per the
    // header the groups tab's campaigns use these tags as well.
    m_tags = new TagListPanel{m_services.dialogs, box};
    layout->addWidget(m_tags, 2);
    connect(m_saveTemplate, &QPushButton::clicked, this, &ContactsCampaignTab::openSaveDialog);
    connect(m_searchTemplates, &QPushButton::clicked, this, &ContactsCampaignTab::openSearchDialog);
    return box;
}

QWidget* ContactsCampaignTab::buildOptions() {
    auto* box = new QWidget{this};
    auto* layout = new QVBoxLayout{box};
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(attachment(), 1);
    m_buttons = new ButtonSettingsPanel{m_services.dialogs, box};
    layout->addWidget(m_buttons);
    // Passed on as this tab's signal, which ComposerPage forwards again as its own.
    connect(m_buttons, &ButtonSettingsPanel::replyButtonRequested, this,
            &ContactsCampaignTab::replyButtonRequested);
    return box;
}

void ContactsCampaignTab::setDialogRunner(DialogRunner runner) {
    m_runDialog = std::move(runner);
}

// Switches the three cleaning buttons together. The prefix and digits buttons are also switched
// off individually after their one use.
void ContactsCampaignTab::setCleaningEnabled(bool enabled) {
    for (QPushButton* button : {m_prefix, m_digits, m_validate})
        button->setEnabled(enabled);
}

QList<CampaignTag> ContactsCampaignTab::tags() const {
    return m_tags->tags();
}

void ContactsCampaignTab::clearTags() {
    m_tags->clear();
}

// Row 0 holds the sheet's titles; only the recipients' numbers change.
void ContactsCampaignTab::rewriteNumbers(QString (*rule)(const QString&)) {
    // Called first so that a campaign still reading the list copies its unread rows before any
    // number changes.
    keepListForCampaign();
    // Only column 0 changes, starting from row 1. On a grid with only the title row, the loop does
    // nothing.
    for (int row = 1; row < grid()->rowCount(); ++row)
        grid()->setText(row, 0, rule(grid()->text(row, 0)));
}

void ContactsCampaignTab::addCountryCode() {
    rewriteNumbers(&NumberCleaning::withCountryCode);
    // Switched off after one pass so the code is not added twice. It comes back on only when
    // setCleaningEnabled(true) runs again, on a list read or a campaign start.
    m_prefix->setEnabled(false);
}

void ContactsCampaignTab::keepDigits() {
    rewriteNumbers(&NumberCleaning::digitsOnly);
    m_digits->setEnabled(false);
}

// A number that cannot be read stops the rewrite there; the rows above it stay rewritten.
void ContactsCampaignTab::validateNumbers() {
    if (!m_services.dialogs.confirm(QStringLiteral(
            "ATENÇÃO! A validação de números tem utilidade apenas para números brasileiros. "
            "Antes de utilizar esse recurso, verifique se seu número contém o DDI e também já "
            "esteja sem espaços e parenteses. Deseja validar?")))
        return;
    // Stays off even when the rewrite stops on an error. Only setCleaningEnabled(true) turns it
    // back on.
    m_validate->setEnabled(false);
    try {
        rewriteNumbers(&NumberCleaning::withNinthDigitRule);
    } catch (const NumberFormatError& error) {
        qWarning("Validação de números interrompida: %s", qUtf8Printable(error.message()));
        // After the error is shown the method returns, so the success message below is not shown.
        m_services.dialogs.error(error.message());
        return;
    }
    m_services.dialogs.information(QStringLiteral("Números alterados."));
}

void ContactsCampaignTab::openSaveDialog() {
    m_saveDialog->prepare(memo()->toPlainText());
    m_runDialog(*m_saveDialog);
}

void ContactsCampaignTab::openSearchDialog() {
    m_searchDialog->reload();
    m_runDialog(*m_searchDialog);
}

// The checks run in order, label first and then link. The first one that fails shows its message,
// puts focus on the field to correct and refuses the start.
bool ContactsCampaignTab::startRefused() {
    const ButtonSettings settings = buttonSettings();
    // Example: a type other than SemBotao with the label "   " trims to empty, so the start is
    // refused with an error.
    if (settings.type != ButtonType::SemBotao && settings.rotulo.trimmed().isEmpty()) {
        m_services.dialogs.error(QStringLiteral(
            "É necessário digitar um rótulo quando você seleciona para enviar um botão."));
        m_buttons->rotulo()->setFocus();
        return true;
    }
    // A preview needs a link, and a link made only of spaces counts as none. This case shows an
    // information box rather than an error.
    if (settings.preview && settings.link.trimmed().isEmpty()) {
        m_services.dialogs.information(
            QStringLiteral("Você não pode enviar uma miniatura sem um link. Insira um link ou "
                           "desmarque a opção de enviar Preview"));
        m_buttons->link()->setFocus();
        return true;
    }
    return false;
}

void ContactsCampaignTab::start(CampaignStarter& starter) {
    // ComposerTab::launch calls this method and only afterwards marks the campaign active and
    // turns "Enviar" off.
    starter.startContactCampaign(*this);
}

ButtonSettings ContactsCampaignTab::buttonSettings() const {
    return m_buttons->settings();
}

} // namespace tulipax
