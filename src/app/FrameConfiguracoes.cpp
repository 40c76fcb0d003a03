/*
 * Builds the system settings page with five tabs: three hold only the pending notice, and the
 * other two hold the chatbot and stability-notice forms whose controls the main window fills.
 * load() returns to the first tab, runs the repair steps and then reads the exit-list switches. It
 * emits exitListEnabled when switch 1 is on.
 */
#include "app/FrameConfiguracoes.h"

#include "app/PendingFeature.h"
#include "data/SelfRepair.h"
#include "data/ShellSettings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tulipax {
namespace {

// Time fields are plain line edits that start at 00:00:00 in the hh:mm:ss form.
QLineEdit* timeEditor(QWidget* parent) {
    auto* editor = new QLineEdit{QStringLiteral("00:00:00"), parent};
    editor->setMaximumWidth(120);
    editor->setPlaceholderText(QStringLiteral("hh:mm:ss"));
    return editor;
}

// Assumes the tab's layout is a QVBoxLayout, as the cast requires; the new form is appended to
// that layout, which takes ownership of it.
QFormLayout* formIn(QWidget* tab) {
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);
    static_cast<QVBoxLayout*>(tab->layout())->addLayout(form);
    return form;
}

} // namespace

FrameConfiguracoes::FrameConfiguracoes(ShellSettings& settings, SelfRepair& repair, QWidget* parent)
    : PageFrame{QStringLiteral("Configurações do Sistema"), parent}
    , m_store{settings}
    , m_repair{repair} {
    const QTabWidget* tabs =
        addTabs({QStringLiteral("Lista de Saída"), QStringLiteral("Rejeitar ligação"),
                 QStringLiteral("Rejeitar áudio"), QStringLiteral("Chatbot"),
                 QStringLiteral("Aviso estabilidade")});
    // Tabs 0 to 2 (exit list, call rejection and audio rejection) only show the pending notice.
    for (int index = 0; index < 3; ++index)
        addNote(kPending, tabs->widget(index));
    buildChatbotTab(tabs->widget(3));
    buildNoticeTab(tabs->widget(4));
}

void FrameConfiguracoes::buildChatbotTab(QWidget* tab) {
    m_inactivityTime = timeEditor(tab);
    m_timedChatbot = new QCheckBox{QStringLiteral("Chatbot por tempo de atividadde"), tab};
    QFormLayout* form = formIn(tab);
    form->addRow(QStringLiteral("Tempo inativar atendimento chatbot"), m_inactivityTime);
    form->addRow(m_timedChatbot);
    // The stretch keeps the form at the top of the tab.
    static_cast<QVBoxLayout*>(tab->layout())->addStretch(1);
}

void FrameConfiguracoes::buildNoticeTab(QWidget* tab) {
    m_noticeInterval = timeEditor(tab);
    m_noticeText = new QPlainTextEdit{tab};
    m_noticeText->setMaximumHeight(120);
    m_noticeNumber = new QLineEdit{tab};
    m_noticeNumber->setMaximumWidth(240);
    m_noticeActive = new QCheckBox{QStringLiteral("Ativo?"), tab};
    QFormLayout* form = formIn(tab);
    form->addRow(QStringLiteral("Tempo para enviar mensagem"), m_noticeInterval);
    form->addRow(QStringLiteral("Mensagem para enviar"), m_noticeText);
    form->addRow(QStringLiteral("Número para receber aviso"), m_noticeNumber);
    form->addRow(m_noticeActive);
    static_cast<QVBoxLayout*>(tab->layout())->addStretch(1);
}

bool FrameConfiguracoes::load() {
    showFirstTab();
    m_repair.habilitarecursos();
    return loadExitListSwitches();
}

bool FrameConfiguracoes::loadExitListSwitches() {
    // A Created outcome means the table had just been made, so nothing is read and load() reports
    // false.
    if (m_repair.habilitasaida() == SelfRepair::Outcome::Created)
        return false;
    // A missing switch is added switched off.
    const bool exitList = m_store.exitSwitchSeeded(1);
    // Switch 2 is only seeded; its value is not used here.
    m_store.exitSwitchSeeded(2);
    if (exitList)
        emit exitListEnabled();
    return true;
}

} // namespace tulipax
