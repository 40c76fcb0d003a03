// The chatbot of a fresh installation, answering from the rows the installation leaves: a
// greeting gets the main menu and each of its options an answer, in both modes and both
// forms of buttons; a grade is recorded and thanked, and the exit word lists the customer
// and says goodbye.
#include "ChatbotFixture.h"

namespace tulipax::testing {
namespace {

// Values of the "Botoes" setting: numbered text lines or interactive buttons.
const QString numbered = QStringLiteral("Texto numerado");
const QString interactive = QStringLiteral("Interativos");
// Values of the "ChatbotTempo" setting, used for the direct and managed modes.
const QString direct = QStringLiteral("0");
const QString managed = QStringLiteral("1");
// Message types: a typed message, and the reply produced by pressing a button.
const QString typed = QStringLiteral("chat");
const QString pressed = QStringLiteral("buttons_response");

// Runs against a database made by installDatabase, so every expectation reads its text from the
// installed rows instead of rows a test adds.
class InstalledRepliesTest : public ChatbotFixture {
protected:
    // The installed rows as they are: no entry, button or start word is removed.
    void SetUp() override {
        // The fixture's own SetUp runs in place of ChatbotFixture::SetUp. It skips the server
        // backend when the skip variable is set.
        if (skipServer(GetParam()))
            GTEST_SKIP() << "TULIPAX_SKIP_POSTGRES=1";
        db = installDatabase(home, GetParam());
        ASSERT_TRUE(db);
        // Without this the installed chatbot would not be switched on.
        setChatbotOn(true);
    }

    // Sets mode and style before start(), so the bot starts with both.
    void use(const QString& mode, const QString& style) {
        setConfig(QStringLiteral("ChatbotTempo"), mode);
        setConfig(QStringLiteral("Botoes"), style);
        start();
    }
    // What Ana is sent in answer to `body`, typed or sent back by a button she pressed.
    QStringList reply(const QString& body, const QString& type = typed) {
        engine.clear();
        // Enters through intake's OnGetUnReadMessages, unlike ConversationFlowTest's direct call
        // to the manager. Each call bumps the stamp. settle() then lets delayed sends, such as
        // buttons after a pause, go out before the sends are read.
        bot->intake().OnGetUnReadMessages(Inbox{}.chat(ana).msg(body, ++m_stamp, type).list());
        settle();
        return engine.sends();
    }
    // Fails the test unless exactly one installed row has this identifier and its message is not
    // blank. It returns an empty string when there is no row, so the comparison that follows fails
    // instead of reading a missing row.
    QString entryText(const QString& identificacao) {
        const ResultSet rows = db->select(
            QStringLiteral("select Mensagem from tab_chatbot where Identificacao = :SId"),
            {{QStringLiteral("SId"), identificacao}});
        EXPECT_EQ(rows.count(), 1) << identificacao.toStdString();
        const QString found = rows.isEmpty() ? QString{} : rows.text(0, QStringLiteral("Mensagem"));
        EXPECT_FALSE(found.trimmed().isEmpty()) << identificacao.toStdString();
        return found;
    }
    // Labels of the installed root buttons, in the order the select returns them, joined as the
    // buttons text expects them.
    QString menuButtons() {
        const ResultSet rows = db->select(
            QStringLiteral("select Rotulo from tab_auxbotoes where IdentificaBotao = '0'"));
        QStringList rotulos;
        for (int row = 0; row < rows.count(); ++row)
            rotulos << rows.text(row, QStringLiteral("Rotulo"));
        return rotulos.join(QStringLiteral(", "));
    }
    // Table and condition are pasted into the SQL as given.
    int count(const QString& table, const QString& where) {
        return rows(QStringLiteral("select * from %1 where %2").arg(table, where));
    }

private:
    double m_stamp{};
};

// Each test runs once for each backend.
INSTANTIATE_TEST_SUITE_P(Backends, InstalledRepliesTest, bothBackends(), backendName);

// Answered by a start word the greeting goes out as text alone and names its options as
// words; a new conversation gets the menu with its buttons, or with numbered lines.
TEST_P(InstalledRepliesTest, AGreetingGetsTheMenuAndItsFirstOptionAnAnswer) {
    struct Case {
        const char* name;
        QString mode;
        QString style;
        QString greeting;
        std::function<QString()> menu;
        QString choice;
        QString choiceType;
    };
    // Typed choices in direct mode match the "Horário" identifier in lower or upper case. In
    // managed mode they match by the pressed label or, with numbered lines, by the number "1". In
    // the last case "0" is sent as an identifier and the menu goes with buttons, with the final
    // buttonsText argument set true.
    const QList<Case> cases{
        {"direct, interactive", direct, interactive, QStringLiteral("oi"),
         [this] { return text(ana, entryText(QStringLiteral("0"))); }, QStringLiteral("horário"),
         typed},
        {"direct, numbered", direct, numbered, QStringLiteral("Oi"),
         [this] { return text(ana, entryText(QStringLiteral("0"))); }, QStringLiteral("HORÁRIO"),
         typed},
        {"managed, interactive", managed, interactive, QStringLiteral("oi"),
         [this] { return buttonsText(ana, entryText(QStringLiteral("0")), menuButtons()); },
         QStringLiteral("Horário"), pressed},
        {"managed, numbered", managed, numbered, QStringLiteral("oi"),
         [this] {
             // The numbered style appends one "n - label" line per installed menu button after a
             // blank line.
             return text(ana, entryText(QStringLiteral("0")) +
                                  QStringLiteral("\n\n1 - Horário\n2 - Pedidos\n3 - Atendente"));
         },
         QStringLiteral("1"), typed},
        {"direct, the menu by its identifier", direct, interactive, QStringLiteral("0"),
         [this] { return buttonsText(ana, entryText(QStringLiteral("0")), menuButtons(), true); },
         QStringLiteral("Horário"), pressed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use(c.mode, c.style);
        EXPECT_EQ(reply(c.greeting), QStringList{c.menu()});
        EXPECT_EQ(reply(c.choice, c.choiceType),
                  QStringList{text(ana, entryText(QStringLiteral("Horário")))});
        // Each case gets a bot started with its own mode and style.
        bot.reset();
    }
}

TEST_P(InstalledRepliesTest, EveryMenuOptionReachesItsEntryInBothFormsOfButtons) {
    struct Option {
        QString number;
        QString label;
    };
    const QList<Option> options{{QStringLiteral("1"), QStringLiteral("Horário")},
                                {QStringLiteral("2"), QStringLiteral("Pedidos")},
                                {QStringLiteral("3"), QStringLiteral("Atendente")}};
    // Managed mode only. Options are chosen by number in the numbered style and by pressing the
    // label in the interactive style.
    for (const QString& style : {interactive, numbered}) {
        SCOPED_TRACE(style.toStdString());
        // Emptied so the queue count below reflects only this style's "Atendente" choice.
        sql(QStringLiteral("delete from tab_solicitacaoAtendimentoChat"));
        use(managed, style);
        // The greeting opens the conversation; its menu is not checked here.
        reply(QStringLiteral("oi"));
        for (const Option& option : options) {
            SCOPED_TRACE(option.label.toStdString());
            const QStringList sent =
                style == numbered ? reply(option.number) : reply(option.label, pressed);
            EXPECT_EQ(sent, QStringList{text(ana, entryText(option.label))});
        }
        // Only the third option writes a row, so exactly one pending request remains after the
        // three choices.
        EXPECT_EQ(count(QStringLiteral("tab_solicitacaoAtendimentoChat"),
                        QStringLiteral("StatusAtendimento = false")),
                  1)
            << "the attendant option queues the customer";
        bot.reset();
    }
}

TEST_P(InstalledRepliesTest, AGradeIsThankedAndRecordedAndTheExitWordSaysGoodbye) {
    struct Case {
        const char* name;
        QString mode;
        QString message;
        QString entry;
        QString table;
        QString recorded;
    };
    const QString grades = QStringLiteral("tab_avaliacaoChatbot");
    const QString doNotSend = QStringLiteral("tab_numeronaoenvio");
    // Grades are sent in mixed case and match their upper-case entries. Each grade adds one row
    // with the upper-case grade; the exit word adds the contact's number to the do-not-send table
    // in either mode.
    const QList<Case> cases{
        {"ótimo", direct, QStringLiteral("ótimo"), QStringLiteral("ÓTIMO"), grades,
         QStringLiteral("Nota = 'ÓTIMO'")},
        {"Regular", direct, QStringLiteral("Regular"), QStringLiteral("REGULAR"), grades,
         QStringLiteral("Nota = 'REGULAR'")},
        {"Ruim", direct, QStringLiteral("Ruim"), QStringLiteral("RUIM"), grades,
         QStringLiteral("Nota = 'RUIM'")},
        {"sair, direct", direct, QStringLiteral("sair"), QStringLiteral("SAIR"), doNotSend,
         QStringLiteral("Numero = '%1'").arg(ana)},
        {"Sair, managed", managed, QStringLiteral("Sair"), QStringLiteral("SAIR"), doNotSend,
         QStringLiteral("Numero = '%1'").arg(ana)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the target table so the count of 1 comes from this case alone.
        sql(QStringLiteral("delete from ") + c.table);
        use(c.mode, interactive);
        // Managed mode needs a conversation before the grade or exit word, so a greeting goes
        // first; its menu is discarded by the next reply's clear.
        if (c.mode == managed)
            reply(QStringLiteral("oi"));
        EXPECT_EQ(reply(c.message), QStringList{text(ana, entryText(c.entry))});
        EXPECT_EQ(count(c.table, c.recorded), 1);
        bot.reset();
    }
}

} // namespace
} // namespace tulipax::testing
