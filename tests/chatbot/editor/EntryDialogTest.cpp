/*
 * Tests the add and edit entry dialogs. It covers which field is refused first and gets focus, and
 * that values are stored exactly as typed. It also checks how choosing an mp3 brings up the audio
 * controls and the track length, and that an edit rewrites every row with the old identifier and
 * text. SetUp empties tab_chatbot. stored() reads the entries back from the store in table order.
 */
#include "EditorFixture.h"

#include "chatbot/editor/AudioPreview.h"
#include "chatbot/editor/EntryDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace tulipax::testing {
namespace {

// The same message is expected both for a blank identifier and for a blank text.
const QString kNoId = QStringLiteral("Você precisa inserir uma identificação para a mensagem.");
const QString kNoPath = QStringLiteral("Ao marcar a opção de envio de arquivo, você deve colocar o "
                                       "caminho do arquivo no campo correspondente.");
const QString kAudio = QStringLiteral("Você selecionou um arquivo de aúdio. Caso prefira, você "
                                      "pode enviar o aúdio como estivesse enviando no momento");

class EntryDialogTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        sql(QStringLiteral("delete from tab_chatbot"));
    }
    EntryDialog::Services services() {
        return {*store, platform.dialogs, platform.clock, runner()};
    }
    QList<ReplyEntry> stored() {
        QList<ReplyEntry> entries;
        for (const KeyedReplyEntry& row : store->entries())
            entries.append(row.entry);
        return entries;
    }
};

// Compares the seven fields of an entry one by one, so a failure names the field that differs.
void expectEntry(const ReplyEntry& actual, const ReplyEntry& expected) {
    EXPECT_EQ(actual.Identificacao, expected.Identificacao);
    EXPECT_EQ(actual.Mensagem, expected.Mensagem);
    EXPECT_EQ(actual.EnviaArquivo, expected.EnviaArquivo);
    EXPECT_EQ(actual.CaminhoArquivo, expected.CaminhoArquivo);
    EXPECT_EQ(actual.SolicitaAtendimento, expected.SolicitaAtendimento);
    EXPECT_EQ(actual.AudioGravado, expected.AudioGravado);
    EXPECT_EQ(actual.TempoAudio, expected.TempoAudio);
}

// Each case uses a fresh dialog and a cleared dialog log. It expects one message and focus on the
// offending field, with focused indexing the fields array below. The blank-text case still expects
// the identifier message.
TEST_F(EntryDialogTest, RefusesTheFirstMissingFieldAndFocusesIt) {
    const struct {
        const char* name;
        const char* id;
        const char* text;
        bool file;
        const char* path;
        QString message;
        int focused; // 0 identifier, 1 text, 2 path
    } cases[]{
        {"no identifier", "  ", "texto", false, "", kNoId, 0},
        {"no text", "MENU", " \n ", false, "", kNoId, 1},
        {"file without path", "MENU", "texto", true, "  ", kNoPath, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform.dialogs.clear();
        AddEntryDialog dialog{services()};
        // The dialog must be shown for focusWidget and isVisible to report anything.
        dialog.show();
        dialog.identifierEdit()->setText(QString::fromUtf8(c.id));
        dialog.messageMemo()->setPlainText(QString::fromUtf8(c.text));
        dialog.enviarArquivo()->setChecked(c.file);
        dialog.filePathEdit()->setText(QString::fromUtf8(c.path));
        dialog.actionButton()->click();
        EXPECT_EQ(shown(), QStringList{c.message});
        const QWidget* fields[]{dialog.identifierEdit(), dialog.messageMemo(),
                                dialog.filePathEdit()};
        EXPECT_EQ(dialog.focusWidget(), fields[c.focused]);
        EXPECT_TRUE(stored().isEmpty());
    }
}

// Identifier and text are stored untrimmed. After success the dialog stays open, with every field
// and box cleared for the next entry.
TEST_F(EntryDialogTest, AddsAsTypedAndStaysOpenForTheNextEntry) {
    AddEntryDialog dialog{services()};
    dialog.show();
    dialog.identifierEdit()->setText(QStringLiteral(" 1 "));
    dialog.messageMemo()->setPlainText(QStringLiteral("Vendas\nfale conosco "));
    dialog.enviarArquivo()->setChecked(true);
    dialog.filePathEdit()->setText(QStringLiteral("/dados/catalogo.pdf"));
    dialog.solicitaAtendimento()->setChecked(true);
    dialog.actionButton()->click();
    ASSERT_EQ(stored().size(), 1);
    expectEntry(stored()[0],
                {" 1 ", "Vendas\nfale conosco ", true, "/dados/catalogo.pdf", true, false, "0"});
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Mensagem Cadastrada com sucesso!")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.identifierEdit()->text().isEmpty());
    EXPECT_TRUE(dialog.messageMemo()->toPlainText().isEmpty());
    EXPECT_TRUE(dialog.filePathEdit()->text().isEmpty());
    EXPECT_FALSE(dialog.enviarArquivo()->isChecked());
    EXPECT_FALSE(dialog.solicitaAtendimento()->isChecked());
}

// The audio box is hidden until an mp3 is picked. Picking one shows the notice, the box and the
// player, but not the time field. Left unticked, the entry is stored as an ordinary file with
// TempoAudio "0".
TEST_F(EntryDialogTest, AnMp3OffersTheAudioControlsAndIsAnOrdinaryFileUnlessTicked) {
    AddEntryDialog dialog{services()};
    dialog.show();
    EXPECT_FALSE(dialog.audioGravado()->isVisible());
    platform.dialogs.answerNextFileName(QStringLiteral("/dados/boas-vindas.mp3"));
    dialog.seleciona()->click();
    EXPECT_EQ(shown(), QStringList{kAudio});
    EXPECT_TRUE(dialog.audioGravado()->isVisible());
    EXPECT_TRUE(dialog.player()->isVisible());
    EXPECT_FALSE(dialog.recordingTimeEdit()->isVisible());
    dialog.identifierEdit()->setText(QStringLiteral("2"));
    dialog.messageMemo()->setPlainText(QStringLiteral("ouça"));
    dialog.enviarArquivo()->setChecked(true);
    dialog.actionButton()->click();
    expectEntry(stored().value(0),
                {"2", "ouça", true, "/dados/boas-vindas.mp3", false, false, "0"});
}

// The .MP3 extension is matched in any case, and ticking the box shows the time field. The
// player's reported length of 4321 fills that field and is stored. EnviaArquivo stays false
// because it was never ticked. Unticking clears and hides the field.
TEST_F(EntryDialogTest, TickingTheAudioBoxShowsAndStoresTheTrackLength) {
    AddEntryDialog dialog{services()};
    dialog.show();
    platform.dialogs.answerNextFileName(QStringLiteral("/dados/voz.MP3"));
    dialog.seleciona()->click();
    dialog.audioGravado()->setChecked(true);
    EXPECT_TRUE(dialog.recordingTimeEdit()->isVisible());
    emit dialog.player()->lengthKnown(4321);
    EXPECT_EQ(dialog.recordingTimeEdit()->text(), QStringLiteral("4321"));
    dialog.identifierEdit()->setText(QStringLiteral("3"));
    dialog.messageMemo()->setPlainText(QStringLiteral("voz"));
    dialog.actionButton()->click();
    expectEntry(stored().value(0), {"3", "voz", false, "/dados/voz.MP3", false, true, "4321"});
    dialog.audioGravado()->setChecked(false);
    EXPECT_TRUE(dialog.recordingTimeEdit()->text().isEmpty());
    EXPECT_FALSE(dialog.recordingTimeEdit()->isVisible());
}

// Both MENU rows with "Olá" are rewritten and the "Outro" row is not. Unlike adding, a successful
// edit closes the dialog as accepted.
TEST_F(EntryDialogTest, EditChangesEveryRowWithTheOldIdentifierAndText) {
    addEntry(QStringLiteral("MENU"), QStringLiteral("Olá"));
    addEntry(QStringLiteral("MENU"), QStringLiteral("Olá"));
    addEntry(QStringLiteral("MENU"), QStringLiteral("Outro"));
    EditEntryDialog dialog{services()};
    ASSERT_TRUE(dialog.load(QStringLiteral("MENU"), QStringLiteral("Olá")));
    dialog.show();
    EXPECT_EQ(dialog.identifierEdit()->text(), QStringLiteral("MENU"));
    EXPECT_FALSE(dialog.audioGravado()->isVisible());
    dialog.messageMemo()->setPlainText(QStringLiteral("Bem-vindo"));
    dialog.solicitaAtendimento()->setChecked(true);
    dialog.actionButton()->click();
    const QList<ReplyEntry> rows = stored();
    ASSERT_EQ(rows.size(), 3);
    expectEntry(rows[0], {"MENU", "Bem-vindo", false, "", true, false, "0"});
    expectEntry(rows[1], {"MENU", "Bem-vindo", false, "", true, false, "0"});
    EXPECT_EQ(rows[2].Mensagem, QStringLiteral("Outro"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Mensagem editada com sucesso!")});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// An entry stored as recorded audio opens with its controls and stored time. Picking a pdf unticks
// and hides them, and the entry is stored with TempoAudio "0".
TEST_F(EntryDialogTest, EditingARecordedAudioShowsItsControlsUntilAnotherFileIsChosen) {
    store->addEntry({"VOZ", "ouça", true, "/dados/voz.mp3", false, true, "5000"});
    EditEntryDialog dialog{services()};
    ASSERT_TRUE(dialog.load(QStringLiteral("VOZ"), QStringLiteral("ouça")));
    dialog.show();
    EXPECT_TRUE(dialog.audioGravado()->isChecked());
    EXPECT_TRUE(dialog.player()->isVisible());
    EXPECT_EQ(dialog.recordingTimeEdit()->text(), QStringLiteral("5000"));
    platform.dialogs.answerNextFileName(QStringLiteral("/dados/tabela.pdf"));
    dialog.seleciona()->click();
    EXPECT_FALSE(dialog.audioGravado()->isChecked());
    EXPECT_FALSE(dialog.audioGravado()->isVisible());
    EXPECT_FALSE(dialog.player()->isVisible());
    dialog.actionButton()->click();
    expectEntry(stored().value(0), {"VOZ", "ouça", true, "/dados/tabela.pdf", false, false, "0"});
}

// The player reports the file's length whenever it has read it; only a file the user chose
// puts that length into "Tempo gravação?".
TEST_F(EntryDialogTest, ARecordingKeepsItsStoredTimeUnlessAnotherFileIsChosen) {
    // The inner player's duration of 1018 always sets the progress bar's maximum. It replaces the
    // time field only after a file was picked in the dialog.
    const struct {
        const char* name;
        const char* chosen; // nothing: the recording the entry was opened with
        const char* tempo;
    } cases[]{
        {"the recording opened for editing", nullptr, "5000"},
        {"another recording chosen", "/dados/nova.mp3", "1018"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("delete from tab_chatbot"));
        store->addEntry({"VOZ", "ouça", true, "/dados/voz.mp3", false, true, "5000"});
        EditEntryDialog dialog{services()};
        ASSERT_TRUE(dialog.load(QStringLiteral("VOZ"), QStringLiteral("ouça")));
        dialog.show();
        if (c.chosen) {
            platform.dialogs.answerNextFileName(QString::fromUtf8(c.chosen));
            dialog.seleciona()->click();
        }
        emit dialog.player()->player()->durationChanged(1018);
        EXPECT_EQ(dialog.player()->bar()->maximum(), 1018);
        EXPECT_EQ(dialog.recordingTimeEdit()->text(), QString::fromUtf8(c.tempo));
        dialog.actionButton()->click();
        EXPECT_EQ(stored().value(0).TempoAudio, QString::fromUtf8(c.tempo));
    }
}

// load returns false when no row has that identifier and text.
TEST_F(EntryDialogTest, EditOfAVanishedEntryOpensNothing) {
    EditEntryDialog dialog{services()};
    EXPECT_FALSE(dialog.load(QStringLiteral("MENU"), QStringLiteral("Olá")));
}

} // namespace
} // namespace tulipax::testing
