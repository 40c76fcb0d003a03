/*
 * Builds the reply-entry form shared by adding and editing, and the two dialogs that finish it
 * differently. The base constructor lays out the fields and sends the action button through the
 * ActionRunner to the virtual act(), so a store failure becomes one message and leaves the dialog
 * open. Choosing a file decides the audio controls: an MP3 path shows them, and any other path
 * goes to otherFileChosen. AddEntryDialog validates, stores and clears the fields; EditEntryDialog
 * loads a stored entry, remembers its old identifier and text, and updates every match.
 */
#include "chatbot/editor/EntryDialog.h"

#include "chatbot/editor/AudioPreview.h"
#include "chatbot/editor/ChatbotEditorStore.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tulipax {

namespace {

const QString kAudioChosen = QStringLiteral(
    "Você selecionou um arquivo de aúdio. Caso prefira, você pode enviar o aúdio como estivesse "
    "enviando no momento");

// Compares the last three characters without regard to case: "som.Mp3" gives "MP3" and passes,
// while "som.wav" gives "WAV" and fails.
bool isMp3(const QString& path) {
    return path.right(3).toUpper() == QStringLiteral("MP3");
}

} // namespace

EntryDialog::EntryDialog(Services services, const QString& caption, const QString& action,
                         QWidget* parent)
    : QDialog{parent}
    , m_services{services}
    , m_identificacao{new QLineEdit{this}}
    , m_mensagem{new QPlainTextEdit{this}}
    , m_arquivo{new QCheckBox{QStringLiteral("Enviar Arquivo"), this}}
    , m_caminho{new QLineEdit{this}}
    , m_seleciona{new QPushButton{QStringLiteral("Seleciona"), this}}
    , m_atendimento{new QCheckBox{QStringLiteral("Solicita Atendimento"), this}}
    , m_audio{new QCheckBox{QStringLiteral("Envia como aúdio gravado?"), this}}
    , m_tempoLabel{new QLabel{QStringLiteral("Tempo gravação?"), this}}
    , m_tempo{new QLineEdit{this}}
    , m_player{new AudioPreview{services.clock, this}}
    , m_action{new QPushButton{action, this}}
    , m_fechar{new QPushButton{QStringLiteral("Fechar"), this}} {
    setWindowTitle(caption);
    setModal(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Identificação"), m_identificacao);
    form->addRow(QStringLiteral("Mensagem"), m_mensagem);
    form->addRow(m_arquivo);
    auto* file = new QHBoxLayout;
    file->addWidget(m_caminho, 1);
    file->addWidget(m_seleciona);
    form->addRow(QStringLiteral("Caminho arquivo"), file);
    form->addRow(m_atendimento);
    form->addRow(m_audio);
    form->addRow(m_tempoLabel, m_tempo);
    form->addRow(m_player);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_action);
    buttons->addWidget(m_fechar);
    auto* layout = new QVBoxLayout{this};
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The audio controls start hidden; only choose() or EditEntryDialog::load shows them.
    showAudioControls(false);
    connect(m_seleciona, &QPushButton::clicked, this, &EntryDialog::choose);
    connect(m_audio, &QCheckBox::toggled, this, &EntryDialog::audioToggled);
    connect(m_action, &QPushButton::clicked, this,
            [this] { m_services.run(QStringLiteral("gravar a mensagem"), [this] { act(); }); });
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, m_player, &AudioPreview::stop);
    connect(m_player, &AudioPreview::lengthKnown, this, [this](qint64 msecs) {
        // Fills the time only for a file chosen in this dialog and only while the audio box is
        // ticked.
        if (m_lengthFillsTempo && m_audio->isChecked())
            m_tempo->setText(QString::number(msecs));
    });
    m_identificacao->setObjectName(QStringLiteral("identifierEdit"));
    m_mensagem->setObjectName(QStringLiteral("messageMemo"));
    m_caminho->setObjectName(QStringLiteral("filePathEdit"));
    m_tempo->setObjectName(QStringLiteral("recordingTimeEdit"));
    resize(560, sizeHint().height());
}

void EntryDialog::fill(const ReplyEntry& entry) {
    m_identificacao->setText(entry.Identificacao);
    m_mensagem->setPlainText(entry.Mensagem);
    m_arquivo->setChecked(entry.EnviaArquivo);
    m_caminho->setText(entry.CaminhoArquivo);
    m_atendimento->setChecked(entry.SolicitaAtendimento);
    m_audio->setChecked(entry.AudioGravado);
    m_tempo->setText(entry.TempoAudio);
}

ReplyEntry EntryDialog::entry() const {
    // The time is trimmed and kept only with a ticked audio box; otherwise, or when it is blank,
    // "0" is stored. For example, ticked with " 1500 " gives "1500", and unticked with "1500"
    // gives "0".
    const QString tempo = m_tempo->text().trimmed();
    return {m_identificacao->text(),
            m_mensagem->toPlainText(),
            m_arquivo->isChecked(),
            m_caminho->text(),
            m_atendimento->isChecked(),
            m_audio->isChecked(),
            m_audio->isChecked() && !tempo.isEmpty() ? tempo : QStringLiteral("0")};
}

void EntryDialog::clearFields() {
    m_identificacao->clear();
    m_caminho->clear();
    m_mensagem->clear();
    m_arquivo->setChecked(false);
    m_atendimento->setChecked(false);
    // The audio box, the time and the player keep their state; the cursor returns to the
    // identifier for the next entry.
    m_identificacao->setFocus();
}

void EntryDialog::showAudioControls(bool shown) {
    m_audio->setVisible(shown);
    m_player->setVisible(shown);
    const bool duration = shown && m_audio->isChecked();
    m_tempoLabel->setVisible(duration);
    m_tempo->setVisible(duration);
}

void EntryDialog::choose() {
    // A cancelled dialog returns an empty name and keeps the path already typed, and the MP3 test
    // below then runs on that kept path.
    const QString chosen = m_services.dialogs.openFileName(QStringLiteral("Seleciona"), {});
    if (!chosen.isEmpty())
        m_caminho->setText(chosen);
    if (!isMp3(m_caminho->text())) {
        otherFileChosen();
        return;
    }
    m_services.dialogs.information(kAudioChosen);
    showAudioControls(true);
    // Set before open() so that the length the preview reports for this file reaches the time
    // field.
    m_lengthFillsTempo = true;
    m_player->open(m_caminho->text());
}

void EntryDialog::audioToggled(bool on) {
    m_tempoLabel->setVisible(on);
    m_tempo->setVisible(on);
    if (!on) {
        m_tempo->clear();
        return;
    }
    // Only a positive length is copied; otherwise the field keeps what it has.
    if (m_player->length() > 0)
        m_tempo->setText(QString::number(m_player->length()));
    m_tempo->setFocus();
}

AddEntryDialog::AddEntryDialog(Services services, QWidget* parent)
    : EntryDialog{services, QStringLiteral("Adicionar Mensagens Chatbot"),
                  QStringLiteral("Adicionar"), parent} {}

bool AddEntryDialog::validate() {
    const struct {
        bool missing;
        QWidget* field;
        QString message;
    } checks[]{
        {identifierEdit()->text().trimmed().isEmpty(), identifierEdit(),
         QStringLiteral("Você precisa inserir uma identificação para a mensagem.")},
        {messageMemo()->toPlainText().trimmed().isEmpty(), messageMemo(),
         QStringLiteral("Você precisa inserir uma identificação para a mensagem.")},
        {enviarArquivo()->isChecked() && filePathEdit()->text().trimmed().isEmpty(), filePathEdit(),
         QStringLiteral("Ao marcar a opção de envio de arquivo, você deve colocar o caminho do "
                        "arquivo no campo correspondente.")},
    };
    // Checks run in order and stop at the first empty field, so one message is shown at a time.
    // The file path counts only when the file box is ticked.
    for (const auto& check : checks) {
        if (!check.missing)
            continue;
        m_services.dialogs.information(check.message);
        check.field->setFocus();
        return false;
    }
    return true;
}

void AddEntryDialog::act() {
    if (!validate())
        return;
    m_services.store.addEntry(entry());
    m_services.dialogs.information(QStringLiteral("Mensagem Cadastrada com sucesso!"));
    // Reached only after addEntry returned, so a failed insert keeps what the user typed.
    clearFields();
}

EditEntryDialog::EditEntryDialog(Services services, QWidget* parent)
    : EntryDialog{services, QStringLiteral("Editar Mensagem"), QStringLiteral("Editar"), parent} {}

bool EditEntryDialog::load(const QString& identificacao, const QString& mensagem) {
    const std::optional<ReplyEntry> stored = m_services.store.findEntry(identificacao, mensagem);
    if (!stored)
        return false;
    // The stored values, not the arguments, become the keys of the later update.
    SIdentifica = stored->Identificacao;
    SMensagem = stored->Mensagem;
    fill(*stored);
    // Only an entry stored as recorded audio shows the audio controls and has its file opened in
    // the preview.
    showAudioControls(stored->AudioGravado);
    if (stored->AudioGravado)
        player()->open(stored->CaminhoArquivo);
    return true;
}

void EditEntryDialog::otherFileChosen() {
    // When the box was ticked, unticking it fires audioToggled, which hides and clears the time
    // before showAudioControls hides the rest.
    audioGravado()->setChecked(false);
    showAudioControls(false);
}

void EditEntryDialog::act() {
    // No field checks run here. Every entry matching the old pair takes the dialog's values, and
    // then accept() closes the dialog.
    m_services.store.editEntry(SIdentifica, SMensagem, entry());
    m_services.dialogs.information(QStringLiteral("Mensagem editada com sucesso!"));
    accept();
}

} // namespace tulipax
