// The keyword engine's two stages, its file and voice-note answers, the attendance request
// and the rating and do-not-send records.
#include "ChatbotFixture.h"

#include <QFile>

namespace tulipax::testing {
namespace {

// Calls the keyword engine's VerificaPalavraChave directly, so no conversation or manager is
// involved.
class KeywordEngineTest : public ChatbotFixture {
protected:
    bool check(const QString& message, const QString& to = ana) {
        // The second argument is empty and the contact's name is "Ana". The result tells whether
        // any start word or identifier matched.
        return bot->keywords().VerificaPalavraChave(message, {}, to, QStringLiteral("Ana"));
    }
    // The expected send for a file with a caption, in the engine's file format.
    QString file(const QString& to, const QString& path, const QString& caption) const {
        return QStringLiteral("file %1|%2|123|%3|-").arg(to, path, caption);
    }
    // Writes the bytes to a file in the test's home directory and returns its path; the test fails
    // if the file cannot be opened.
    QString recording(const QString& name, const QByteArray& content) {
        const QString path = QDir{home.path()}.filePath(name);
        QFile out{path};
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    }
};

INSTANTIATE_TEST_SUITE_P(Backends, KeywordEngineTest, bothBackends(), backendName);

// Start words and identifiers are matched by different rules, which the cases show. "Oi " matches
// the start word "Oi" but "oi" does not, so start words are case-sensitive. Identifiers match in
// any case and with accents ("promoção" matches both "Promoção" and "PROMOÇÃO"), but not " menu"
// with a leading space. Every match answers, so duplicates send twice and an identifier equal to a
// start word sends the root and then the entry.
TEST_P(KeywordEngineTest, StartWordsAndIdentifiersAnswerByTheirOwnComparison) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QString message;
        QStringList sends;
    };
    const QString root = QStringLiteral("Menu principal");
    const QList<Case> cases{
        {"start word with a trailing space",
         [this] { addStartWord(QStringLiteral("Oi")); },
         QStringLiteral("Oi "),
         {QStringLiteral("text %1|Menu principal|createChat: true|").arg(ana)}},
        {"start word in another case",
         [this] { addStartWord(QStringLiteral("Oi")); },
         QStringLiteral("oi"),
         {}},
        {"identifier in another case",
         [this] {
             addEntry({QStringLiteral("MENU"), QStringLiteral("M")});
         },
         QStringLiteral("menu"),
         {QStringLiteral("text %1|M|createChat: true|").arg(ana)}},
        {"identifier with a leading space",
         [this] {
             addEntry({QStringLiteral("MENU"), QStringLiteral("M")});
         },
         QStringLiteral(" menu"),
         {}},
        {"two entries with one identifier",
         [this] {
             addEntry({QStringLiteral("2"), QStringLiteral("primeira")});
             addEntry({QStringLiteral("2"), QStringLiteral("segunda")});
         },
         QStringLiteral("2"),
         {QStringLiteral("text %1|primeira|createChat: true|").arg(ana),
          QStringLiteral("text %1|segunda|createChat: true|").arg(ana)}},
        {"start word equal to an identifier",
         [this] {
             addStartWord(QStringLiteral("ajuda"));
             addEntry({QStringLiteral("AJUDA"), QStringLiteral("Como ajudar?")});
         },
         QStringLiteral("ajuda"),
         {QStringLiteral("text %1|Menu principal|createChat: true|").arg(ana),
          QStringLiteral("text %1|Como ajudar?|createChat: true|").arg(ana)}},
        {"two equal start words answer twice",
         [this] {
             addStartWord(QStringLiteral("oi"));
             addStartWord(QStringLiteral(" oi"));
         },
         QStringLiteral("oi"),
         {QStringLiteral("text %1|Menu principal|createChat: true|").arg(ana),
          QStringLiteral("text %1|Menu principal|createChat: true|").arg(ana)}},
        {"the root by its identifier, with buttons",
         [this] {
             addButton(QStringLiteral("0"), QStringLiteral("1"));
             addButton(QStringLiteral("0"), QStringLiteral("2"));
         },
         QStringLiteral("0"),
         {QStringLiteral("text %1|Menu principal|useTemplateButtons: true,createChat: "
                         "true,buttons:[%2, %3]|123")
              .arg(ana, button(QStringLiteral("1")), button(QStringLiteral("2")))}},
        {"a file entry with buttons sends the file only",
         [this] {
             addEntry({QStringLiteral("PDF"), QStringLiteral("Segue"), QStringLiteral("/f.pdf")});
             addButton(QStringLiteral("PDF"), QStringLiteral("ok"));
         },
         QStringLiteral("pdf"),
         {QStringLiteral("file %1|/f.pdf|123|Segue|-").arg(ana)}},
        {"identifiers of other cases and accents, in table order",
         [this] {
             addEntry({QStringLiteral("Promoção"), QStringLiteral("primeira")});
             addEntry({QStringLiteral("X"), QStringLiteral("outra")});
             addEntry({QStringLiteral("PROMOÇÃO"), QStringLiteral("segunda")});
         },
         QStringLiteral("promoção"),
         {QStringLiteral("text %1|primeira|createChat: true|").arg(ana),
          QStringLiteral("text %1|segunda|createChat: true|").arg(ana)}},
        {"no match", [] {}, QStringLiteral("qualquer"), {}},
        // An image or a voice note comes with an empty body.
        {"an empty start word and an empty body",
         [this] { addStartWord(QString{}); },
         QString{},
         {}},
        {"a blank start word and a blank body",
         [this] { addStartWord(QStringLiteral("  ")); },
         QStringLiteral(" "),
         {}},
    };
    // Every case starts from a table holding only the root entry "0" plus its own rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("delete from tab_chatbot"));
        sql(QStringLiteral("delete from tab_chatbotmsg"));
        sql(QStringLiteral("delete from tab_auxbotoes"));
        addEntry({QStringLiteral("0"), root});
        c.setUp();
        engine.clear();
        start();
        // The result is true exactly when something was sent.
        EXPECT_EQ(check(c.message), !c.sends.isEmpty());
        EXPECT_EQ(engine.sends(), c.sends);
    }
}

// The editor's changes reach the very next message: nothing of the table is kept.
TEST_P(KeywordEngineTest, AnEditOfTheReplyTableAppliesToTheNextMessage) {
    // Each check reads the table again. The update, the insert and the delete each take effect on
    // the next check without restarting the bot.
    addEntry({QStringLiteral("2"), QStringLiteral("antes")});
    start();
    EXPECT_TRUE(check(QStringLiteral("2")));
    sql(QStringLiteral("update tab_chatbot set Mensagem = 'depois' where Identificacao = '2'"));
    addEntry({QStringLiteral("3"), QStringLiteral("nova")});
    EXPECT_TRUE(check(QStringLiteral("2")));
    EXPECT_TRUE(check(QStringLiteral("3")));
    sql(QStringLiteral("delete from tab_chatbot where Identificacao = '3'"));
    // The deleted identifier no longer matches, and nothing is added to the three sends.
    EXPECT_FALSE(check(QStringLiteral("3")));
    EXPECT_EQ(engine.sends(),
              (QStringList{QStringLiteral("text %1|antes|createChat: true|").arg(ana),
                           QStringLiteral("text %1|depois|createChat: true|").arg(ana),
                           QStringLiteral("text %1|nova|createChat: true|").arg(ana)}));
}

TEST_P(KeywordEngineTest, ButtonsFollowThePhoneType) {
    addEntry({QStringLiteral("PLANOS"), QStringLiteral("Escolha")});
    addButton(QStringLiteral("PLANOS"), QStringLiteral("Mensal"));
    // Only "iPhone" gets plain buttons; "Android" and an empty phone type get template buttons.
    for (const auto& [phone, templated] :
         {std::pair{QStringLiteral("iPhone"), false}, std::pair{QStringLiteral("Android"), true},
          std::pair{QString{}, true}}) {
        SCOPED_TRACE(phone.toStdString());
        engine.clear();
        // The third argument gives the phone type; the first two are kept the same for every phone
        // type.
        start(1200, 600000, phone);
        check(QStringLiteral("planos"));
        EXPECT_EQ(engine.sends(),
                  QStringList{buttonsText(ana, QStringLiteral("Escolha"),
                                          button(QStringLiteral("Mensal")), templated)});
        // The engine keeps the button list it built for the last answer.
        EXPECT_EQ(bot->keywords().VarBotoes(), button(QStringLiteral("Mensal")));
    }
}

// A grade is recorded only when a matching entry exists. "Ruim" has none here, so it returns false
// and adds no row. Each row holds the upper-case identifier, the contact's number, the name passed
// to check and the fixture clock's time.
TEST_P(KeywordEngineTest, AGradeIsRecordedThroughItsEntryOnly) {
    addEntry({QStringLiteral("ÓTIMO"), QStringLiteral("Que bom!")});
    addEntry({QStringLiteral("REGULAR"), QStringLiteral("Vamos melhorar")});
    start();
    EXPECT_TRUE(check(QStringLiteral("ótimo")));
    EXPECT_TRUE(check(QStringLiteral("Regular")));
    EXPECT_FALSE(check(QStringLiteral("Ruim")));
    EXPECT_EQ(engine.sends(), (QStringList{text(ana, QStringLiteral("Que bom!")),
                                           text(ana, QStringLiteral("Vamos melhorar"))}));
    const ResultSet grades =
        select(QStringLiteral("select * from tab_avaliacaoChatbot order by Cod"));
    ASSERT_EQ(grades.count(), 2);
    EXPECT_EQ(grades.text(0, QStringLiteral("Nota")), QStringLiteral("ÓTIMO"));
    EXPECT_EQ(grades.text(0, QStringLiteral("NumFone")), ana);
    EXPECT_EQ(grades.text(0, QStringLiteral("NomeCliente")), QStringLiteral("Ana"));
    EXPECT_EQ(grades.dateTime(0, QStringLiteral("DataNota")),
              (QDateTime{QDate{2026, 3, 4}, QTime{9, 0}}));
    EXPECT_EQ(grades.text(1, QStringLiteral("Nota")), QStringLiteral("REGULAR"));
}

// A blank reply is never handed to the engine, which would refuse it with an error box:
// nothing goes out, and what the entry stands for (a grade, an exit) is still recorded.
TEST_P(KeywordEngineTest, ABlankReplySendsNothingAndItsRecordIsStillWritten) {
    struct Case {
        const char* name;
        QString id;
        QString message;
        bool buttons;
        QString style;
        QStringList sends;
        QString recorded;
    };
    // Same value as the file-level constant in InstalledRepliesTest, declared locally here.
    const QString interactive = QStringLiteral("Interativos");
    // A blank message suppresses the text send, yet the exit and the grade still write their rows.
    // Interactive buttons without a text send nothing, but numbered buttons send their "1 -
    // Vendas" lines as a text of their own. In the last two cases recorded is empty, so no row is
    // checked.
    const QList<Case> cases{
        {"exit",
         QStringLiteral("SAIR"),
         QStringLiteral("sair"),
         false,
         interactive,
         {},
         QStringLiteral("select * from tab_numeronaoenvio")},
        {"grade",
         QStringLiteral("ÓTIMO"),
         QStringLiteral("Ótimo"),
         false,
         interactive,
         {},
         QStringLiteral("select * from tab_avaliacaoChatbot where Nota = 'ÓTIMO'")},
        {"interactive buttons need a text",
         QStringLiteral("MENU"),
         QStringLiteral("menu"),
         true,
         interactive,
         {},
         {}},
        {"numbered buttons are a text of their own",
         QStringLiteral("MENU"),
         QStringLiteral("menu"),
         true,
         QStringLiteral("Texto numerado"),
         {text(ana, QStringLiteral("1 - Vendas"))},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("delete from tab_chatbot"));
        sql(QStringLiteral("delete from tab_auxbotoes"));
        // The message holds only spaces and a newline, which counts as blank.
        addEntry({c.id, QStringLiteral(" \n ")});
        if (c.buttons)
            addButton(c.id, QStringLiteral("Vendas"));
        setConfig(QStringLiteral("Botoes"), c.style);
        engine.clear();
        start();
        // The match still reports true even though nothing may be sent.
        EXPECT_TRUE(check(c.message));
        EXPECT_EQ(engine.sends(), c.sends);
        if (!c.recorded.isEmpty()) {
            EXPECT_EQ(rows(c.recorded), 1);
        }
    }
}

// Two voice-note entries share the identifier "AUDIO". The one whose file exists sends a
// keep-alive, a recording notice carrying its "12" and the content as data. The one pointing at a
// missing file adds nothing, and neither entry's text goes out.
TEST_P(KeywordEngineTest, AVoiceNoteEntryAnnouncesTheRecordingAndSendsItsContent) {
    // 100 bytes give 136 Base64 characters, which the data send breaks after the first 76 with
    // "\r\n", leaving 60 on the second line.
    const QByteArray content(100, '\x7f');
    addEntry({QStringLiteral("AUDIO"), QStringLiteral("ignorado"),
              recording(QStringLiteral("voz.ogg"), content), false, true, QStringLiteral("12")});
    addEntry({QStringLiteral("AUDIO"), QStringLiteral("sumiu"),
              QDir{home.path()}.filePath(QStringLiteral("nao-existe.ogg")), false, true,
              QStringLiteral("3")});
    start();
    EXPECT_TRUE(check(QStringLiteral("audio")));
    const QString base64 = QString::fromLatin1(content.toBase64());
    EXPECT_EQ(
        engine.sends(),
        (QStringList{QStringLiteral("keepAlive true"), QStringLiteral("recording %1|12|").arg(ana),
                     QStringLiteral("data %1|%2\r\n%3|type: \"audio\", isPtt: true|123")
                         .arg(ana, base64.left(76), base64.mid(76))}));
}

// An attendance entry plays the sound, raises one alert and queues one pending request. A text
// entry's alert is "name / number", a file entry's alert is a sentence naming the request, and
// clicking either opens the attendance list once.
TEST_P(KeywordEngineTest, AnAttendanceRequestRingsAlertsAndQueuesTheContact) {
    struct Case {
        const char* name;
        QString file;
        QString alert;
    };
    const QList<Case> cases{
        {"text entry", {}, QStringLiteral("Ana / %1.  Deseja abrir agora?.").arg(ana)},
        {"file entry", QStringLiteral("/tabela.pdf"),
         QStringLiteral("Ana Solicitou atendimento com o número %1.  Deseja abrir agora?.")
             .arg(ana)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("delete from tab_chatbot"));
        sql(QStringLiteral("delete from tab_solicitacaoAtendimentoChat"));
        platform.desktop.alerts.clear();
        // The fourth field, true, makes this an attendance entry; the optional file path comes
        // before it.
        addEntry({QStringLiteral("ATENDENTE"), QStringLiteral("Já chamamos"), c.file, true});
        start();
        check(QStringLiteral("atendente"));
        EXPECT_EQ(platform.desktop.sounds.last(), QStringLiteral("/data/MSN.mp3"));
        ASSERT_EQ(platform.desktop.alerts.size(), 1);
        EXPECT_EQ(platform.desktop.alerts[0].caption, QStringLiteral("Solicitação de atendimento"));
        EXPECT_EQ(platform.desktop.alerts[0].text, c.alert);
        // Counter taken before the click, so the check sees exactly one opening.
        const int opened = attendanceListOpened;
        platform.desktop.alerts[0].onClick();
        EXPECT_EQ(attendanceListOpened, opened + 1);
        const ResultSet requests = select(QStringLiteral("select * from "
                                                         "tab_solicitacaoAtendimentoChat"));
        ASSERT_EQ(requests.count(), 1);
        EXPECT_EQ(requests.text(0, QStringLiteral("Nome")), QStringLiteral("Ana"));
        EXPECT_EQ(requests.text(0, QStringLiteral("NumeroTelefone")), ana);
        // The request is queued as not yet attended, with the fixture clock's time as its date.
        EXPECT_FALSE(requests.flag(0, QStringLiteral("StatusAtendimento")));
        EXPECT_EQ(requests.dateTime(0, QStringLiteral("Data")),
                  (QDateTime{QDate{2026, 3, 4}, QTime{9, 0}}));
    }
}

// The root entry is both a file and an attendance entry, and two identical "oi" start words match
// it. The file or voice note still goes once per message, while an attendance request is added for
// each matching start word.
TEST_P(KeywordEngineTest, TheRootFileGoesOncePerMessageWhateverTheStartWords) {
    struct Case {
        const char* name;
        bool audio;
        QStringList sends;
    };
    // A three-byte file. The voice-note case sends it as one unbroken Base64 line, and its
    // recording notice carries 0 because this entry gives no value there.
    const QString path = recording(QStringLiteral("menu.ogg"), QByteArray{"abc"});
    const QList<Case> cases{
        {"file", false, {QStringLiteral("file %1|%2|123|Menu|-").arg(ana, path)}},
        {"voice note",
         true,
         {QStringLiteral("keepAlive true"), QStringLiteral("recording %1|0|").arg(ana),
          QStringLiteral("data %1|YWJj|type: \"audio\", isPtt: true|123").arg(ana)}},
    };
    addStartWord(QStringLiteral("oi"));
    addStartWord(QStringLiteral("oi"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("delete from tab_chatbot"));
        sql(QStringLiteral("delete from tab_solicitacaoAtendimentoChat"));
        addEntry({QStringLiteral("0"), QStringLiteral("Menu"), path, true, c.audio});
        engine.clear();
        start();
        EXPECT_TRUE(check(QStringLiteral("oi")));
        EXPECT_EQ(engine.sends(), c.sends);
        // The attendance request is raised for every matching start word.
        EXPECT_EQ(rows(QStringLiteral("select * from tab_solicitacaoAtendimentoChat")), 2);
        // A second message sends the file once again, unchanged.
        engine.clear();
        check(QStringLiteral("oi"));
        EXPECT_EQ(engine.sends(), c.sends);
    }
}

} // namespace
} // namespace tulipax::testing
