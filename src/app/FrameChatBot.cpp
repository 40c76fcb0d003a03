#include "app/FrameChatBot.h"

#include "app/PendingFeature.h"
#include "data/Database.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tulipax {

FrameChatBot::FrameChatBot(Database& db, QWidget* parent)
    : PageFrame{QStringLiteral("Configuração ChatBot"), parent}
    , m_db{db} {
    QTabWidget* tabs = addTabs({QStringLiteral("Chatbot")});
    QWidget* tab = tabs->widget(0);
    m_chatbot = new QCheckBox{QStringLiteral("Habilitar Chatbot?"), tab};
    m_buttons = new QCheckBox{QStringLiteral("Habilitar Botões CHATBOT"), tab};
    m_buttons->setVisible(false);
    tab->layout()->addWidget(m_chatbot);
    addNote(kPending, tab);
    connect(m_chatbot, &QCheckBox::toggled, this, &FrameChatBot::chatbotToggled);
    connect(m_buttons, &QCheckBox::toggled, this, &FrameChatBot::buttonsToggled);
}

void FrameChatBot::reloadData() {}

void FrameChatBot::chatbotToggled(bool on) {
    if (on) {
        m_db.execute(QStringLiteral("update tab_ChatBotAtivo set Ligado = true"));
        emit chatbotStateChanged(QStringLiteral("ChatBot Ativo"));
        return;
    }
    m_db.execute(QStringLiteral("update tab_ChatBotAtivo set Ligado = false"));
    emit chatbotStateChanged({});
    // Without the chatbot its menus cannot carry buttons either.
    if (m_buttons->isChecked())
        m_buttons->setChecked(false);
    else
        buttonsToggled(false);
}

void FrameChatBot::buttonsToggled(bool on) {
    if (!on) {
        m_db.execute(QStringLiteral("update tab_botoesAtivo set Ligado = false"));
        return;
    }
    m_db.execute(QStringLiteral("update tab_ChatBotAtivo set Ligado = true"));
    m_db.execute(QStringLiteral("update tab_botoesAtivo set Ligado = true"));
    emit chatbotStateChanged(QStringLiteral("ChatBot Ativo - Função botões ativo"));
}

} // namespace tulipax
