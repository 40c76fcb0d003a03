// The first hour of a shop owner on a fresh installation, set up by nothing but the
// installation step and the chatbot's switch: a customer's greeting gets a menu that leads
// somewhere, an attendant finishes a request and the customer's grade is kept and thanked, a
// small campaign with the exit list on runs to its end without anyone answering a box, an
// export says where its workbook went, and "Parar" shows at once that it was heard.
#include "CampaignSteps.h"
#include "ProgramFixture.h"

#include "data/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

namespace tulipax::e2e {
namespace {

// The simulator's outbox addresses chats as the number plus "@c.us", so every check on this
// customer filters by kAnaChat.
const QString kAnaNumber = QStringLiteral("5511988880001");
const QString kAna = QStringLiteral("Ana");
const QString kAnaChat = kAnaNumber + QStringLiteral("@c.us");
// Handed to the program as TULIPAX_TEST_CAMPAIGN_SPEED before start, since setEnvironment only
// takes effect at the next start.
const QString kSpeed = QStringLiteral("40");
// A single reply gets a minute; a whole campaign gets 150 s.
constexpr int kReplyCapMs = 60000;
constexpr int kCampaignCapMs = 150000;

// The installation's own text for a reserved reply.
QString reply(const QString& databaseFile, const QString& identificacao) {
    // Each call reopens the database and reads the stored text, so the checks follow whatever the
    // installation wrote rather than a literal copy of it.
    return Database::open(databaseFile)
        ->select(QStringLiteral("select Mensagem from tab_chatbot where Identificacao = :SId"),
                 {{QStringLiteral("SId"), identificacao}})
        .text(0, QStringLiteral("Mensagem"));
}

QStringList grades(const QString& databaseFile) {
    const ResultSet rows =
        Database::open(databaseFile)
            ->select(QStringLiteral("select NumFone, Nota from tab_avaliacaoChatbot"));
    QStringList found;
    for (int row = 0; row < rows.count(); ++row)
        found << rows.text(row, QStringLiteral("NumFone")) + QLatin1Char(' ') +
                     rows.text(row, QStringLiteral("Nota"));
    return found;
}

int dialogsShown(ProgramDriver& program) {
    // The "shown" reply is "ok N"; mid(3) drops "ok ", so "ok 4" gives 4.
    return program.command(QStringLiteral("shown")).mid(3).toInt();
}

QString recipient(int row) {
    // Pads the row to two digits: row 3 gives "5511982000003" and row 12 gives "5511982000012".
    return QStringLiteral("55119820000%1").arg(row, 2, 10, QLatin1Char('0'));
}

QList<QStringList> sheetOf(int recipients) {
    // A header row comes first, so sheetOf(3) has four rows: the header and recipients 1 to 3.
    QList<QStringList> sheet{{QStringLiteral("Telefone"), QStringLiteral("Nome")}};
    for (int row = 1; row <= recipients; ++row)
        sheet.append({recipient(row), QStringLiteral("Cliente %1").arg(row)});
    return sheet;
}

// The steps share one running program and must run in the order the test calls them. The grade
// kept by the attendance step is what the export finds. The composer opened by the first campaign
// is reused by the second, which does not open it again.
class FirstHour : public ProgramEndToEnd {
protected:
    // A documents folder of the test's own, and no default application to open a workbook.
    void useTestDocuments() {
        // Writes an XDG user-dirs file that names Documentos under the temporary home, and points
        // XDG_CONFIG_HOME at it. It must run before start. The Documentos folder itself is not
        // created here.
        QDir root{home.path()};
        root.mkpath(QStringLiteral("config"));
        QFile dirs{root.filePath(QStringLiteral("config/user-dirs.dirs"))};
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"" + documents().toUtf8() + "\"\n");
        dirs.close();
        program->setEnvironment(QStringLiteral("XDG_CONFIG_HOME"),
                                root.filePath(QStringLiteral("config")));
    }
    QString documents() const { return QDir{home.path()}.filePath(QStringLiteral("Documentos")); }

    void greetingGetsAWorkingMenu() {
        // A greeting must bring the welcome text; choosing "horário" must then bring the stored
        // "Horário" reply, which shows that the menu entry leads to a real answer.
        sim.contactWrites(kAnaNumber, kAna, QStringLiteral("oi"));
        ASSERT_TRUE(waitFor([&] { return received(sim, kAnaChat, QStringLiteral("bem-vindo")); },
                            kReplyCapMs))
            << describe(sim.outbox());
        sim.contactWrites(kAnaNumber, kAna, QStringLiteral("horário"));
        ASSERT_TRUE(waitFor(
            [&] { return received(sim, kAnaChat, reply(databaseFile(), "Horário")); }, kReplyCapMs))
            << describe(sim.outbox());
    }

    void attendantFinishesAndTheGradeIsKept() {
        sim.contactWrites(kAnaNumber, kAna, QStringLiteral("atendente"));
        ASSERT_TRUE(
            waitFor([&] { return received(sim, kAnaChat, reply(databaseFile(), "Atendente")); },
                    kReplyCapMs))
            << describe(sim.outbox());
        // The attendance page is polled until its grid shows exactly one row, the request just
        // made.
        visit({QStringLiteral("Ver solicitações de atendimento")});
        ASSERT_TRUE(waitFor(
            [&] { return program->command(QStringLiteral("rows GridSolicitacoes")) == "ok 1"; },
            kReplyCapMs))
            << program->lastReply().toStdString() << describe(sim.outbox());
        program->grab(QStringLiteral("attendance-request"));
        // The count before finishing lets the wait below ask for at least two new messages, with a
        // list as the latest one.
        const qsizetype before = sentTo(sim.outbox(), kAnaChat).size();
        EXPECT_TRUE(acted(*program, QStringLiteral("click Finalizar")));
        // Finalizar opens a confirmation box, which is answered with Sim.
        ASSERT_TRUE(program->answer(QStringLiteral("Sim")));
        const QString closing = reply(databaseFile(), QStringLiteral("FINALIZAAT"));
        // A blank stored text would let received() match any message, so it must hold words before
        // being looked for.
        ASSERT_FALSE(closing.trimmed().isEmpty());
        ASSERT_TRUE(waitFor(
            [&] {
                const QList<sim::SentMessage> sent = sentTo(sim.outbox(), kAnaChat);
                return sent.size() >= before + 2 && sent.back().type == QStringLiteral("list");
            },
            kReplyCapMs))
            << describe(sim.outbox());
        EXPECT_TRUE(received(sim, kAnaChat, closing)) << describe(sim.outbox());
        // drainDialogs answers any remaining box with OK and returns its text; an empty list means
        // nothing covered the attendance list.
        EXPECT_TRUE(program->drainDialogs().isEmpty()) << "no box over the attendance list";
        EXPECT_TRUE(acted(*program, QStringLiteral("click Fechar")));

        // The customer picks the excellent row from the list just sent. The program must answer
        // with the stored "ÓTIMO" thanks and keep exactly one grade, keyed by the chat id.
        sim.contactChoosesListRow(kAnaNumber, kAna, QStringLiteral("idOtimo"),
                                  QStringLiteral("Ótimo"));
        const QString thanks = reply(databaseFile(), QStringLiteral("ÓTIMO"));
        ASSERT_FALSE(thanks.trimmed().isEmpty());
        ASSERT_TRUE(waitFor([&] { return received(sim, kAnaChat, thanks); }, kReplyCapMs))
            << describe(sim.outbox());
        EXPECT_EQ(grades(databaseFile()), QStringList{kAnaChat + QStringLiteral(" ÓTIMO")});
    }

    void ratingsExportSaysWhereItWent() {
        // The filter "ÓTIMO" selects the grade kept by the previous step.
        visit({QStringLiteral("Relatórios")});
        EXPECT_TRUE(acted(*program, QStringLiteral("click BtnNotasAtendimento")));
        EXPECT_TRUE(acted(*program, QStringLiteral("choose ComboTipoNota ÓTIMO")));
        EXPECT_TRUE(acted(*program, QStringLiteral("click Exportar")));
        const QString box = program->dialog();
        program->grab(QStringLiteral("export-saved"));
        // The box must name the documents folder that useTestDocuments set, say that no
        // application was found to open the file, and not claim that nothing changed; exactly one
        // workbook must then exist there.
        EXPECT_TRUE(box.contains(QStringLiteral("Planilha gravada em ") + documents()) &&
                    box.contains(QStringLiteral("Nenhum aplicativo para abri-la foi encontrado")))
            << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("Nenhuma alteração foi feita")))
            << box.toStdString();
        EXPECT_EQ(QDir{documents()}.entryList({QStringLiteral("*.xlsx")}).size(), 1);
        // The box stands over the report's dialog, which stays open.
        ASSERT_TRUE(acted(*program, QStringLiteral("click OK")));
        // Once OK is clicked, the top dialog must again be the report's own, whose text starts
        // with its title followed by "|".
        ASSERT_TRUE(waitFor(
            [&] {
                return program->dialog().startsWith(
                    QStringLiteral("Relatório de notas de atendimento|"));
            },
            30000))
            << program->dialog().toStdString();
        EXPECT_TRUE(acted(*program, QStringLiteral("click Fechar")));
    }

    void campaignRunsToItsEndWithoutABox() {
        // The workbook lives in the temporary home and lists three recipients.
        const QString workbook = home.filePath(QStringLiteral("tres.xlsx"));
        writeWorkbook(workbook, sheetOf(3));
        const QString message = QStringLiteral("Chegaram as novidades da semana!");
        ASSERT_TRUE(openComposer(*program));
        ASSERT_TRUE(importWorkbook(*program, workbook));
        ASSERT_TRUE(writeMessage(*program, message));
        // Counting boxes before sending lets the check after completion require exactly one new
        // box.
        const int boxesBefore = dialogsShown(*program);
        ASSERT_TRUE(clickSend(*program));
        const QString done = waitForCompletion(*program, kCampaignCapMs);
        program->grab(QStringLiteral("campaign-done"));
        // Every one of the three must be sent, with none failing.
        EXPECT_EQ(done.toStdString(), "Campanha concluída: 3 enviados, 0 com erro");
        EXPECT_EQ(dialogsShown(*program), boxesBefore + 1) << "only the completion was shown";
        // The grid must show "Enviado" for all three recipients.
        EXPECT_EQ(lines(gridColumn(*program, 2, 3)), lines(QStringList(3, "Enviado")));
        ASSERT_TRUE(program->answer(QStringLiteral("OK")));

        // Each customer has the message and the way out of the list, as the statuses say.
        const QString optOut = reply(databaseFile(), QStringLiteral("IDENTIFICAMSG"));
        // The outbox may lag behind the statuses, so this waits up to 10 s for each of the three
        // chats to hold at least two messages.
        ASSERT_TRUE(waitFor(
            [&] {
                for (int row = 1; row <= 3; ++row)
                    if (sentTo(sim.outbox(), recipient(row) + QStringLiteral("@c.us")).size() < 2)
                        return false;
                return true;
            },
            10000))
            << describe(sim.outbox());
        // The order of the message and the exit-list text is not fixed, so both sides are sorted.
        // Any extra message to a chat makes the lists differ.
        for (int row = 1; row <= 3; ++row) {
            const QString chat = recipient(row) + QStringLiteral("@c.us");
            QStringList got;
            for (const sim::SentMessage& m : sentTo(sim.outbox(), chat))
                got << m.text;
            got.sort();
            QStringList expected{message, optOut};
            expected.sort();
            EXPECT_EQ(lines(got), lines(expected)) << chat.toStdString();
        }
    }

    void pararAnswersAtOnceAndKeepsTheWork() {
        // Twelve recipients keep the campaign busy long enough to stop it once the progress reads
        // "Enviando mensagem 2". The composer left open by the previous step is used without
        // reopening it.
        const QString workbook = home.filePath(QStringLiteral("doze.xlsx"));
        writeWorkbook(workbook, sheetOf(12));
        const QString message = QStringLiteral("Promoção só até sábado!");
        ASSERT_TRUE(importWorkbook(*program, workbook));
        ASSERT_TRUE(writeMessage(*program, message));
        ASSERT_TRUE(clickSend(*program));
        ASSERT_TRUE(waitFor(
            [&] {
                return program->text(QStringLiteral("progresso"))
                    .startsWith(QStringLiteral("Enviando mensagem 2"));
            },
            kCampaignCapMs))
            << program->lastReply().toStdString();
        EXPECT_TRUE(acted(*program, QStringLiteral("click Parar")));
        ASSERT_TRUE(program->answer(QStringLiteral("Sim")));
        // Checked at once, without waiting: the label must change as soon as the stop is
        // confirmed.
        EXPECT_EQ(program->text(QStringLiteral("progresso")).toStdString(),
                  "Parando após o envio atual…");
        program->grab(QStringLiteral("stopping"));
        // The journal must then report the interruption. Afterwards the message and the 13
        // recipient rows must still be there, with no box left open.
        ASSERT_TRUE(waitFor(
            [&] {
                return program->text(QStringLiteral("journalText"))
                    .startsWith(QStringLiteral("Campanha interrompida"));
            },
            kCampaignCapMs))
            << program->lastReply().toStdString();
        program->grab(QStringLiteral("stopped"));
        EXPECT_EQ(program->text(QStringLiteral("mensagem")), message);
        EXPECT_EQ(program->rows(QStringLiteral("destinatarios")), 13);
        EXPECT_TRUE(program->drainDialogs().isEmpty());
    }
};

TEST_F(FirstHour, AFreshInstallationWorksFromTheFirstGreeting) {
    // The environment must be set before start. The chatbot switch is clicked before logIn, and
    // the five steps then run in this order against one program.
    useTestDocuments();
    program->setEnvironment(QStringLiteral("TULIPAX_TEST_CAMPAIGN_SPEED"), kSpeed);
    EXPECT_TRUE(start().isEmpty()) << "a fresh installation starts without a box";
    visit({QStringLiteral("ChatBot")});
    EXPECT_TRUE(acted(*program, QStringLiteral("click Habilitar Chatbot?")));
    logIn();

    greetingGetsAWorkingMenu();
    attendantFinishesAndTheGradeIsKept();
    ratingsExportSaysWhereItWent();
    campaignRunsToItsEndWithoutABox();
    pararAnswersAtOnceAndKeepsTheWork();
    // Answers the closing box with Sim and waits for the process to end.
    closeProgram();
}

} // namespace
} // namespace tulipax::e2e
