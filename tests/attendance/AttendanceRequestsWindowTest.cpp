/*
 * Exercises the attendance requests window once per database backend, using a recording engine,
 * scripted dialogs and virtual time. Each test seeds tab_solicitacaoAtendimentoChat and, where
 * needed, a FINALIZAAT closing entry with its buttons. It opens the window through the fixture and
 * drives its buttons, the Delete key or grid signals. It then compares the engine's recorded
 * commands, the dialogs shown and the open rows read straight from the database. Other desks are
 * played by a second connection with its own AttendanceRequests and, on a shared server, by
 * inserts the window hears through AttendanceWatch.
 */
#include "attendance/widgets/AttendanceRequestsWindow.h"
#include "RecordingAttendanceEngine.h"
#include "data/Database.h"
#include "data/DatabaseInstaller.h"
#include "platform/testing/TestPlatform.h"
#include "support/BackendDatabase.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

namespace tulipax::testing {
namespace {

// Customer numbers double as row keys: rowOf and codigoOf find a request by this value, so each
// test gives every request its own number.
const QString ana = QStringLiteral("5511911110001@c.us");
const QString bia = QStringLiteral("5511911110002@c.us");
// Exact confirm texts the tests compare against. Finalizar, Inatividade and the Delete key ask the
// finish question; Encerrar asks the end question.
const QString finishQuestion = QStringLiteral("Tem certeza que deseja finalizar esse atendimento?");
const QString endQuestion = QStringLiteral("Tem certeza que deseja encerrar esse atendimento?");
// This desk is caixa1, passed to every window opened here. Its computer name is what the holder
// column shows and what refusal messages quote.
const DeskIdentity caixa1{QStringLiteral("caixa-1"), 101};
const DeskIdentity caixa2{QStringLiteral("caixa-2"), 202};
// Expected rating command, compared as a whole after the closing message; %1 takes the customer
// number.
const QString ratingList = QStringLiteral(
    R"(list %1|buttonText:"Opcoes"|description:"Avalie nosso atendimento"|buttonText:"Clique )"
    R"(aqui para avaliar",description:"Avalie nosso atendimento",sections:[{ title: "Opções de )"
    R"(avaliação", rows: [{ rowId: "idOtimo", title: "Ótimo", description: ""},{ title: )"
    R"("Regular", description: "" },{ title: "Ruim", description: "" },]}]|123)");

// An installed database (a new data root's file or a new database on the tests' server) with
// no closing entry, the dialog on a recording engine, virtual time and scripted answers. The
// action runner stands in for the window's guard: it records what failed instead of showing
// a box.
class AttendanceRequestsWindowTest : public InstalledOnEitherBackend {
protected:
    // Starts every case without a closing entry or stored buttons, so only tests that call
    // closingEntry have a message for Finalizar to send.
    void SetUp() override {
        InstalledOnEitherBackend::SetUp();
        // When the backend is unavailable, setup stops here and nothing is deleted.
        if (!ready())
            return;
        db->execute(QStringLiteral("delete from tab_chatbot where Identificacao = 'FINALIZAAT'"));
        db->execute(QStringLiteral("delete from tab_auxbotoes"));
    }

    // Replacing form destroys any earlier window before the new one is built. Passing withEngine
    // false hands the window a null engine, the no-session case.
    AttendanceRequestsWindow& open(bool withEngine = true) {
        form = std::make_unique<AttendanceRequestsWindow>(
            *db, withEngine ? &engine : nullptr, platform.clock, platform.dialogs,
            [this](const QString& what, const std::function<void()>& action) {
                // Runs the action in place of the window's guard. It returns true on success; on a
                // std::exception it records "what: message" in failures and returns false, which
                // tests read back to see what was refused.
                try {
                    action();
                    return true;
                } catch (const std::exception& error) {
                    failures << what + QStringLiteral(": ") + QString::fromUtf8(error.what());
                    return false;
                }
            },
            nullptr, caixa1);
        // The grid is loaded before show, so requestCount and the rows are valid as soon as open
        // returns.
        form->reopenOpenRequests();
        form->show();
        return *form;
    }

    // Back to an empty queue without a closing entry, for the next case of a table.
    void reset() {
        // The window goes first so it is not left showing rows the deletes below remove. The
        // engine's command and timestamp lists are cleared together so indexes into at keep
        // matching calls.
        form.reset();
        db->execute(QStringLiteral("delete from tab_solicitacaoAtendimentoChat"));
        db->execute(QStringLiteral("delete from tab_chatbot where Identificacao = 'FINALIZAAT'"));
        db->execute(QStringLiteral("delete from tab_auxbotoes"));
        engine.calls.clear();
        engine.at.clear();
    }

    // Inserts an open request with a fixed date and no Codigo; codigoOf reads back whatever the
    // database stored there.
    void request(const QString& nome, const QString& numero) {
        db->execute(QStringLiteral("insert into tab_solicitacaoAtendimentoChat (Nome, Data, "
                                   "NumeroTelefone, StatusAtendimento) values (:SNome, "
                                   "'03/04/2026 10:00', :SNum, false)"),
                    {{QStringLiteral("SNome"), nome}, {QStringLiteral("SNum"), numero}});
    }
    // The list has no order of its own: the server shows a row changed last at the end.
    int rowOf(const QString& numero) const {
        // Matches on column 2, the number column, and returns -1 when no row holds that number.
        for (int row = 0; row < form->requestCount(); ++row) {
            if (form->requestsGrid()->item(row, 2)->text() == numero)
                return row;
        }
        return -1;
    }
    // Column 4 is the holder; the "(not listed)" text makes a missing row read plainly in a failed
    // comparison.
    QString holderOf(const QString& numero) const {
        const int row = rowOf(numero);
        return row < 0 ? QStringLiteral("(not listed)")
                       : form->requestsGrid()->item(row, 4)->text();
    }
    // Reads the first matching row, so it relies on numbers being unique among the rows present.
    QString codigoOf(const QString& numero) {
        return db
            ->select(QStringLiteral("select Codigo from tab_solicitacaoAtendimentoChat where "
                                    "NumeroTelefone = :SNum"),
                     {{QStringLiteral("SNum"), numero}})
            .text(0, QStringLiteral("Codigo"));
    }
    // Reads the database, not the grid, so a closing counts only once it is stored.
    QStringList openNumbers() {
        const ResultSet rows = db->select(
            QStringLiteral("select NumeroTelefone from tab_solicitacaoAtendimentoChat where "
                           "StatusAtendimento = false"));
        QStringList numbers;
        for (int row = 0; row < rows.count(); ++row)
            numbers << rows.text(row, QStringLiteral("NumeroTelefone"));
        return numbers;
    }
    // A missing caption fails the test and skips the click. ASSERT here returns only from this
    // helper, so the calling test carries on.
    void click(const QString& caption) {
        QPushButton* button = form->button(caption);
        ASSERT_NE(button, nullptr) << caption.toStdString();
        button->click();
    }
    // Sends the key to the grid, which acts on its current row.
    void pressDelete() { QTest::keyClick(form->requestsGrid(), Qt::Key_Delete); }
    // One tab_chatbot row for the message, then one button row per label, in the given order; the
    // expected closing commands list the buttons in that order.
    void closingEntry(const QString& mensagem, const QStringList& rotulos) {
        db->execute(QStringLiteral("insert into tab_chatbot (Identificacao, Mensagem) values "
                                   "('FINALIZAAT', :SMsg)"),
                    {{QStringLiteral("SMsg"), mensagem}});
        for (const QString& rotulo : rotulos)
            db->execute(QStringLiteral("insert into tab_auxBotoes (IdentificaBotao, Rotulo) "
                                       "values ('FINALIZAAT', :SRot)"),
                        {{QStringLiteral("SRot"), rotulo}});
    }

    // Declared before engine because engine is built from platform.clock. Members are destroyed in
    // reverse, so form goes before the engine and platform it holds references to.
    TestPlatform platform;
    RecordingAttendanceEngine engine{platform.clock};
    std::unique_ptr<AttendanceRequestsWindow> form;
    // Filled by the runner in open; cleared nowhere, so it gathers every failure of a whole test.
    QStringList failures;
};

// Runs every test below once per backend, named by backendName.
INSTANTIATE_TEST_SUITE_P(Backends, AttendanceRequestsWindowTest, bothBackends(), backendName);

TEST_P(AttendanceRequestsWindowTest, GridShowsOpenRequestsInTheBindingColumnOrder) {
    request(QStringLiteral("Ana"), ana);
    request(QStringLiteral("Bia"), bia);
    // Bia is closed before the window opens, so only Ana may appear and the single row must be
    // hers.
    db->execute(QStringLiteral("update tab_solicitacaoAtendimentoChat set StatusAtendimento = "
                               "true where NumeroTelefone = :SNum"),
                {{QStringLiteral("SNum"), bia}});
    open();
    QTableWidget* grid = form->requestsGrid();
    ASSERT_EQ(form->requestCount(), 1);
    const QStringList titles{QStringLiteral("Nome"), QStringLiteral("Data"),
                             QStringLiteral("Número")};
    for (int column = 0; column < titles.size(); ++column)
        EXPECT_EQ(grid->horizontalHeaderItem(column)->text(), titles[column]);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Ana"));
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("03/04/2026 10:00"));
    EXPECT_EQ(grid->item(0, 2)->text(), ana);
    // Column 3 is loaded but hidden; only the first three titles are meant for the attendant.
    EXPECT_TRUE(grid->isColumnHidden(3));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Solicitações de atendimento"));
}

// The closing message goes out with the stored buttons in row order (or plain without
// any), the rating list follows no sooner than 3000 ms later, and the request is closed.
TEST_P(AttendanceRequestsWindowTest, FinishSendsClosingMessageThenRatingListAndClosesTheRequest) {
    // Stored as written: the queue joins them without reading them.
    const QString a = QStringLiteral(R"({id: "1", text:  "Plano \"A\""})");
    // Each case lists the stored labels and the exact closing command expected; with buttons, the
    // command carries useTemplateButtons and the joined labels.
    const QString b = QStringLiteral(R"({id: "2", text:  "Outro"})");
    const struct {
        const char* name;
        QStringList rotulos;
        QString closing;
    } cases[] = {
        {"no buttons", {}, QStringLiteral("text %1|Obrigado!|createChat: true|")},
        {"two buttons",
         {a, b},
         QStringLiteral("text %1|Obrigado!|useTemplateButtons: undefined,createChat: "
                        "true,buttons:[") +
             a + QStringLiteral(", ") + b + QStringLiteral("]|123")},
    };
    // reset runs first in every case so the previous case's entry, buttons, request and recorded
    // calls cannot leak in.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        closingEntry(QStringLiteral("Obrigado!"), c.rotulos);
        request(QStringLiteral("Ana"), ana);
        open();
        // Queues a Yes for the one confirm that Finalizar asks.
        platform.dialogs.answerNextConfirm(true);
        click(QStringLiteral("Finalizar"));
        EXPECT_EQ(platform.dialogs.texts(ScriptedDialogs::Kind::Confirm).last(), finishQuestion);
        // Exactly two commands, closing first and rating second; any extra send or a swapped order
        // fails here.
        ASSERT_EQ(engine.calls, (QStringList{c.closing.arg(ana), ratingList.arg(ana)}));
        // at holds the virtual clock time of each call, so the 3000 ms gap is measured without
        // real waiting.
        EXPECT_GE(engine.at[1] - engine.at[0], 3000);
        EXPECT_TRUE(openNumbers().isEmpty());
        EXPECT_EQ(form->requestCount(), 0);
        EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    }
}

// Without a closing message the customer would get a rating list out of nowhere: "Finalizar"
// says where to write one, before its question, and nothing is sent or closed.
TEST_P(AttendanceRequestsWindowTest, FinishIsRefusedWhileTheClosingMessageIsBlank) {
    const QString refusal =
        QStringLiteral("Preencha a mensagem de finalização em Configurações › Chatbot");
    // Covers a missing entry, an empty message and a whitespace-only message. A stored button does
    // not make a blank message count as filled.
    const struct {
        const char* name;
        std::optional<QString> mensagem;
        QStringList rotulos;
    } cases[] = {
        {"no entry", std::nullopt, {}},
        {"empty", QString{""}, {}},
        {"blanks, with a button",
         QStringLiteral(" \n "),
         {QStringLiteral(R"({id: "NovoFIN", text:  "Novo"})")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // Clears earlier dialogs so the Error list holds only this case's refusal.
        platform.dialogs.clear();
        // The "no entry" case inserts nothing, so tab_chatbot has no FINALIZAAT row at all.
        if (c.mensagem)
            closingEntry(*c.mensagem, c.rotulos);
        request(QStringLiteral("Ana"), ana);
        open();
        // No confirm answer is queued; the empty Confirm list below shows the refusal comes before
        // the question.
        click(QStringLiteral("Finalizar"));
        EXPECT_EQ(platform.dialogs.texts(ScriptedDialogs::Kind::Error), QStringList{refusal});
        EXPECT_TRUE(platform.dialogs.texts(ScriptedDialogs::Kind::Confirm).isEmpty());
        EXPECT_TRUE(engine.calls.isEmpty());
        EXPECT_EQ(openNumbers(), QStringList{ana});
        EXPECT_EQ(form->requestCount(), 1);
        EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    }
}

// The pause keeps the window responsive: the attendant may pick another row or press
// "Finalizar" again meanwhile, and still only the request being finished is closed, once.
TEST_P(AttendanceRequestsWindowTest,
       FinishClosesTheRequestItStartedWithDespiteActivityDuringThePause) {
    closingEntry(QStringLiteral("Obrigado!"), {});
    request(QStringLiteral("Ana"), ana);
    request(QStringLiteral("Bia"), bia);
    open();
    // Fires 1000 ms into virtual time, during the wait between the closing and the rating. It
    // moves the selection to row 1, presses Finalizar again and then Delete.
    platform.clock.callLater(1000, form.get(), [this] {
        form->requestsGrid()->setCurrentCell(1, 0);
        form->button(QStringLiteral("Finalizar"))->click();
        pressDelete();
    });
    platform.dialogs.answerNextConfirm(true);
    click(QStringLiteral("Finalizar"));
    // One confirm in total: neither the second Finalizar nor the Delete during the pause asked
    // anything.
    EXPECT_EQ(platform.dialogs.texts(ScriptedDialogs::Kind::Confirm).size(), 1);
    // Ana's request, the one being finished, is closed; Bia's stays open even though she was
    // selected when Delete was pressed.
    EXPECT_EQ(openNumbers(), QStringList{bia});
    ASSERT_EQ(engine.calls.size(), 2);
    EXPECT_TRUE(engine.calls[1].startsWith(QStringLiteral("list ") + ana));
    // Once the finish completes, the button is usable again.
    EXPECT_TRUE(form->button(QStringLiteral("Finalizar"))->isEnabled());
}

TEST_P(AttendanceRequestsWindowTest,
       InactivityMessageIsTheNameFollowedByTheTextAndClosesTheRequest) {
    const QString rest = QStringLiteral(", seu atendimento foi finalizado por inatividade. "
                                        "Caso necessite, solicite um novo atendimento. Obrigado");
    // With an empty name the message starts directly with the comma of rest, since the name is
    // simply put before the text.
    for (const QString& nome : {QStringLiteral("Ana Souza"), QString{}}) {
        SCOPED_TRACE(nome.toStdString());
        reset();
        request(nome, ana);
        open();
        platform.dialogs.answerNextConfirm(true);
        click(QStringLiteral("Inatividade"));
        EXPECT_EQ(platform.dialogs.texts(ScriptedDialogs::Kind::Confirm).last(), finishQuestion);
        // A single plain text command, with no rating list after it.
        EXPECT_EQ(
            engine.calls,
            QStringList{QStringLiteral("text %1|%2|createChat: true|").arg(ana, nome + rest)});
        EXPECT_TRUE(openNumbers().isEmpty());
    }
}

// "Encerrar" and the Delete key close without a word, each after its own question; any
// answer but Yes to any closing leaves everything as it was and sends nothing.
TEST_P(AttendanceRequestsWindowTest, ClosingsAskFirstAndOnlyFinishAndInactivitySend) {
    // Each closing with the question it must ask. The second loop below takes entries 2 and 3,
    // Encerrar and the Delete key, so their places in this array matter.
    const struct {
        const char* name;
        std::function<void()> act;
        QString question;
    } closings[] = {
        {"Finalizar", [this] { click(QStringLiteral("Finalizar")); }, finishQuestion},
        {"Inatividade", [this] { click(QStringLiteral("Inatividade")); }, finishQuestion},
        {"Encerrar", [this] { click(QStringLiteral("Encerrar")); }, endQuestion},
        {"Delete key", [this] { pressDelete(); }, finishQuestion},
    };
    // A closing message is stored, so Finalizar cannot be refused for a blank message and does
    // reach its question.
    closingEntry(QStringLiteral("Obrigado!"), {});
    request(QStringLiteral("Ana"), ana);
    open();
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.name);
        // Each answer is No; the same request must survive all four closings in turn.
        platform.dialogs.answerNextConfirm(false);
        closing.act();
        EXPECT_EQ(platform.dialogs.texts(ScriptedDialogs::Kind::Confirm).last(), closing.question);
        EXPECT_EQ(openNumbers(), QStringList{ana});
        EXPECT_EQ(form->requestCount(), 1);
    }
    EXPECT_TRUE(engine.calls.isEmpty());
    // The silent closings, now answered Yes. reset has removed the closing entry, which shows they
    // do not need it.
    for (const auto& closing : {closings[2], closings[3]}) {
        SCOPED_TRACE(closing.name);
        reset();
        request(QStringLiteral("Bia"), bia);
        open();
        platform.dialogs.answerNextConfirm(true);
        closing.act();
        EXPECT_TRUE(openNumbers().isEmpty());
        EXPECT_EQ(form->requestCount(), 0);
        EXPECT_TRUE(engine.calls.isEmpty());
    }
}

// The greeting goes to the engine in any case; the WhatsApp Web window comes forward only
// with a session, and the request stays open.
TEST_P(AttendanceRequestsWindowTest, GreetingFromButtonOrDoubleClickLeavesTheRequestOpen) {
    // The greeting uses the request's name, so the request inserted here must be named Ana.
    const QString greeting =
        QStringLiteral("text %1|Olá Ana, tudo bem?|createChat: true|").arg(ana);
    // connected is set on the engine before each act; "showWindow 1" is expected only when it is
    // true.
    const struct {
        bool connected;
        std::function<void()> act;
        QStringList expected;
    } cases[] = {
        {false, [this] { click(QStringLiteral("Abrir")); }, {greeting}},
        {true,
         [this] { click(QStringLiteral("Abrir")); },
         {greeting, QStringLiteral("showWindow 1")}},
        {true,
         [this] {
             // Emits the grid's signal directly instead of simulating mouse input.
             QTableWidget* grid = form->requestsGrid();
             emit grid->cellDoubleClicked(0, 2);
         },
         {greeting, QStringLiteral("showWindow 1")}},
    };
    request(QStringLiteral("Ana"), ana);
    open();
    for (const auto& c : cases) {
        // Only this case's commands are compared, as the window stays open across cases.
        engine.calls.clear();
        engine.connected = c.connected;
        c.act();
        EXPECT_EQ(engine.calls, c.expected);
    }
    // Greeting never asks or reports anything, whether from the button or the double-click.
    EXPECT_TRUE(platform.dialogs.shown().isEmpty());
    EXPECT_EQ(openNumbers(), QStringList{ana});
    EXPECT_EQ(form->requestCount(), 1);
}

// With no rows, none of the four buttons or the Delete key shows a dialog or sends a command.
TEST_P(AttendanceRequestsWindowTest, ActionsOnAnEmptyListAreIgnored) {
    open();
    for (const QString& caption : {QStringLiteral("Abrir"), QStringLiteral("Finalizar"),
                                   QStringLiteral("Inatividade"), QStringLiteral("Encerrar")})
        click(caption);
    pressDelete();
    EXPECT_TRUE(platform.dialogs.shown().isEmpty());
    EXPECT_TRUE(engine.calls.isEmpty());
}

// Without a WhatsApp session in this run nothing can be sent, so a closing that would
// send is refused at the boundary rather than closing a request the customer never heard
// about; a silent close still works.
TEST_P(AttendanceRequestsWindowTest, WithoutAnEngineSendingClosingsAreRefused) {
    closingEntry(QStringLiteral("Obrigado!"), {});
    request(QStringLiteral("Ana"), ana);
    // A null engine means no session.
    open(false);
    // A Yes is queued before each click in case the closing asks before it is refused.
    for (const QString& caption : {QStringLiteral("Finalizar"), QStringLiteral("Inatividade")}) {
        platform.dialogs.answerNextConfirm(true);
        click(caption);
    }
    click(QStringLiteral("Abrir"));
    // One recorded failure each for Finalizar, Inatividade and Abrir, all refused through the
    // runner, and the request remains open.
    EXPECT_EQ(failures.size(), 3);
    EXPECT_EQ(openNumbers(), QStringList{ana});
    platform.dialogs.answerNextConfirm(true);
    // Encerrar sends nothing, so it still closes without an engine.
    click(QStringLiteral("Encerrar"));
    EXPECT_TRUE(openNumbers().isEmpty());
}

TEST_P(AttendanceRequestsWindowTest, RefreshShowsNewRequestsAndReportsADatabaseFailure) {
    open();
    request(QStringLiteral("Ana"), ana);
    click(QStringLiteral("Atualizar"));
    EXPECT_EQ(form->requestCount(), 1);
    // Dropping the table makes the next reload fail inside the runner.
    db->execute(QStringLiteral("drop table tab_solicitacaoAtendimentoChat"));
    click(QStringLiteral("Atualizar"));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("atualizar as solicitações")));
    // After the failure the grid keeps what the last good load showed.
    EXPECT_EQ(form->requestCount(), 1);
}

// Another desk holds the request: every action on it here is refused with that desk's name,
// asks nothing, sends nothing and leaves it open; closed there, it is refused as closed and
// leaves the list. A request greeted here shows this desk as its holder, and the other desk
// is refused in turn.
TEST_P(AttendanceRequestsWindowTest, ARequestAnotherDeskHoldsIsRefusedWithItsNameAndKeptAsItWas) {
    // A separate connection and AttendanceRequests for caixa2 stand in for the other desk.
    const auto otherDb = db->openForCurrentThread();
    AttendanceRequests other{*otherDb, caixa2};
    closingEntry(QStringLiteral("Obrigado!"), {});
    request(QStringLiteral("Ana"), ana);
    request(QStringLiteral("Bia"), bia);
    // claim returns nullopt on success and a refusal text otherwise, as the check of Bia's claim
    // further down shows.
    ASSERT_EQ(other.claim(codigoOf(ana)), std::nullopt);
    open();
    // The other desk's claim already shows in the holder column once the window loads; an
    // unclaimed request shows an empty holder.
    ASSERT_EQ(holderOf(ana), QStringLiteral("caixa-2"));
    EXPECT_EQ(holderOf(bia), QString{});
    const QString held = QStringLiteral("O atendimento de Ana está com o computador caixa-2.");
    const struct {
        const char* name;
        std::function<void()> act;
    } actions[] = {
        {"Abrir", [this] { click(QStringLiteral("Abrir")); }},
        {"Finalizar", [this] { click(QStringLiteral("Finalizar")); }},
        {"Inatividade", [this] { click(QStringLiteral("Inatividade")); }},
        {"Encerrar", [this] { click(QStringLiteral("Encerrar")); }},
        {"Delete key", [this] { pressDelete(); }},
    };
    for (const auto& action : actions) {
        SCOPED_TRACE(action.name);
        platform.dialogs.clear();
        // rowOf is used instead of a fixed row because the order of the list is not fixed.
        form->requestsGrid()->setCurrentCell(rowOf(ana), 0);
        // A Yes is queued so that a confirm, if one were asked, could not be what stops the
        // action.
        platform.dialogs.answerNextConfirm(true);
        action.act();
        // Only this one information box is shown, so no confirm was asked.
        EXPECT_EQ(platform.dialogs.texts(ScriptedDialogs::Kind::Information), QStringList{held});
        // Sorted because openNumbers follows the database's order.
        QStringList open = openNumbers();
        open.sort();
        EXPECT_EQ(open, (QStringList{ana, bia}));
        EXPECT_EQ(form->requestCount(), 2);
    }
    EXPECT_TRUE(engine.calls.isEmpty());
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();

    // Abrir on the unheld Bia claims her for this desk, and the holder column changes at once.
    form->requestsGrid()->setCurrentCell(rowOf(bia), 0);
    click(QStringLiteral("Abrir"));
    EXPECT_EQ(holderOf(bia), QStringLiteral("caixa-1"));
    EXPECT_EQ(other.claim(codigoOf(bia)),
              QStringLiteral("O atendimento de Bia está com o computador caixa-1."));

    // Closed on the other desk; this window's list still shows Ana until the next action reloads
    // it.
    other.close(codigoOf(ana));
    platform.dialogs.clear();
    engine.calls.clear();
    form->requestsGrid()->setCurrentCell(rowOf(ana), 0);
    click(QStringLiteral("Abrir"));
    EXPECT_EQ(
        platform.dialogs.texts(ScriptedDialogs::Kind::Information),
        QStringList{QStringLiteral("Este atendimento já foi encerrado em outro computador.")});
    EXPECT_TRUE(engine.calls.isEmpty());
    // The refusal also reloads the list, dropping Ana and leaving only Bia.
    EXPECT_EQ(form->requestCount(), 1);
    EXPECT_EQ(rowOf(ana), -1);
}

// Two desks, each on its own connection and thread, claim every request as fast as they can:
// each request is won by exactly one of them, and the table names the winner.
TEST_P(AttendanceRequestsWindowTest, TwoDesksRacingForTheSameRequestsWinEachExactlyOnce) {
    // Forty requests give the two threads enough overlap to meet on the same rows.
    constexpr int count = 40;
    for (int i = 0; i < count; ++i)
        request(QStringLiteral("Cliente %1").arg(i), QStringLiteral("55119000%1@c.us").arg(i));
    const ResultSet rows =
        db->select(QStringLiteral("select Codigo from tab_solicitacaoAtendimentoChat"));
    QStringList codigos;
    for (int row = 0; row < rows.count(); ++row)
        codigos << rows.text(row, QStringLiteral("Codigo"));
    // Each thread writes only its own slot of won and errors, so the two never share an entry.
    // They are read only after both joins.
    QStringList won[2];
    QString errors[2];
    const DeskIdentity desks[2] = {caixa1, caixa2};
    const auto race = [&](int desk) {
        try {
            // Each thread opens its own connection, for the thread it runs on.
            const auto connection = db->openForCurrentThread();
            AttendanceRequests requests{*connection, desks[desk]};
            for (const QString& codigo : codigos) {
                // A nullopt claim is a win for this desk; a refusal means the other desk got there
                // first.
                if (!requests.claim(codigo))
                    won[desk] << codigo;
            }
        } catch (const std::exception& error) {
            // Exceptions are caught and stored, since a gtest assertion inside a thread cannot
            // stop the test.
            errors[desk] = QString::fromUtf8(error.what());
        }
    };
    std::thread first{race, 0};
    std::thread second{race, 1};
    first.join();
    second.join();
    ASSERT_EQ(errors[0] + errors[1], QString{});
    // The total must equal count, so no request is lost and none is won twice overall.
    EXPECT_EQ(won[0].size() + won[1].size(), count);
    for (const QString& codigo : codigos) {
        SCOPED_TRACE(codigo.toStdString());
        const bool firstWon = won[0].contains(codigo);
        // Per request, exactly one desk won. The Estacao column must then hold that desk's
        // computer name.
        EXPECT_NE(firstWon, won[1].contains(codigo));
        EXPECT_EQ(db->select(QStringLiteral("select Estacao from tab_solicitacaoAtendimentoChat "
                                            "where Codigo = :SCod"),
                             {{QStringLiteral("SCod"), codigo}})
                      .text(0, QStringLiteral("Estacao")),
                  desks[firstWon ? 0 : 1].computer);
    }
}

// On a shared database another desk's changes reload the list as they happen, and a request
// another desk's chatbot stored rings and alerts here as it did there; this desk's own changes
// reload without a second alert. The local file has no other desk to hear.
TEST_P(AttendanceRequestsWindowTest, AnotherDesksChangesReloadTheListAndItsNewRequestsAlertHere) {
    int listOpened = 0;
    // The callback counts how often the alert's click asks for the list to be shown; the sound
    // path is what the desktop should play.
    AttendanceWatch watch{*db, platform.desktop, QStringLiteral("/data/MSN.mp3"),
                          [&listOpened] { ++listOpened; }};
    // On the local file, start fails and there is nothing further to test.
    if (!db->isShared()) {
        EXPECT_FALSE(watch.start());
        return;
    }
    open();
    // The window follows the watch before it starts, so the first notice already reaches it.
    form->follow(watch);
    ASSERT_TRUE(watch.start());
    QSignalSpy changed{&watch, &AttendanceWatch::changed};
    const auto otherDb = db->openForCurrentThread();
    // Returns done() after the last wait. A 5000 ms wait with no signal ends the loop and yields
    // false.
    const auto until = [&](const std::function<bool()>& done) {
        // The server's notice arrives on the connection's socket: no clock can bring it.
        while (!done() && changed.wait(5000)) {
        }
        return done();
    };

    // Inserted on the other connection; this desk did not make the change, so it must ring and
    // alert.
    otherDb->execute(QStringLiteral("insert into tab_solicitacaoAtendimentoChat (Nome, Data, "
                                    "NumeroTelefone, StatusAtendimento) values ('Ana', "
                                    "'03/04/2026 10:00', :SNum, false)"),
                     {{QStringLiteral("SNum"), ana}});
    ASSERT_TRUE(until([&] { return form->requestCount() == 1; }));
    ASSERT_EQ(platform.desktop.alerts.size(), 1);
    EXPECT_EQ(platform.desktop.alerts[0].caption, QStringLiteral("Solicitação de atendimento"));
    EXPECT_EQ(platform.desktop.alerts[0].text,
              QStringLiteral("Ana Solicitou atendimento com o número %1.  Deseja abrir agora?.")
                  .arg(ana));
    EXPECT_EQ(platform.desktop.sounds, QStringList{QStringLiteral("/data/MSN.mp3")});
    // Clicking the alert runs the callback given to the watch exactly once.
    platform.desktop.alerts[0].onClick();
    EXPECT_EQ(listOpened, 1);

    AttendanceRequests other{*otherDb, caixa2};
    ASSERT_EQ(other.claim(codigoOf(ana)), std::nullopt);
    // Holder updates arrive as notices too, so the check waits rather than reading at once.
    ASSERT_TRUE(until(
        [&] { return form->requestsGrid()->item(0, 4)->text() == QStringLiteral("caixa-2"); }));
    other.close(codigoOf(ana));
    ASSERT_TRUE(until([&] { return form->requestCount() == 0; }));

    // Inserted through this desk's own connection: the list reloads, but the alert count stays at
    // one.
    request(QStringLiteral("Bia"), bia);
    ASSERT_TRUE(until([&] { return form->requestCount() == 1; }));
    EXPECT_EQ(platform.desktop.alerts.size(), 1);

    // The request the attendant picked stays picked when another desk's change reloads the list.
    const QString caio = QStringLiteral("5511911110003@c.us");
    otherDb->execute(QStringLiteral("insert into tab_solicitacaoAtendimentoChat (Nome, Data, "
                                    "NumeroTelefone, StatusAtendimento) values ('Caio', "
                                    "'03/04/2026 10:05', :SNum, false)"),
                     {{QStringLiteral("SNum"), caio}});
    ASSERT_TRUE(until([&] { return form->requestCount() == 2; }));
    // Caio must not be in the first row, so that keeping the current row index and keeping the
    // picked request are told apart.
    ASSERT_GT(rowOf(caio), 0);
    form->requestsGrid()->setCurrentCell(rowOf(caio), 0);
    // The claim changes Caio's row, which may move it in the list; the final check asks that the
    // selection moved with it.
    ASSERT_EQ(other.claim(codigoOf(caio)), std::nullopt);
    ASSERT_TRUE(until([&] { return holderOf(caio) == QStringLiteral("caixa-2"); }));
    EXPECT_EQ(form->requestsGrid()->currentRow(), rowOf(caio));
}

} // namespace
} // namespace tulipax::testing
