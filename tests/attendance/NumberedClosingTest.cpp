// The attendant's closing with the setting "Botoes" on numbered text: the closing buttons and
// the rating list reach the customer as plain text, and the customer's number reaches the
// chatbot as the rating chosen.
#include "../chatbot/ChatbotFixture.h"
#include "RecordingAttendanceEngine.h"
#include "attendance/AttendanceDesk.h"
#include "attendance/AttendanceRequests.h"
#include "chatbot/ButtonOptions.h"

namespace tulipax::testing {
namespace {

class NumberedClosingTest : public ChatbotFixture {
protected:
    // Configuration and dictionary rows are written before start(). The desk is built after
    // start() and is given the chatbot's own numberedReplies() object, so a number the customer
    // types later resolves against the same list that the desk's closing message displayed.
    void SetUp() override {
        ChatbotFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setChatbotOn(true);
        setConfig(QStringLiteral("ChatbotTempo"), QStringLiteral("0"));
        // The numbered-text setting makes buttons arrive as lines such as "1 - Novo atendimento"
        // inside a plain text send, rather than as a list message.
        setConfig(QStringLiteral("Botoes"), QStringLiteral("Texto numerado"));
        addEntry({QStringLiteral("FINALIZAAT"), QStringLiteral("Atendimento encerrado.")});
        // Each label becomes one closing button under FINALIZAAT, with the id label + "FIN" (for
        // example "CardápioFIN"). Two buttons take numbers 1 and 2, so the rating rows continue
        // from 3.
        for (const char* label : {"Novo atendimento", "Cardápio"}) {
            const QString l = QString::fromUtf8(label);
            sql(QStringLiteral("insert into tab_auxbotoes (IdentificaBotao, Rotulo) values "
                               "('FINALIZAAT', :SRotulo)"),
                {{QStringLiteral("SRotulo"), ButtonOptions::rotulo(l + QStringLiteral("FIN"), l)}});
        }
        // These replies let the tests observe which entry a number selected. With both buttons
        // present, 3, 4 and 5 select ÓTIMO, REGULAR and RUIM, while 2 selects Cardápio.
        addEntry({QStringLiteral("ÓTIMO"), QStringLiteral("Obrigado!")});
        addEntry({QStringLiteral("REGULAR"), QStringLiteral("Vamos melhorar.")});
        addEntry({QStringLiteral("RUIM"), QStringLiteral("Sentimos muito.")});
        addEntry({QStringLiteral("Cardápio"), QStringLiteral("Segue o cardápio")});
        // A single open request for Ana, so finishAnasAttendance has exactly one request to close.
        sql(QStringLiteral("insert into tab_solicitacaoAtendimentoChat (Nome, Data, "
                           "NumeroTelefone, StatusAtendimento) values ('Ana', '03/04/2026 "
                           "10:00', :SNum, false)"),
            {{QStringLiteral("SNum"), ana}});
        start();
        requests = std::make_unique<AttendanceRequests>(*db);
        desk = std::make_unique<AttendanceDesk>(*requests, &attendant, platform.clock);
        desk->setNumberedReplies(&bot->numberedReplies());
    }

    void finishAnasAttendance() {
        const QList<AttendanceRequest> open = requests->openRequests();
        ASSERT_EQ(open.size(), 1);
        desk->finish(open.first());
    }
    // Each grade row is rendered as "phone grade" (for example ana + " RUIM"), so tests compare
    // both who rated and which entry was recorded.
    QStringList grades() {
        const ResultSet rows =
            select(QStringLiteral("select NumFone, Nota from tab_avaliacaoChatbot"));
        QStringList found;
        for (int row = 0; row < rows.count(); ++row)
            found << rows.text(row, QStringLiteral("NumFone")) + QLatin1Char(' ') +
                         rows.text(row, QStringLiteral("Nota"));
        return found;
    }

    // Built on the platform's virtual clock, so the times in `at` are virtual and the rating pause
    // can be checked exactly.
    RecordingAttendanceEngine attendant{platform.clock};
    std::unique_ptr<AttendanceRequests> requests;
    std::unique_ptr<AttendanceDesk> desk;
};

INSTANTIATE_TEST_SUITE_P(Backends, NumberedClosingTest, bothBackends(), backendName);

TEST_P(NumberedClosingTest, TheRatingRowsFollowTheClosingButtonsAndTheirNumberIsAGrade) {
    finishAnasAttendance();
    // Shape of a plain text send as recorded: number, content, then the createChat option.
    const QString plainText = QStringLiteral("text %1|%2|createChat: true|");
    EXPECT_EQ(
        attendant.calls,
        (QStringList{plainText.arg(ana, QStringLiteral("Atendimento encerrado.\n\n"
                                                       "1 - Novo atendimento\n"
                                                       "2 - Cardápio")),
                     plainText.arg(ana, QStringLiteral("Avalie nosso atendimento\n\n"
                                                       "Opções de avaliação\n"
                                                       "3 - Ótimo\n4 - Regular\n5 - Ruim"))}));
    // The rating list follows the closing text after exactly the desk's rating pause of virtual
    // time.
    EXPECT_EQ(attendant.at.last() - attendant.at.first(), AttendanceDesk::kRatingPauseMsecs);
    EXPECT_TRUE(requests->openRequests().isEmpty());

    // "5" is the third rating row after two buttons, so it selects RUIM: the RUIM reply is sent
    // and one grade is stored.
    EXPECT_EQ(answerTo(QStringLiteral("5")),
              QStringList{text(ana, QStringLiteral("Sentimos muito."))});
    EXPECT_EQ(grades(), QStringList{ana + QStringLiteral(" RUIM")});
    EXPECT_EQ(answerTo(QStringLiteral("2")),
              QStringList{text(ana, QStringLiteral("Segue o cardápio"))})
        << "the closing buttons stay answerable";
    // A number past the last listed row (5) gets no reply and stores no grade.
    EXPECT_EQ(answerTo(QStringLiteral("6")), QStringList{});
    EXPECT_EQ(grades().size(), 1);
}

// Without closing buttons the rating list is the whole menu and numbers from one.
TEST_P(NumberedClosingTest, WithoutClosingButtonsTheRatingListStartsAtOne) {
    // With no closing buttons, the closing message is the bare text, and the ratings take 1 to 3.
    sql(QStringLiteral("delete from tab_auxbotoes"));
    finishAnasAttendance();
    ASSERT_EQ(attendant.calls.size(), 2);
    EXPECT_EQ(attendant.calls.first(),
              QStringLiteral("text %1|Atendimento encerrado.|createChat: true|").arg(ana));
    EXPECT_TRUE(
        attendant.calls.last().contains(QStringLiteral("\n1 - Ótimo\n2 - Regular\n3 - Ruim|")))
        << attendant.calls.last().toStdString();
    EXPECT_EQ(answerTo(QStringLiteral("1")), QStringList{text(ana, QStringLiteral("Obrigado!"))});
    EXPECT_EQ(grades(), QStringList{ana + QStringLiteral(" ÓTIMO")});
}

} // namespace
} // namespace tulipax::testing
