#include "chatbot/widgets/ChatbotPage.h"

#include "chatbot/ChatbotIntake.h"
#include "chatbot/editor/ChatbotEditorPanel.h"
#include "data/Database.h"
#include "data/DeskLease.h"
#include "data/ShellSettings.h"
#include "platform/Dialogs.h"
#include "platform/PlatformServices.h"
#include "widgets/UserActionGuard.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tulipax {

ChatbotPage::ChatbotPage(ShellSettings& settings, UserActionGuard& guard, Database& db,
                         const PlatformServices& platform, QWidget* parent)
    : ChatbotPage{settings, guard, db, platform, DeskIdentity::current(), parent} {}

ChatbotPage::ChatbotPage(ShellSettings& settings, UserActionGuard& guard, Database& db,
                         const PlatformServices& platform, const DeskIdentity& me, QWidget* parent)
    : PageFrame{QStringLiteral("Configuração ChatBot"), parent}
    , m_store{settings}
    , m_guard{guard}
    , m_dialogs{*platform.dialogs}
    , m_lease{new DeskLease{db, *platform.clock, DeskLease::Kind::Chatbot, me, this}}
    , m_shared{db.isShared()} {
    connect(m_lease, &DeskLease::lost, this, &ChatbotPage::leaseLost);
    QTabWidget* tabs = addTabs({QStringLiteral("Chatbot")});
    QWidget* tab = tabs->widget(0);
    m_chatbot = new QCheckBox{QStringLiteral("Habilitar Chatbot?"), tab};
    m_buttons = new QCheckBox{QStringLiteral("Habilitar Botões CHATBOT"), tab};
    m_buttons->setVisible(false);
    tab->layout()->addWidget(m_chatbot);
    m_editor = new ChatbotEditorPanel{db, *platform.dialogs, *platform.clock, guard.runner(), tab};
    tab->layout()->addWidget(m_editor);
    connect(m_chatbot, &QCheckBox::toggled, this, &ChatbotPage::chatbotToggled);
    connect(m_buttons, &QCheckBox::toggled, this, &ChatbotPage::buttonsToggled);
}

ChatbotPage::~ChatbotPage() = default;

bool ChatbotPage::answersHere() const {
    return !m_shared || m_lease->isHeld();
}

void ChatbotPage::reloadData() {
    m_editor->reload();
}

void ChatbotPage::load() {
    showFirstTab();
    reloadData();
    const bool chatbotOn = m_store.chatbotOn();
    const bool buttonsOn = m_store.buttonsOn();
    m_chatbot->setChecked(chatbotOn);
    // On a shared database another desk may hold the chatbot: the switch was refused, and
    // this desk does not answer, so it does not say the chatbot is active.
    if (!chatbotOn || !m_chatbot->isChecked())
        return;
    if (buttonsOn)
        m_buttons->setChecked(true);
    emit chatbotStateChanged(buttonsOn ? QStringLiteral("ChatBot Ativo - Função botões ativo")
                                       : QStringLiteral("ChatBot Ativo"));
}

void ChatbotPage::setChatbotOn(bool on) {
    m_chatbot->setChecked(on);
}

void ChatbotPage::addEntry() {
    m_editor->adicionar()->click();
}

void ChatbotPage::setIntake(ChatbotIntake* intake) {
    m_intake = intake;
    if (!m_intake)
        return;
    m_intake->setEditorTicked(m_chatbot->isChecked());
    m_intake->setAnswersHere([this] { return answersHere(); });
}

// The box shows what was written; a failed write has put it back.
void ChatbotPage::chatbotToggled(bool on) {
    if (on && !leaseTaken(m_chatbot))
        return;
    write(m_chatbot, on, &ChatbotPage::switchChatbot);
    if (m_intake)
        m_intake->setEditorTicked(m_chatbot->isChecked());
}

void ChatbotPage::buttonsToggled(bool on) {
    if (on && !leaseTaken(m_buttons))
        return;
    write(m_buttons, on, &ChatbotPage::switchButtons);
}

// A refusal is no failure: the box says which desk answers, and the switch stays off.
bool ChatbotPage::leaseTaken(QCheckBox* box) {
    std::optional<DeskLease::Holder> holder;
    const bool asked = m_guard.run(QStringLiteral("ligar \"%1\"").arg(box->text()),
                                   [this, &holder] { holder = m_lease->take(); });
    if (asked && !holder)
        return true;
    if (holder) {
        const QString refusal = m_lease->refusal(*holder);
        qInfo("%s", qUtf8Printable(refusal));
        m_dialogs.information(refusal);
    }
    const QSignalBlocker quiet{box};
    box->setChecked(false);
    return false;
}

void ChatbotPage::write(QCheckBox* box, bool on, void (ChatbotPage::*apply)(bool)) {
    const QString what = on ? QStringLiteral("ligar \"%1\"") : QStringLiteral("desligar \"%1\"");
    if (m_guard.run(what.arg(box->text()), [this, apply, on] { (this->*apply)(on); }))
        return;
    const QSignalBlocker quiet{box};
    box->setChecked(!on);
}

// The switch goes off as if the user had unticked it, so the buttons go off with it; the
// stored switch stays as the desk that took the lease over has set it.
void ChatbotPage::leaseLost(const QString& message) {
    {
        const QSignalBlocker quiet{m_chatbot};
        m_chatbot->setChecked(false);
    }
    {
        const QSignalBlocker quiet{m_buttons};
        m_buttons->setChecked(false);
    }
    emit chatbotStateChanged(QString{});
    m_dialogs.warning(message);
}

void ChatbotPage::switchChatbot(bool on) {
    m_store.setChatbotOn(on);
    if (!on)
        m_lease->release();
    emit chatbotStateChanged(on ? QStringLiteral("ChatBot Ativo") : QString{});
    if (on)
        return;
    // Without the chatbot its menus cannot carry buttons either.
    if (m_buttons->isChecked())
        m_buttons->setChecked(false);
    else
        switchButtons(false);
}

void ChatbotPage::switchButtons(bool on) {
    if (!on) {
        m_store.setButtonsOn(false);
        return;
    }
    m_store.setChatbotOn(true);
    m_store.setButtonsOn(true);
    emit chatbotStateChanged(QStringLiteral("ChatBot Ativo - Função botões ativo"));
}

} // namespace tulipax
