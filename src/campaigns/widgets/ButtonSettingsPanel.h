#pragma once

#include "campaigns/CampaignTab.h"

#include <QGroupBox>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tulipax {

class Dialogs;

// The contacts tab's button options: "Tipo botão", the button's "Rótulo", the "Link" (a
// phone number for a call button) and "Preview?" (the link sent again with its preview).
class ButtonSettingsPanel final : public QGroupBox {
    Q_OBJECT
public:
    explicit ButtonSettingsPanel(Dialogs& dialogs, QWidget* parent = nullptr);

    ButtonSettings settings() const;
    // Back to "Sem botão" with empty fields, as after an aborted campaign.
    void reset();

    QRadioButton* typeButton(ButtonType type) const;
    QLabel* rotuloCaption() const { return m_rotuloCaption; }
    QLineEdit* rotulo() const { return m_rotulo; }
    QLabel* linkCaption() const { return m_linkCaption; }
    QLineEdit* link() const { return m_link; }
    QCheckBox* preview() const { return m_preview; }

signals:
    // The user wants to create the chatbot reply that a reply button leads to now.
    void replyButtonRequested();

private:
    struct TypeRow;
    static const TypeRow kTypes[];

    void choose(int index);
    void apply(const TypeRow& row);
    void askForReply();

    Dialogs& m_dialogs;
    QButtonGroup* m_types{};
    QLabel* m_rotuloCaption{};
    QLineEdit* m_rotulo{};
    QLabel* m_linkCaption{};
    QLineEdit* m_link{};
    QCheckBox* m_preview{};
};

} // namespace tulipax
