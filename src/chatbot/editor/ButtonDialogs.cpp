/*
 * Implements two button dialogs on a shared base. The base builds a form with the link combo and
 * the action and close buttons, and load() fills the combo with the store's reply identifiers. A
 * click on the action button runs the subclass's act() through the action runner, which names any
 * failure with the dialog's `what` text. Adding checks the input, stores one labelled button and
 * moves the id choice on; removing drops every button of the chosen entry.
 */
#include "chatbot/editor/ButtonDialogs.h"

#include "chatbot/editor/ChatbotEditorStore.h"
#include "messaging/ButtonOptions.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tulipax {

namespace {

// The limit applies to each linked entry and is checked against the store's count before every
// add.
constexpr int kMaxButtons = 3;

} // namespace

ButtonDialog::ButtonDialog(Services services, const QString& caption, const QString& action,
                           const QString& what, QWidget* parent)
    : QDialog{parent}
    , m_services{std::move(services)}
    , m_vinculo{new QComboBox{this}}
    , m_action{new QPushButton{action, this}}
    , m_fechar{new QPushButton{QStringLiteral("Fechar"), this}} {
    setWindowTitle(caption);
    setModal(true);
    auto* layout = new QVBoxLayout{this};
    // The form is item 0 of the outer layout, which is the position addRow() reads it from, so
    // nothing may be inserted before it.
    layout->addLayout(new QFormLayout);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_action);
    buttons->addWidget(m_fechar);
    layout->addLayout(buttons);
    addRow(QStringLiteral("Vínculo botão"), m_vinculo);
    m_vinculo->setObjectName(QStringLiteral("ComboVinculo"));
    connect(m_action, &QPushButton::clicked, this,
            [this, what] { m_services.run(what, [this] { act(); }); });
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(380);
}

void ButtonDialog::addRow(const QString& label, QWidget* field) {
    static_cast<QFormLayout*>(layout()->itemAt(0)->layout())->addRow(label, field);
}

bool ButtonDialog::load() {
    const QStringList identifiers = m_services.store.identifiers();
    if (identifiers.isEmpty()) {
        m_services.dialogs.information(
            QStringLiteral("Você não tem cadastrado mensagens no seu Chatbot. Cadastre primeiro "
                           "as mensagens"));
        return false;
    }
    m_vinculo->clear();
    m_vinculo->addItems(identifiers);
    // Nothing is preselected, so act() sees index -1 until the user picks an identifier.
    m_vinculo->setCurrentIndex(-1);
    return true;
}

TAddBotoes::TAddBotoes(Services services, QWidget* parent)
    : ButtonDialog{std::move(services), QStringLiteral("Adicionar botões | Tulipax"),
                   QStringLiteral("Adicionar"), QStringLiteral("adicionar o botão"), parent}
    , m_id{new QComboBox{this}}
    , m_rotulo{new QLineEdit{this}} {
    // Offers id1 to id9, with none selected at first.
    for (int id = 1; id <= 9; ++id)
        m_id->addItem(QStringLiteral("id%1").arg(id));
    m_id->setCurrentIndex(-1);
    addRow(QStringLiteral("Id botão"), m_id);
    addRow(QStringLiteral("Rótulo botão"), m_rotulo);
    m_id->setObjectName(QStringLiteral("ComboIdBotao"));
    m_rotulo->setObjectName(QStringLiteral("EditRotulo"));
}

QString TAddBotoes::refusal() {
    if (vinculo()->currentIndex() < 0)
        return QStringLiteral("Escolha uma opção de vínculo de botão.");
    if (m_rotulo->text().trimmed().isEmpty()) {
        m_rotulo->setFocus();
        return QStringLiteral("Digite um rótulo para seu botão.");
    }
    // The count comes from the store, so buttons saved earlier also count toward the three.
    if (m_services.store.buttonCount(vinculo()->currentText()) >= kMaxButtons)
        return QStringLiteral("Você só pode inserir até 3 botões por Menu. Remova algum dos "
                              "botões antes de inserir um novo.");
    return {};
}

void TAddBotoes::act() {
    if (const QString refused = refusal(); !refused.isEmpty()) {
        m_services.dialogs.information(refused);
        return;
    }
    const QString identificacao = vinculo()->currentText();
    // The stored id joins the chosen id with the entry's first three characters, trimmed. For
    // example, id2 with entry "MENU" gives "id2MEN", and id2 with "Oi" gives "id2Oi".
    const QString id = m_id->currentText() + identificacao.left(3).trimmed();
    m_services.store.addButton(identificacao, ButtonOptions::rotulo(id, m_rotulo->text()));
    m_services.dialogs.information(QStringLiteral("Seu botão foi inserido corretamente."));
    // Clearing the label and the link after a successful add leaves the form ready for the next
    // button.
    m_rotulo->clear();
    vinculo()->setCurrentIndex(-1);
    // Moves to the next id unless id9 is selected. With no id selected the index is -1, which is
    // below 8, so id1 becomes selected.
    if (m_id->currentIndex() < m_id->count() - 1)
        m_id->setCurrentIndex(m_id->currentIndex() + 1);
}

RemoveButtonsDialog::RemoveButtonsDialog(Services services, QWidget* parent)
    : ButtonDialog{std::move(services), QStringLiteral("Remover botões | Tulipax"),
                   QStringLiteral("Remover"), QStringLiteral("remover os botões"), parent} {}

void RemoveButtonsDialog::act() {
    if (vinculo()->currentIndex() < 0) {
        m_services.dialogs.information(
            QStringLiteral("Você precisa selecionar um vínculo para ser removido."));
        return;
    }
    // Every button of the chosen entry is removed in a single store call.
    m_services.store.removeButtons(vinculo()->currentText());
    m_services.dialogs.information(QStringLiteral("Os botões foram removidos."));
    vinculo()->setCurrentIndex(-1);
}

} // namespace tulipax
