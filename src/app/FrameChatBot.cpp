#include "app/FrameChatBot.h"

#include "app/PendingFeature.h"
#include "app/UserActionGuard.h"
#include "data/ShellSettings.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tulipax {

FrameChatBot::FrameChatBot(ShellSettings& settings, UserActionGuard& guard, QWidget* parent)
    : PageFrame{QStringLiteral("Configuração ChatBot"), parent}
    , m_store{settings}
    , m_guard{guard} {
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
    write(m_chatbot, on, &FrameChatBot::switchChatbot);
}

void FrameChatBot::buttonsToggled(bool on) {
    write(m_buttons, on, &FrameChatBot::switchButtons);
}

void FrameChatBot::write(QCheckBox* box, bool on, void (FrameChatBot::*apply)(bool)) {
    const QString what = on ? QStringLiteral("ligar \"%1\"") : QStringLiteral("desligar \"%1\"");
    if (m_guard.run(what.arg(box->text()), [this, apply, on] { (this->*apply)(on); }))
        return;
    const QSignalBlocker quiet{box};
    box->setChecked(!on);
}

void FrameChatBot::switchChatbot(bool on) {
    m_store.setChatbotOn(on);
    emit chatbotStateChanged(on ? QStringLiteral("ChatBot Ativo") : QString{});
    if (on)
        return;
    // Without the chatbot its menus cannot carry buttons either.
    if (m_buttons->isChecked())
        m_buttons->setChecked(false);
    else
        switchButtons(false);
}

void FrameChatBot::switchButtons(bool on) {
    if (!on) {
        m_store.setButtonsOn(false);
        return;
    }
    m_store.setChatbotOn(true);
    m_store.setButtonsOn(true);
    emit chatbotStateChanged(QStringLiteral("ChatBot Ativo - Função botões ativo"));
}

} // namespace tulipax
