#pragma once

#include "chatbot/ChatbotStore.h"
#include "platform/ActionRunner.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tulipax {

class AudioPreview;
class ChatbotEditorStore;
class Clock;
class Dialogs;

// The fields of a reply entry shared by the add and the edit dialog: identifier, text,
// file, attendance request, and the recorded-audio controls shown for MP3 files only.
class EntryDialog : public QDialog {
    Q_OBJECT
public:
    struct Services {
        ChatbotEditorStore& store;
        Dialogs& dialogs;
        Clock& clock;
        ActionRunner run;
    };

    QLineEdit* identifierEdit() const { return m_identificacao; }
    QPlainTextEdit* messageMemo() const { return m_mensagem; }
    QCheckBox* enviarArquivo() const { return m_arquivo; }
    QLineEdit* filePathEdit() const { return m_caminho; }
    QPushButton* seleciona() const { return m_seleciona; }
    QCheckBox* solicitaAtendimento() const { return m_atendimento; }
    QCheckBox* audioGravado() const { return m_audio; }
    QLineEdit* recordingTimeEdit() const { return m_tempo; }
    AudioPreview* player() const { return m_player; }
    QPushButton* actionButton() const { return m_action; }
    QPushButton* fechar() const { return m_fechar; }

protected:
    EntryDialog(Services services, const QString& caption, const QString& action, QWidget* parent);

    Services m_services;
    void fill(const ReplyEntry& entry);
    ReplyEntry entry() const;
    void clearFields();
    // Shows or hides the audio box, player and bar together.
    void showAudioControls(bool shown);
    // What a chosen file that is not an MP3 does to the audio controls.
    virtual void otherFileChosen() {}
    virtual void act() = 0;

private:
    void choose();
    void audioToggled(bool on);

    QLineEdit* m_identificacao{};
    QPlainTextEdit* m_mensagem{};
    QCheckBox* m_arquivo{};
    QLineEdit* m_caminho{};
    QPushButton* m_seleciona{};
    QCheckBox* m_atendimento{};
    QCheckBox* m_audio{};
    QLabel* m_tempoLabel{};
    QLineEdit* m_tempo{};
    AudioPreview* m_player{};
    QPushButton* m_action{};
    QPushButton* m_fechar{};
    // Only a file the user chose gives "Tempo gravação?" its length; the recording of an
    // entry opened for editing keeps the time stored with it, and its length only sets the
    // bar.
    bool m_lengthFillsTempo{};
};

// Adds reply entries one after another; the dialog stays open after each.
class AddEntryDialog final : public EntryDialog {
    Q_OBJECT
public:
    AddEntryDialog(Services services, QWidget* parent = nullptr);

private:
    void act() override;
    // The first required field left empty gets the focus and its message; false then.
    bool validate();
};

// Edits every entry with the identifier and text of the row it was opened for.
class EditEntryDialog final : public EntryDialog {
    Q_OBJECT
public:
    // Reads the entry; false (nothing to edit) when it is no longer stored.
    EditEntryDialog(Services services, QWidget* parent = nullptr);
    bool load(const QString& identificacao, const QString& mensagem);

private:
    void act() override;
    void otherFileChosen() override;

    // The entry as it was before editing, which finds the rows to update.
    QString SIdentifica;
    QString SMensagem;
};

} // namespace tulipax
