#include "attendance/widgets/AttendanceRequestsWindow.h"
#include "RecordingAttendanceEngine.h"
#include "data/Database.h"
#include "data/DatabaseInstaller.h"
#include "platform/testing/TestPlatform.h"
#include "support/InstalledDatabase.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tulipax::testing {
namespace {

const QString ana = QStringLiteral("5511911110001@c.us");
const QString bia = QStringLiteral("5511911110002@c.us");
const QString finishQuestion = QStringLiteral("Tem certeza que deseja finalizar esse atendimento?");
const QString endQuestion = QStringLiteral("Tem certeza que deseja encerrar esse atendimento?");
const QString ratingList = QStringLiteral(
    R"(list %1|buttonText:"Opcoes"|description:"Avalie nosso atendimento"|buttonText:"Clique )"
    R"(aqui para avaliar",description:"Avalie nosso atendimento",sections:[{ title: "Opções de )"
    R"(avaliação", rows: [{ rowId: "idOtimo", title: "Ótimo", description: ""},{ title: )"
    R"("Regular", description: "" },{ title: "Ruim", description: "" },]}]|123)");

// An installed database in a temporary folder with no closing entry, the dialog on a
// recording engine, virtual time and scripted answers. The action runner stands in for the
// window's guard: it records what failed instead of showing a box.
class AttendanceRequestsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = installDatabase(home);
        ASSERT_TRUE(db);
        db->execute(QStringLiteral("delete from tab_chatbot where Identificacao = 'FINALIZAAT'"));
        db->execute(QStringLiteral("delete from tab_auxbotoes"));
    }

    AttendanceRequestsWindow& open(bool withEngine = true) {
        form = std::make_unique<AttendanceRequestsWindow>(
            *db, withEngine ? &engine : nullptr, platform.clock, platform.dialogs,
            [this](const QString& what, const std::function<void()>& action) {
                try {
                    action();
                    return true;
                } catch (const std::exception& error) {
                    failures << what + QStringLiteral(": ") + QString::fromUtf8(error.what());
                    return false;
                }
            });
        form->reopenOpenRequests();
        form->show();
        return *form;
    }

    // Back to an empty queue without a closing entry, for the next case of a table.
    void reset() {
        form.reset();
        db->execute(QStringLiteral("delete from tab_solicitacaoAtendimentoChat"));
        db->execute(QStringLiteral("delete from tab_chatbot where Identificacao = 'FINALIZAAT'"));
        db->execute(QStringLiteral("delete from tab_auxbotoes"));
        engine.calls.clear();
        engine.at.clear();
    }

    void request(const QString& nome, const QString& numero) {
        db->execute(QStringLiteral("insert into tab_solicitacaoAtendimentoChat (Nome, Data, "
                                   "NumeroTelefone, StatusAtendimento) values (:SNome, "
                                   "'03/04/2026 10:00', :SNum, false)"),
                    {{QStringLiteral("SNome"), nome}, {QStringLiteral("SNum"), numero}});
    }
    QStringList openNumbers() {
        const ResultSet rows = db->select(
            QStringLiteral("select NumeroTelefone from tab_solicitacaoAtendimentoChat where "
                           "StatusAtendimento = false"));
        QStringList numbers;
        for (int row = 0; row < rows.count(); ++row)
            numbers << rows.text(row, QStringLiteral("NumeroTelefone"));
        return numbers;
    }
    void click(const QString& caption) {
        QPushButton* button = form->button(caption);
        ASSERT_NE(button, nullptr) << caption.toStdString();
        button->click();
    }
    void pressDelete() { QTest::keyClick(form->requestsGrid(), Qt::Key_Delete); }
    void closingEntry(const QString& mensagem, const QStringList& rotulos) {
        db->execute(QStringLiteral("insert into tab_chatbot (Identificacao, Mensagem) values "
                                   "('FINALIZAAT', :SMsg)"),
                    {{QStringLiteral("SMsg"), mensagem}});
        for (const QString& rotulo : rotulos)
            db->execute(QStringLiteral("insert into tab_auxBotoes (IdentificaBotao, Rotulo) "
                                       "values ('FINALIZAAT', :SRot)"),
                        {{QStringLiteral("SRot"), rotulo}});
    }

    QTemporaryDir home;
    std::unique_ptr<Database> db;
    TestPlatform platform;
    RecordingAttendanceEngine engine{platform.clock};
    std::unique_ptr<AttendanceRequestsWindow> form;
    QStringList failures;
};

TEST_F(AttendanceRequestsWindowTest, GridShowsOpenRequestsInTheBindingColumnOrder) {
    request(QStringLiteral("Ana"), ana);
    request(QStringLiteral("Bia"), bia);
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
    EXPECT_TRUE(grid->isColumnHidden(3));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Solicitações de atendimento"));
}

// The closing message goes out with the stored buttons in row order (or plain without
// any), the rating list follows no sooner than 3000 ms later, and the request is closed.
TEST_F(AttendanceRequestsWindowTest, FinishSendsClosingMessageThenRatingListAndClosesTheRequest) {
    // Stored as written: the queue joins them without reading them.
    const QString a = QStringLiteral(R"({id: "1", text:  "Plano \"A\""})");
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        closingEntry(QStringLiteral("Obrigado!"), c.rotulos);
        request(QStringLiteral("Ana"), ana);
        open();
        platform.dialogs.answerNextConfirm(true);
        click(QStringLiteral("Finalizar"));
        EXPECT_EQ(platform.dialogs.texts(ScriptedDialogs::Kind::Confirm).last(), finishQuestion);
        ASSERT_EQ(engine.calls, (QStringList{c.closing.arg(ana), ratingList.arg(ana)}));
        EXPECT_GE(engine.at[1] - engine.at[0], 3000);
        EXPECT_TRUE(openNumbers().isEmpty());
        EXPECT_EQ(form->requestCount(), 0);
        EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    }
}

// Without a closing message the customer would get a rating list out of nowhere: "Finalizar"
// says where to write one, before its question, and nothing is sent or closed.
TEST_F(AttendanceRequestsWindowTest, FinishIsRefusedWhileTheClosingMessageIsBlank) {
    const QString refusal =
        QStringLiteral("Preencha a mensagem de finalização em Configurações › Chatbot");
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
        platform.dialogs.clear();
        if (c.mensagem)
            closingEntry(*c.mensagem, c.rotulos);
        request(QStringLiteral("Ana"), ana);
        open();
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
TEST_F(AttendanceRequestsWindowTest,
       FinishClosesTheRequestItStartedWithDespiteActivityDuringThePause) {
    closingEntry(QStringLiteral("Obrigado!"), {});
    request(QStringLiteral("Ana"), ana);
    request(QStringLiteral("Bia"), bia);
    open();
    platform.clock.callLater(1000, form.get(), [this] {
        form->requestsGrid()->setCurrentCell(1, 0);
        form->button(QStringLiteral("Finalizar"))->click();
        pressDelete();
    });
    platform.dialogs.answerNextConfirm(true);
    click(QStringLiteral("Finalizar"));
    EXPECT_EQ(platform.dialogs.texts(ScriptedDialogs::Kind::Confirm).size(), 1);
    EXPECT_EQ(openNumbers(), QStringList{bia});
    ASSERT_EQ(engine.calls.size(), 2);
    EXPECT_TRUE(engine.calls[1].startsWith(QStringLiteral("list ") + ana));
    EXPECT_TRUE(form->button(QStringLiteral("Finalizar"))->isEnabled());
}

TEST_F(AttendanceRequestsWindowTest,
       InactivityMessageIsTheNameFollowedByTheTextAndClosesTheRequest) {
    const QString rest = QStringLiteral(", seu atendimento foi finalizado por inatividade. "
                                        "Caso necessite, solicite um novo atendimento. Obrigado");
    for (const QString& nome : {QStringLiteral("Ana Souza"), QString{}}) {
        SCOPED_TRACE(nome.toStdString());
        reset();
        request(nome, ana);
        open();
        platform.dialogs.answerNextConfirm(true);
        click(QStringLiteral("Inatividade"));
        EXPECT_EQ(platform.dialogs.texts(ScriptedDialogs::Kind::Confirm).last(), finishQuestion);
        EXPECT_EQ(
            engine.calls,
            QStringList{QStringLiteral("text %1|%2|createChat: true|").arg(ana, nome + rest)});
        EXPECT_TRUE(openNumbers().isEmpty());
    }
}

// "Encerrar" and the Delete key close without a word, each after its own question; any
// answer but Yes to any closing leaves everything as it was and sends nothing.
TEST_F(AttendanceRequestsWindowTest, ClosingsAskFirstAndOnlyFinishAndInactivitySend) {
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
    closingEntry(QStringLiteral("Obrigado!"), {});
    request(QStringLiteral("Ana"), ana);
    open();
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.name);
        platform.dialogs.answerNextConfirm(false);
        closing.act();
        EXPECT_EQ(platform.dialogs.texts(ScriptedDialogs::Kind::Confirm).last(), closing.question);
        EXPECT_EQ(openNumbers(), QStringList{ana});
        EXPECT_EQ(form->requestCount(), 1);
    }
    EXPECT_TRUE(engine.calls.isEmpty());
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
TEST_F(AttendanceRequestsWindowTest, GreetingFromButtonOrDoubleClickLeavesTheRequestOpen) {
    const QString greeting =
        QStringLiteral("text %1|Olá Ana, tudo bem?|createChat: true|").arg(ana);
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
             QTableWidget* grid = form->requestsGrid();
             emit grid->cellDoubleClicked(0, 2);
         },
         {greeting, QStringLiteral("showWindow 1")}},
    };
    request(QStringLiteral("Ana"), ana);
    open();
    for (const auto& c : cases) {
        engine.calls.clear();
        engine.connected = c.connected;
        c.act();
        EXPECT_EQ(engine.calls, c.expected);
    }
    EXPECT_TRUE(platform.dialogs.shown().isEmpty());
    EXPECT_EQ(openNumbers(), QStringList{ana});
    EXPECT_EQ(form->requestCount(), 1);
}

TEST_F(AttendanceRequestsWindowTest, ActionsOnAnEmptyListAreIgnored) {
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
TEST_F(AttendanceRequestsWindowTest, WithoutAnEngineSendingClosingsAreRefused) {
    closingEntry(QStringLiteral("Obrigado!"), {});
    request(QStringLiteral("Ana"), ana);
    open(false);
    for (const QString& caption : {QStringLiteral("Finalizar"), QStringLiteral("Inatividade")}) {
        platform.dialogs.answerNextConfirm(true);
        click(caption);
    }
    click(QStringLiteral("Abrir"));
    EXPECT_EQ(failures.size(), 3);
    EXPECT_EQ(openNumbers(), QStringList{ana});
    platform.dialogs.answerNextConfirm(true);
    click(QStringLiteral("Encerrar"));
    EXPECT_TRUE(openNumbers().isEmpty());
}

TEST_F(AttendanceRequestsWindowTest, RefreshShowsNewRequestsAndReportsADatabaseFailure) {
    open();
    request(QStringLiteral("Ana"), ana);
    click(QStringLiteral("Atualizar"));
    EXPECT_EQ(form->requestCount(), 1);
    db->execute(QStringLiteral("drop table tab_solicitacaoAtendimentoChat"));
    click(QStringLiteral("Atualizar"));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("atualizar as solicitações")));
    EXPECT_EQ(form->requestCount(), 1);
}

} // namespace
} // namespace tulipax::testing
