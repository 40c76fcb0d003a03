/*
 * Button-options group box for the contacts tab: four radio buttons sit in a QButtonGroup whose
 * ids are the indices of kTypes, and each kTypes row decides how the label, link caption and
 * preview box look for that type. A user's click goes through choose() to apply(), and a reply
 * button also asks about creating its chatbot reply; reset() and settings() restore or read the
 * same widgets.
 */
#include "campaigns/widgets/ButtonSettingsPanel.h"

#include "platform/Dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tulipax {

// What each "Tipo botão" item does to the other fields.
struct ButtonSettingsPanel::TypeRow {
    ButtonType type;
    const char* caption;
    bool labelShown;
    const char* linkCaption;
    bool previewEnabled;
    bool previewCleared;
};

// The row order is also the radio buttons' id order, and typeButton() finds a button by casting
// its ButtonType, so each type's value must equal its row's index here.
const ButtonSettingsPanel::TypeRow ButtonSettingsPanel::kTypes[] = {
    {ButtonType::SemBotao, "Sem botão", false, "Link", true, true},
    {ButtonType::Url, "URL", true, "Link", true, false},
    {ButtonType::Ligacao, "Ligação", true, "Número", false, true},
    {ButtonType::Resposta, "Resposta", true, "Link", true, true},
};

ButtonSettingsPanel::ButtonSettingsPanel(Dialogs& dialogs, QWidget* parent)
    : QGroupBox{QStringLiteral("Tipo botão"), parent}
    , m_dialogs{dialogs}
    , m_types{new QButtonGroup{this}} {
    auto* layout = new QGridLayout{this};
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setVerticalSpacing(2);
    int index = 0;
    for (const TypeRow& row : kTypes) {
        auto* radio = new QRadioButton{QString::fromUtf8(row.caption), this};
        m_types->addButton(radio, index);
        // Two per row: ids 0 and 1 go in grid row 0, ids 2 and 3 in row 1, leaving rows 2 to 4 for
        // the fields.
        layout->addWidget(radio, index / 2, index % 2);
        ++index;
    }
    m_rotuloCaption = new QLabel{QStringLiteral("Rótulo"), this};
    m_rotulo = new QLineEdit{this};
    m_rotulo->setObjectName(QStringLiteral("rotulo"));
    m_linkCaption = new QLabel{QStringLiteral("Link"), this};
    m_link = new QLineEdit{this};
    m_link->setObjectName(QStringLiteral("link"));
    m_preview = new QCheckBox{QStringLiteral("Preview?"), this};
    layout->addWidget(m_rotuloCaption, 2, 0);
    layout->addWidget(m_rotulo, 2, 1);
    layout->addWidget(m_linkCaption, 3, 0);
    layout->addWidget(m_link, 3, 1);
    layout->addWidget(m_preview, 4, 0, 1, 2);
    connect(m_types, &QButtonGroup::idClicked, this, &ButtonSettingsPanel::choose);
    reset();
}

ButtonSettings ButtonSettingsPanel::settings() const {
    const int index = m_types->checkedId();
    // No checked button (id -1) is read as the first row, Sem botão.
    return {kTypes[index < 0 ? 0 : index].type, m_rotulo->text(), m_link->text(),
            m_preview->isChecked()};
}

QRadioButton* ButtonSettingsPanel::typeButton(ButtonType type) const {
    return static_cast<QRadioButton*>(m_types->button(static_cast<int>(type)));
}

// The link stays visible with "Sem botão" too: a preview needs it with or without a button.
void ButtonSettingsPanel::reset() {
    m_rotulo->clear();
    m_link->clear();
    m_preview->setChecked(false);
    typeButton(ButtonType::SemBotao)->setChecked(true);
    // Checking the button from code does not emit idClicked, so the row is applied here directly
    // and no reply question is asked.
    apply(kTypes[0]);
}

void ButtonSettingsPanel::choose(int index) {
    apply(kTypes[index]);
    if (kTypes[index].type == ButtonType::Resposta)
        askForReply();
}

void ButtonSettingsPanel::apply(const TypeRow& row) {
    m_rotuloCaption->setVisible(row.labelShown);
    m_rotulo->setVisible(row.labelShown);
    m_linkCaption->setText(QString::fromUtf8(row.linkCaption));
    m_preview->setEnabled(row.previewEnabled);
    // URL is the one type that keeps a ticked preview; a call button both disables and clears it.
    if (row.previewCleared)
        m_preview->setChecked(false);
}

void ButtonSettingsPanel::askForReply() {
    if (m_dialogs.confirm(QStringLiteral(
            "Além do chatbot ativo e que ele esteja configurado no formato padrão, é necessário "
            "também criar a resposta para a sua mensagem. Deseja criar agora?"))) {
        emit replyButtonRequested();
        return;
    }
    m_dialogs.information(QStringLiteral(
        "Lembre-se de fazer esse processo antes do envio. Caso não seja feito, seus botões não "
        "terão respostas para o seu cliente"));
}

} // namespace tulipax
