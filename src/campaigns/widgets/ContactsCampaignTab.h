/*
 * Declares the contacts campaign tab. It is a ComposerTab that adds number tools, formatting
 * buttons, a merge-tag list, button settings and the two template dialogs to the shared composer.
 * The widget is built in three parts: recipients, message and options. Each number tool goes
 * through rewriteNumbers, whose rule parameter has the same shape as the NumberCleaning functions.
 * GroupCampaignTab reads this tab's tags and switches its cleaning tools through the
 * setCleaningEnabled, tags and clearTags overrides, so both tabs share one tag list.
 */
#pragma once

#include "campaigns/widgets/ComposerTab.h"
#include "campaigns/widgets/TemplateDialogServices.h"

#include <functional>

// Only pointers and references to these types appear here, so forward declarations are enough and
// their headers stay out of every file that includes this one.
class QDialog;

namespace tulipax {

class ButtonSettingsPanel;
class TemplateSearchDialog;
class TagListPanel;
class TemplateSaveDialog;

// "Envio de mensagens ": a campaign to phone numbers, with the number tools, text
// formatting, message templates, merge tags and button options.
class ContactsCampaignTab final : public ComposerTab {
    Q_OBJECT
public:
    // Runs a template dialog to its end; tests replace it to drive the dialog instead.
    using DialogRunner = std::function<void(QDialog&)>;

    ContactsCampaignTab(ComposerServices services, TemplateDialogServices templates,
                        QWidget* parent = nullptr);

    void setDialogRunner(DialogRunner runner);
    void setCleaningEnabled(bool enabled) override;
    QList<CampaignTag> tags() const override;
    void clearTags() override;

    QPushButton* prefixo55() const { return m_prefix; }
    QPushButton* apenasDigitos() const { return m_digits; }
    QPushButton* validarNumeros() const { return m_validate; }
    QPushButton* negrito() const { return m_bold; }
    QPushButton* italico() const { return m_italic; }
    QPushButton* riscado() const { return m_strike; }
    QPushButton* emoji() const { return m_emoji; }
    QPushButton* salvarModelo() const { return m_saveTemplate; }
    QPushButton* pesquisarModelos() const { return m_searchTemplates; }
    TagListPanel* tagList() const { return m_tags; }
    ButtonSettingsPanel* buttonSettingsPanel() const { return m_buttons; }
    TemplateSaveDialog* saveDialog() const { return m_saveDialog; }
    TemplateSearchDialog* searchDialog() const { return m_searchDialog; }

signals:
    // The user wants to create the chatbot reply for a reply button now.
    void replyButtonRequested();

protected:
    // Fixed per class; GroupCampaignTab reports CampaignKind::Groups from the same override.
    CampaignKind kind() const override { return CampaignKind::Contacts; }
    bool startRefused() override;
    void start(CampaignStarter& starter) override;
    ButtonSettings buttonSettings() const override;

private:
    QWidget* buildRecipients();
    QWidget* buildMessage();
    QWidget* buildOptions();
    QPushButton* toolButton(const QString& caption, const QString& hint, QWidget* parent);
    // Takes a plain function pointer, so only functions without captured state fit here, such as
    // the NumberCleaning ones; a capturing lambda does not convert.
    void rewriteNumbers(QString (*rule)(const QString&));
    void addCountryCode();
    void keepDigits();
    void validateNumbers();
    void openSaveDialog();
    void openSearchDialog();

    QPushButton* m_prefix{};
    QPushButton* m_digits{};
    QPushButton* m_validate{};
    QPushButton* m_bold{};
    QPushButton* m_italic{};
    QPushButton* m_strike{};
    QPushButton* m_emoji{};
    QPushButton* m_saveTemplate{};
    QPushButton* m_searchTemplates{};
    TagListPanel* m_tags{};
    ButtonSettingsPanel* m_buttons{};
    TemplateSaveDialog* m_saveDialog{};
    TemplateSearchDialog* m_searchDialog{};
    DialogRunner m_runDialog;
};

} // namespace tulipax
