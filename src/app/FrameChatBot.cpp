/*
 * Builds the chatbot settings page: a visible chatbot switch, a hidden buttons switch and the
 * chatbot editor panel. Each change of a switch runs through the user-action guard, which writes
 * the settings store and emits the header text. A refused change puts the box back without
 * signalling again.
 */
#include "app/FrameChatBot.h"

#include "app/UserActionGuard.h"
#include "chatbot/editor/ChatbotEditorPanel.h"
#include "data/ShellSettings.h"
#include "platform/PlatformServices.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tulipax {

TFrame10::TFrame10(ShellSettings& settings, UserActionGuard& guard, Database& db,
                   const PlatformServices& platform, QWidget* parent)
    : PageFrame{QStringLiteral("Configuração ChatBot"), parent}
    , m_store{settings}
    , m_guard{guard} {
    QTabWidget* tabs = addTabs({QStringLiteral("Chatbot")});
    QWidget* tab = tabs->widget(0);
    m_chatbot = new QCheckBox{QStringLiteral("Habilitar Chatbot?"), tab};
    m_buttons = new QCheckBox{QStringLiteral("Habilitar Botões CHATBOT"), tab};
    m_buttons->setVisible(false);
    tab->layout()->addWidget(m_chatbot);
    m_editor = new ChatbotEditorPanel{db, *platform.dialogs, *platform.clock, guard.runner(), tab};
    tab->layout()->addWidget(m_editor);
    connect(m_chatbot, &QCheckBox::toggled, this, &TFrame10::chatbotToggled);
    connect(m_buttons, &QCheckBox::toggled, this, &TFrame10::buttonsToggled);
}

void TFrame10::reloadData() {
    m_editor->reload();
}

void TFrame10::chatbotToggled(bool on) {
    write(m_chatbot, on, &TFrame10::switchChatbot);
}

void TFrame10::buttonsToggled(bool on) {
    write(m_buttons, on, &TFrame10::switchButtons);
}

void TFrame10::write(QCheckBox* box, bool on, void (TFrame10::*apply)(bool)) {
    const QString what = on ? QStringLiteral("ligar \"%1\"") : QStringLiteral("desligar \"%1\"");
    // When run() returns false, the box is set back to its previous state. The blocker keeps that
    // reset from firing toggled and re-entering write().
    if (m_guard.run(what.arg(box->text()), [this, apply, on] { (this->*apply)(on); }))
        return;
    const QSignalBlocker quiet{box};
    box->setChecked(!on);
}

void TFrame10::switchChatbot(bool on) {
    m_store.setChatbotOn(on);
    emit chatbotStateChanged(on ? QStringLiteral("ChatBot Ativo") : QString{});
    // Switching on leaves the buttons switch as it is. Switching off continues below: unchecking a
    // checked box fires buttonsToggled through the guard, while an unchecked box is stored off
    // directly.
    if (on)
        return;
    // Without the chatbot its menus cannot carry buttons either.
    if (m_buttons->isChecked())
        m_buttons->setChecked(false);
    else
        switchButtons(false);
}

void TFrame10::switchButtons(bool on) {
    if (!on) {
        m_store.setButtonsOn(false);
        return;
    }
    // Buttons need the chatbot, so its setting is stored on as well. The chatbot checkbox itself
    // is not ticked here.
    m_store.setChatbotOn(true);
    m_store.setButtonsOn(true);
    emit chatbotStateChanged(QStringLiteral("ChatBot Ativo - Função botões ativo"));
}

} // namespace tulipax
