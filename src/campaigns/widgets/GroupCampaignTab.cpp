/*
 * Builds the group campaign tab: a title and banner above three columns (import button over the
 * recipient grid, message memo, attachment), with the action row below. The tab keeps no tags or
 * cleaning state of its own. Each such call is forwarded to the contacts tab it holds by
 * reference.
 */
#include "campaigns/widgets/GroupCampaignTab.h"

#include "campaigns/widgets/ContactsCampaignTab.h"
#include "campaigns/widgets/MessageMemo.h"
#include "campaigns/widgets/RecipientGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tulipax {

namespace {

// The first line equals MessageMemo::kPlaceholderStart, the prefix MessageMemo's click check
// compares against; the empty entry is a blank line between the warning and the note.
const QStringList kPlaceholder = {
    QStringLiteral("ATENÇÃO! Digite sua mensagem aqui!"),
    QString{},
    QStringLiteral("Apenas códigos gerados no extrator de grupos "),
    QStringLiteral("são funcionais para envios."),
};

} // namespace

GroupCampaignTab::GroupCampaignTab(ContactsCampaignTab& contacts, ComposerServices services,
                                   QWidget* parent)
    : ComposerTab{std::move(services),
                  QStringLiteral("Envio de mensagens | Grupos"),
                  kPlaceholder,
                  {QStringLiteral("Envia Arquivo"), QStringLiteral("Caminho Arquivo"), false},
                  parent}
    , m_contacts{contacts} {
    auto* layout = new QVBoxLayout{this};
    layout->addWidget(title());
    layout->addWidget(journalBanner());
    auto* columns = new QHBoxLayout;
    auto* recipients = new QVBoxLayout;
    auto* tools = new QHBoxLayout;
    tools->addWidget(importar());
    tools->addStretch(1);
    recipients->addLayout(tools);
    recipients->addWidget(grid(), 1);
    // Stretch factors 4, 4 and 3 share spare width among the grid, memo and attachment; 1100 spare
    // pixels split as 400, 400 and 300.
    columns->addLayout(recipients, 4);
    columns->addWidget(memo(), 4);
    columns->addWidget(attachment(), 3);
    layout->addLayout(columns, 1);
    layout->addWidget(buildActions());
}

void GroupCampaignTab::setCleaningEnabled(bool enabled) {
    m_contacts.setCleaningEnabled(enabled);
}

QList<CampaignTag> GroupCampaignTab::tags() const {
    return m_contacts.tags();
}

void GroupCampaignTab::clearTags() {
    m_contacts.clearTags();
}

// Passes itself to the starter's group-specific entry point, which is how a group run is told
// apart from a contacts run.
void GroupCampaignTab::start(CampaignStarter& starter) {
    starter.startGroupCampaign(*this);
}

} // namespace tulipax
