/*
 * A dialog that stores a named message template. prepare empties the name and fills the message
 * with the caller's text. save checks the fields through refused and then writes to the template
 * store with the clock's current date, all inside the action runner. After a successful save the
 * fields are emptied and the dialog stays open, because nothing here calls accept.
 */
#include "campaigns/widgets/TemplateSaveDialog.h"

#include "campaigns/TemplateStore.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tulipax {

TemplateSaveDialog::TemplateSaveDialog(TemplateDialogServices services, QWidget* parent)
    : QDialog{parent}
    , m_services{std::move(services)} {
    setWindowTitle(QStringLiteral("Salvar modelo de mensagem"));
    auto* layout = new QVBoxLayout{this};
    auto* fields = new QFormLayout;
    m_nome = new QLineEdit{this};
    m_mensagem = new QPlainTextEdit{this};
    fields->addRow(QStringLiteral("Nome:"), m_nome);
    fields->addRow(QStringLiteral("Mensagem:"), m_mensagem);
    layout->addLayout(fields, 1);
    auto* buttons = new QHBoxLayout;
    m_salvar = new QPushButton{QStringLiteral("Salvar"), this};
    m_cancelar = new QPushButton{QStringLiteral("Cancelar"), this};
    buttons->addStretch(1);
    buttons->addWidget(m_salvar);
    buttons->addWidget(m_cancelar);
    layout->addLayout(buttons);
    connect(m_salvar, &QPushButton::clicked, this, &TemplateSaveDialog::save);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 340);
}

void TemplateSaveDialog::prepare(const QString& text) {
    m_nome->clear();
    m_mensagem->setPlainText(text);
}

void TemplateSaveDialog::save() {
    // The whole save, checks included, runs through the services' runner together with a
    // description of the action.
    m_services.run(QStringLiteral("salvar o modelo de mensagem"), [this] {
        if (refused())
            return;
        // The date comes from the injected Clock, not from the system time directly.
        m_services.store.save(m_nome->text(), m_mensagem->toPlainText(),
                              m_services.clock.now().date());
        m_services.dialogs.information(QStringLiteral("Mensagem salva com sucesso!"));
        m_nome->clear();
        m_mensagem->clear();
        m_nome->setFocus();
    });
}

// Checks run in order: blank name, blank message, then a name already in the store. The first
// failure shows its message, moves focus to the field at fault and returns true. Only the
// duplicate name is reported as an error, and it also clears the name field.
bool TemplateSaveDialog::refused() {
    if (m_nome->text().trimmed().isEmpty()) {
        m_services.dialogs.information(
            QStringLiteral("Você precisa nomear a sua mensagem antes de salvar."));
        m_nome->setFocus();
        return true;
    }
    if (m_mensagem->toPlainText().trimmed().isEmpty()) {
        m_services.dialogs.information(
            QStringLiteral("Você precisa digitar uma mensagem antes de salvar."));
        m_mensagem->setFocus();
        return true;
    }
    // The store is only queried once both fields hold text.
    if (!m_services.store.nameExists(m_nome->text()))
        return false;
    m_services.dialogs.error(
        QStringLiteral("Já existe uma mensagem salva com esse nome. Não é possível salvar mais "
                       "de uma mensagem com o mesmo nome."));
    m_nome->clear();
    m_nome->setFocus();
    return true;
}

} // namespace tulipax
