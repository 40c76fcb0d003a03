// The chatbot as a shop runs it: replies and buttons written in the editor, the mode and the
// closing text chosen on the settings page, the chatbot switched on from its page, and
// customers writing from their phones (the simulator) at the same time. A customer who asks
// for a person raises the alert, the attendant finishes the request on the attendance list,
// and the grade the customer gives shows in the ratings report.
#include "ProgramFixture.h"

#include "data/Database.h"

#include <QJsonArray>

#include <functional>
#include <utility>

namespace tulipax::e2e {
namespace {

struct Customer {
    QString number;
    QString name;
    QString chatId() const { return number + QStringLiteral("@c.us"); }
};

const Customer kAna{QStringLiteral("5511988880001"), QStringLiteral("Ana")};
const Customer kBruno{QStringLiteral("5511988880002"), QStringLiteral("Bruno")};
const Customer kCarla{QStringLiteral("5511988880003"), QStringLiteral("Carla")};
const Customer kDavi{QStringLiteral("5521977770004"), QStringLiteral("Davi")};
const Customer kEva{QStringLiteral("5521977770005"), QStringLiteral("Eva")};

// The main menu the installation leaves as the root entry "0".
const QString kWelcome = QStringLiteral("Olá! Seja bem-vindo(a) ao nosso atendimento.");
const QString kSalesText = QStringLiteral("Nossas ofertas da semana estão no catálogo.");
const QString kAttendantText = QStringLiteral("Um atendente vai falar com você em instantes.");
const QString kClosingText = QStringLiteral("Seu atendimento foi finalizado. Obrigado!");
const QString kThanksGood = QStringLiteral("Que bom! Obrigado pela avaliação.");
const QString kThanksBad = QStringLiteral("Sentimos muito. Vamos melhorar.");

// The entries a shop writes for a menu with a sales reply and an attendant.
struct Entry {
    QString identificacao;
    QString mensagem;
    bool attendance;
};
const QList<Entry> kEntries{
    {QStringLiteral("Vendas"), kSalesText, false},
    {QStringLiteral("Atendente"), kAttendantText, true},
};
// The shop's own thanks for each grade, in place of the installation's.
const QList<std::pair<QString, QString>> kThanks{
    {QStringLiteral("ÓTIMO"), kThanksGood},
    {QStringLiteral("REGULAR"), QStringLiteral("Obrigado, vamos melhorar.")},
    {QStringLiteral("RUIM"), kThanksBad},
};

const QString kEntryDialog = QStringLiteral("Adicionar Mensagens Chatbot");
const QString kButtonDialog = QStringLiteral("Adicionar botões | Tulipax");
const QString kRatingsDialog = QStringLiteral("Relatório de notas de atendimento");
const QString kNoResults =
    QStringLiteral("Sua busca não encontrou resultados para o período selecionado");
const QString kFinishQuestion =
    QStringLiteral("Tem certeza que deseja finalizar esse atendimento?");

// Generous: the page's monitor reports unread messages every few seconds, and the engine
// holds each command back for a random moment.
constexpr int kReplyCapMs = 60000;

// The labels of the reply buttons a message carried.
QStringList buttonLabels(const sim::SentMessage& message) {
    QStringList labels;
    for (const QJsonValue& button : message.options.value(QStringLiteral("buttons")).toArray())
        labels << button.toObject().value(QStringLiteral("text")).toString();
    return labels;
}

// The row titles of a list message.
QStringList listRows(const sim::SentMessage& message) {
    QStringList titles;
    const QJsonObject list = message.options.value(QStringLiteral("list")).toObject();
    for (const QJsonValue& section : list.value(QStringLiteral("sections")).toArray())
        for (const QJsonValue& row : section.toObject().value(QStringLiteral("rows")).toArray())
            titles << row.toObject().value(QStringLiteral("title")).toString();
    return titles;
}

bool markedRead(const sim::SimServer& sim, const Customer& customer) {
    for (const QJsonValue& action : sim.actions()) {
        const QJsonObject fields = action.toObject();
        if (fields.value(QStringLiteral("action")).toString() == QStringLiteral("markRead") &&
            fields.value(QStringLiteral("chatId")).toString() == customer.chatId())
            return true;
    }
    return false;
}

// Answers the box shown over a dialog that stays open, and waits for that dialog again.
void confirmOver(ProgramDriver& program, const QString& box, const QString& dialogTitle) {
    EXPECT_TRUE(program.dialog().endsWith(QLatin1Char('|') + box))
        << program.dialog().toStdString();
    ASSERT_TRUE(program.act(QStringLiteral("click OK")));
    ASSERT_TRUE(
        waitFor([&] { return program.dialog().startsWith(dialogTitle + QLatin1Char('|')); }, 30000))
        << program.dialog().toStdString();
}

// The editor's "Adicionar" dialog, one entry after another, as the user fills it in.
void addEntries(ProgramDriver& program, const QList<Entry>& entries) {
    EXPECT_TRUE(acted(program, QStringLiteral("click Adicionar")));
    ASSERT_TRUE(program.dialog().startsWith(kEntryDialog)) << program.dialog().toStdString();
    for (const Entry& entry : entries) {
        EXPECT_TRUE(acted(program, QStringLiteral("type identifierEdit ") + entry.identificacao));
        EXPECT_TRUE(acted(program, QStringLiteral("type messageMemo ") + entry.mensagem));
        if (entry.attendance) {
            EXPECT_TRUE(acted(program, QStringLiteral("click Solicita Atendimento")));
        }
        EXPECT_TRUE(acted(program, QStringLiteral("click Adicionar")));
        confirmOver(program, QStringLiteral("Mensagem Cadastrada com sucesso!"), kEntryDialog);
    }
    program.grab(QStringLiteral("entries-added"));
    EXPECT_TRUE(acted(program, QStringLiteral("click Fechar")));
}

// The editor's "Adicionar botão" dialog: each label linked to `identificacao`, the ids
// chosen from id1 on.
void addButtons(ProgramDriver& program, const QString& identificacao, const QStringList& labels) {
    EXPECT_TRUE(acted(program, QStringLiteral("click Adicionar botão")));
    ASSERT_TRUE(program.dialog().startsWith(kButtonDialog)) << program.dialog().toStdString();
    EXPECT_TRUE(acted(program, QStringLiteral("choose ComboIdBotao id1")));
    for (const QString& label : labels) {
        EXPECT_TRUE(acted(program, QStringLiteral("choose ComboVinculo ") + identificacao));
        EXPECT_TRUE(acted(program, QStringLiteral("type EditRotulo ") + label));
        EXPECT_TRUE(acted(program, QStringLiteral("click Adicionar")));
        confirmOver(program, QStringLiteral("Seu botão foi inserido corretamente."), kButtonDialog);
    }
    EXPECT_TRUE(acted(program, QStringLiteral("click Fechar")));
}

void switchChatbotOn(ProgramDriver& program) {
    EXPECT_TRUE(acted(program, QStringLiteral("click Habilitar Chatbot?")));
    EXPECT_EQ(program.text(QStringLiteral("chatbotState")).toStdString(), "ChatBot Ativo");
    program.grab(QStringLiteral("chatbot-on"));
}

// The ratings report for one grade: its preview when there are rows, the no-result box
// otherwise. Returns the preview's title, or the box's text.
QString viewRatings(ProgramDriver& program, const QString& grade, const QString& shot) {
    EXPECT_TRUE(acted(program, QStringLiteral("choose ComboTipoNota ") + grade));
    EXPECT_TRUE(acted(program, QStringLiteral("click Visualizar")));
    const QString shown = program.dialog();
    if (shown.endsWith(QLatin1Char('|') + kNoResults)) {
        confirmOver(program, kNoResults, kRatingsDialog);
        return kNoResults;
    }
    program.grab(shot);
    EXPECT_TRUE(acted(program, QStringLiteral("click Fechar")));
    EXPECT_TRUE(waitFor(
        [&] { return program.dialog().startsWith(kRatingsDialog + QLatin1Char('|')); }, 30000))
        << program.dialog().toStdString();
    return shown;
}

// The one request on the attendance list, finished: closing text and rating list go out.
void finishTheRequest(ProgramDriver& program, const Customer& customer) {
    ASSERT_TRUE(waitFor(
        [&] { return program.command(QStringLiteral("rows GridSolicitacoes")) == "ok 1"; }, 30000))
        << program.lastReply().toStdString();
    EXPECT_EQ(program.command(QStringLiteral("cell GridSolicitacoes 0 0")).toStdString(),
              "ok " + customer.name.toStdString());
    EXPECT_EQ(program.command(QStringLiteral("cell GridSolicitacoes 0 2")).toStdString(),
              "ok " + customer.chatId().toStdString());
    program.grab(QStringLiteral("attendance-request"));
    EXPECT_TRUE(acted(program, QStringLiteral("click Finalizar")));
    EXPECT_TRUE(program.dialog().endsWith(QLatin1Char('|') + kFinishQuestion))
        << program.dialog().toStdString();
    ASSERT_TRUE(program.answer(QStringLiteral("Sim")));
    ASSERT_TRUE(waitFor(
        [&] { return program.command(QStringLiteral("rows GridSolicitacoes")) == "ok 0"; }, 30000));
    program.grab(QStringLiteral("attendance-finished"));
}

struct Rating {
    QString numFone;
    QString nomeCliente;
    QString nota;
    bool operator==(const Rating&) const = default;
};

void PrintTo(const Rating& rating, std::ostream* out) {
    *out << rating.numFone.toStdString() << " " << rating.nomeCliente.toStdString() << " "
         << rating.nota.toStdString();
}

// "Nome NumeroTelefone open|closed" of every attendance request stored.
QStringList requests(const QString& databaseFile) {
    const ResultSet rows = Database::open(databaseFile)
                               ->select(QStringLiteral("select Nome, NumeroTelefone, "
                                                       "StatusAtendimento from "
                                                       "tab_solicitacaoAtendimentoChat"));
    QStringList found;
    for (int row = 0; row < rows.count(); ++row)
        found << rows.text(row, QStringLiteral("Nome")) + QLatin1Char(' ') +
                     rows.text(row, QStringLiteral("NumeroTelefone")) +
                     (rows.flag(row, QStringLiteral("StatusAtendimento"))
                          ? QStringLiteral(" closed")
                          : QStringLiteral(" open"));
    return found;
}

QList<Rating> ratings(const QString& databaseFile) {
    const ResultSet rows =
        Database::open(databaseFile)
            ->select(QStringLiteral("select NumFone, NomeCliente, Nota from tab_avaliacaoChatbot"));
    QList<Rating> found;
    for (int row = 0; row < rows.count(); ++row)
        found << Rating{rows.text(row, QStringLiteral("NumFone")),
                        rows.text(row, QStringLiteral("NomeCliente")),
                        rows.text(row, QStringLiteral("Nota"))};
    return found;
}

// The shop replaces the installation's menu options with its own and words the thanks for
// each grade its own way.
void replaceInstalledMenu(const std::function<void(const QString&)>& sql) {
    sql(QStringLiteral("delete from tab_auxBotoes where IdentificaBotao = '0'"));
    sql(QStringLiteral("delete from tab_chatbot where Identificacao in ('Horário', 'Pedidos', "
                       "'Atendente')"));
    for (const auto& [grade, thanks] : kThanks)
        sql(QStringLiteral("update tab_chatbot set Mensagem = %1 where Identificacao = %2")
                .arg(jetLiteral(thanks), jetLiteral(grade)));
}

// Managed mode ("Chatbot por tempo de atividade") with interactive buttons and a limit of
// two conversations: two customers are served at once, a third waits unanswered until one
// of them finishes, and the one who asked for a person is finished by the attendant and
// grades the attendance.
TEST_F(ProgramEndToEnd, ChatbotManagedModeHoldsTheLimitRaisesTheAlertAndReportsTheRating) {
    // The limit has no control of its own; the deployment sets it.
    program->setEnvironment(QStringLiteral("TULIPAX_SIMULTANEOUS"), QStringLiteral("2"));
    replaceInstalledMenu([this](const QString& statement) { sql(statement); });
    start();

    visit({QStringLiteral("ChatBot")});
    const int entriesBefore = program->rows(QStringLiteral("entriesGrid"));
    addEntries(*program, kEntries);
    addButtons(*program, QStringLiteral("0"),
               {QStringLiteral("Vendas"), QStringLiteral("Atendente")});
    EXPECT_EQ(program->rows(QStringLiteral("entriesGrid")), entriesBefore + kEntries.size());
    EXPECT_EQ(program->command(QStringLiteral("rows buttonsGrid")), QStringLiteral("ok 2"));
    switchChatbotOn(*program);

    visit({QStringLiteral("Configurações")});
    EXPECT_TRUE(acted(*program, QStringLiteral("choose pageTabs Chatbot")));
    EXPECT_TRUE(acted(*program, QStringLiteral("click Chatbot por tempo de atividade")));
    EXPECT_EQ(program->text(QStringLiteral("botMode")).toStdString(), "BOT temporizador");
    EXPECT_TRUE(acted(*program, QStringLiteral("type MemoFinalizaAt ") + kClosingText));
    EXPECT_TRUE(acted(*program, QStringLiteral("click Atualizar")));
    EXPECT_EQ(program->drainDialogs().size(), 1) << "one box for the whole save";
    program->grab(QStringLiteral("settings-chatbot"));
    // The exit list a fresh installation has on keeps the chatbot running.
    EXPECT_EQ(program->text(QStringLiteral("chatbotState")).toStdString(), "ChatBot Ativo");
    logIn();

    // Two customers at the same moment, both within the limit.
    sim.contactWrites(kAna.number, kAna.name, QStringLiteral("Oi"));
    sim.contactWrites(kBruno.number, kBruno.name, QStringLiteral("Boa tarde"));
    ASSERT_TRUE(waitFor(
        [&] {
            return received(sim, kAna.chatId(), kWelcome) &&
                   received(sim, kBruno.chatId(), kWelcome);
        },
        kReplyCapMs))
        << describe(sim.outbox());
    for (const Customer& served : {kAna, kBruno}) {
        const QList<sim::SentMessage> menu = sentTo(sim.outbox(), served.chatId());
        ASSERT_EQ(menu.size(), 1) << describe(menu);
        EXPECT_EQ(buttonLabels(menu[0]).join(QLatin1Char('/')).toStdString(), "Vendas/Atendente")
            << served.name.toStdString();
    }

    // The third is read but waits without a word while both places are taken.
    sim.contactWrites(kCarla.number, kCarla.name, QStringLiteral("Olá"));
    ASSERT_TRUE(waitFor([&] { return markedRead(sim, kCarla); }, kReplyCapMs));
    sim.contactPressesButton(kBruno.number, kBruno.name, QStringLiteral("id10"),
                             QStringLiteral("Vendas"));
    ASSERT_TRUE(waitFor([&] { return received(sim, kBruno.chatId(), kSalesText); }, kReplyCapMs))
        << describe(sim.outbox());
    EXPECT_EQ(sentTo(sim.outbox(), kCarla.chatId()).size(), 0) << describe(sim.outbox());

    // Bruno finishes; his place goes to Carla, who gets the menu for the message she sent.
    sim.contactWrites(kBruno.number, kBruno.name, QStringLiteral("finalizar"));
    ASSERT_TRUE(waitFor([&] { return received(sim, kCarla.chatId(), kWelcome); }, kReplyCapMs))
        << describe(sim.outbox());
    EXPECT_EQ(sentTo(sim.outbox(), kCarla.chatId()).size(), 1) << describe(sim.outbox());

    // Ana asks for a person: her reply, the sound and the alert, which opens the list.
    sim.contactPressesButton(kAna.number, kAna.name, QStringLiteral("id20"),
                             QStringLiteral("Atendente"));
    const QString alert = kAna.name + QStringLiteral(" / +55 11 98888-0001. Deseja abrir agora?");
    ASSERT_TRUE(waitFor([&] { return program->text(QStringLiteral("DesktopAlertText")) == alert; },
                        kReplyCapMs))
        << program->lastReply().toStdString();
    EXPECT_EQ(program->text(QStringLiteral("DesktopAlertCaption")).toStdString(),
              "Solicitação de atendimento");
    program->grab(QStringLiteral("alert"));
    EXPECT_TRUE(acted(*program, QStringLiteral("click DesktopAlert")));
    ASSERT_TRUE(waitFor([&] { return received(sim, kAna.chatId(), kAttendantText); }, kReplyCapMs))
        << describe(sim.outbox());

    finishTheRequest(*program, kAna);
    ASSERT_TRUE(
        waitFor([&] { return sentTo(sim.outbox(), kAna.chatId()).size() >= 4; }, kReplyCapMs))
        << describe(sim.outbox());
    const QList<sim::SentMessage> closing = sentTo(sim.outbox(), kAna.chatId()).mid(2);
    EXPECT_EQ(closing[0].text.toStdString(), kClosingText.toStdString());
    EXPECT_EQ(closing[1].type.toStdString(), "list") << describe(closing);
    EXPECT_EQ(listRows(closing[1]).join(QLatin1Char('/')).toStdString(), "Ótimo/Regular/Ruim");

    // Ana grades it from the list; the thank-you follows and the grade is kept.
    sim.contactChoosesListRow(kAna.number, kAna.name, QStringLiteral("idOtimo"),
                              QStringLiteral("Ótimo"));
    ASSERT_TRUE(waitFor([&] { return received(sim, kAna.chatId(), kThanksGood); }, kReplyCapMs))
        << describe(sim.outbox());

    visit({QStringLiteral("Relatórios")});
    EXPECT_TRUE(acted(*program, QStringLiteral("click BtnNotasAtendimento")));
    ASSERT_TRUE(program->dialog().startsWith(kRatingsDialog)) << program->dialog().toStdString();
    EXPECT_TRUE(viewRatings(*program, QStringLiteral("ÓTIMO"), QStringLiteral("ratings-report"))
                    .startsWith(QStringLiteral("Relatório de notas por período")));
    EXPECT_EQ(viewRatings(*program, QStringLiteral("RUIM"), {}), kNoResults);
    EXPECT_TRUE(acted(*program, QStringLiteral("click Fechar")));
    closeProgram();

    EXPECT_EQ(ratings(databaseFile()),
              (QList<Rating>{{kAna.chatId(), kAna.name, QStringLiteral("ÓTIMO")}}));
    EXPECT_EQ(requests(databaseFile()).join(QLatin1Char('/')).toStdString(),
              "Ana 5511988880001@c.us closed");
    // Bruno finished without a word and Carla was only ever sent the menu.
    EXPECT_EQ(sentTo(sim.outbox(), kBruno.chatId()).size(), 2) << describe(sim.outbox());
    EXPECT_EQ(sentTo(sim.outbox(), kCarla.chatId()).size(), 1) << describe(sim.outbox());
}

// Direct mode (every message matched at once) with menus as numbered text: two customers
// answer "2" and "1" to their own menus at the same time and each gets the option chosen;
// the closing button and the rating rows continue one numbering, so the grade "4" is Ruim.
TEST_F(ProgramEndToEnd, ChatbotDirectModeWithNumberedTextReadsEachCustomersOwnMenu) {
    // The replies are bulk data here (the editor is driven in the managed-mode scenario).
    const auto entry = [this](const QString& id, const QString& text, bool attendance) {
        sql(QStringLiteral("insert into tab_chatbot (Identificacao, Mensagem, EnviaArquivo, "
                           "CaminhoArquivo, SolicitaAtendimento, AudioGravado, TempoAudio) "
                           "values ('%1', '%2', false, '', %3, false, '0')")
                .arg(id, text, attendance ? QStringLiteral("true") : QStringLiteral("false")));
    };
    replaceInstalledMenu([this](const QString& statement) { sql(statement); });
    entry(QStringLiteral("Opções"), QStringLiteral("Escolha uma opção:"), false);
    entry(QStringLiteral("Pedidos"), kSalesText, false);
    for (const Entry& reply : kEntries.mid(1))
        entry(reply.identificacao, reply.mensagem, reply.attendance);
    const QList<std::pair<QString, QString>> buttons{
        {QStringLiteral("id1Opç"), QStringLiteral("Pedidos")},
        {QStringLiteral("id2Opç"), QStringLiteral("Atendente")}};
    for (const auto& [id, label] : buttons)
        sql(QStringLiteral("insert into tab_auxBotoes (IdentificaBotao, Rotulo) values "
                           "('Opções', '{id: \"%1\", text:  \"%2\"}')")
                .arg(id, label));
    start();
    visit({QStringLiteral("ChatBot")});
    switchChatbotOn(*program);

    visit({QStringLiteral("Configurações")});
    EXPECT_TRUE(acted(*program, QStringLiteral("choose pageTabs Chatbot")));
    EXPECT_EQ(program->text(QStringLiteral("botMode")).toStdString(), "BOT padrão");
    EXPECT_TRUE(acted(*program, QStringLiteral("choose ComboBotoes Texto numerado")));
    EXPECT_TRUE(acted(*program, QStringLiteral("type MemoFinalizaAt ") + kClosingText));
    EXPECT_TRUE(acted(*program, QStringLiteral("click Atualizar")));
    EXPECT_EQ(program->drainDialogs().size(), 1) << "one box for the whole save";
    EXPECT_TRUE(acted(*program, QStringLiteral("type EditRotuloFinaliza Novo atendimento")));
    EXPECT_TRUE(acted(*program, QStringLiteral("click Inserir botão")));
    program->grab(QStringLiteral("settings-chatbot"));
    // The exit list a fresh installation has on keeps the chatbot running.
    EXPECT_EQ(program->text(QStringLiteral("chatbotState")).toStdString(), "ChatBot Ativo");
    logIn();

    const QString menu = QStringLiteral("Escolha uma opção:\n\n1 - Pedidos\n2 - Atendente");
    sim.contactWrites(kDavi.number, kDavi.name, QStringLiteral("opções"));
    sim.contactWrites(kEva.number, kEva.name, QStringLiteral("Opções"));
    ASSERT_TRUE(waitFor(
        [&] { return received(sim, kDavi.chatId(), menu) && received(sim, kEva.chatId(), menu); },
        kReplyCapMs))
        << describe(sim.outbox());
    sim.contactWrites(kDavi.number, kDavi.name, QStringLiteral("2"));
    sim.contactWrites(kEva.number, kEva.name, QStringLiteral("1"));
    ASSERT_TRUE(waitFor(
        [&] {
            return received(sim, kDavi.chatId(), kAttendantText) &&
                   received(sim, kEva.chatId(), kSalesText);
        },
        kReplyCapMs))
        << describe(sim.outbox());
    EXPECT_FALSE(received(sim, kDavi.chatId(), kSalesText)) << describe(sim.outbox());
    EXPECT_FALSE(received(sim, kEva.chatId(), kAttendantText)) << describe(sim.outbox());

    // The attendant opens the list from the side panel this time.
    visit({QStringLiteral("Ver solicitações de atendimento")});
    finishTheRequest(*program, kDavi);
    ASSERT_TRUE(
        waitFor([&] { return sentTo(sim.outbox(), kDavi.chatId()).size() >= 4; }, kReplyCapMs))
        << describe(sim.outbox());
    const QList<sim::SentMessage> closing = sentTo(sim.outbox(), kDavi.chatId()).mid(2);
    EXPECT_EQ(closing[0].text.toStdString(),
              kClosingText.toStdString() + "\n\n1 - Novo atendimento");
    EXPECT_TRUE(closing[1].text.endsWith(QStringLiteral("2 - Ótimo\n3 - Regular\n4 - Ruim")))
        << closing[1].text.toStdString();

    sim.contactWrites(kDavi.number, kDavi.name, QStringLiteral("4"));
    ASSERT_TRUE(waitFor([&] { return received(sim, kDavi.chatId(), kThanksBad); }, kReplyCapMs))
        << describe(sim.outbox());

    visit({QStringLiteral("Relatórios")});
    EXPECT_TRUE(acted(*program, QStringLiteral("click BtnNotasAtendimento")));
    ASSERT_TRUE(program->dialog().startsWith(kRatingsDialog)) << program->dialog().toStdString();
    EXPECT_TRUE(viewRatings(*program, QStringLiteral("RUIM"), QStringLiteral("ratings-report"))
                    .startsWith(QStringLiteral("Relatório de notas por período")));
    EXPECT_EQ(viewRatings(*program, QStringLiteral("ÓTIMO"), {}), kNoResults);
    EXPECT_TRUE(acted(*program, QStringLiteral("click Fechar")));
    closeProgram();

    EXPECT_EQ(ratings(databaseFile()),
              (QList<Rating>{{kDavi.chatId(), kDavi.name, QStringLiteral("RUIM")}}));
    EXPECT_EQ(requests(databaseFile()).join(QLatin1Char('/')).toStdString(),
              "Davi 5521977770004@c.us closed");
}

} // namespace
} // namespace tulipax::e2e
