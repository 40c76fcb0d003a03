// An SMS campaign as the user runs it: the modem activated on its port, the list imported from
// a workbook, two tags, the message typed and sent; checked against what the modem was asked
// to send. The modem is the fake one on a pseudo-terminal, in a process of its own.
#include "ProgramFixture.h"

#include "support/WorkbookCells.h"

#include <QProcess>

#include <string>
#include <utility>
#include <vector>

namespace tulipax::e2e {
namespace {

using Sent = std::vector<std::pair<std::string, std::string>>;

// The number the modem refuses to send to, with "+CMS ERROR: 500".
const QString kRefusedNumber = QStringLiteral("5511900000000");

// The list as the user keeps it: a header row, the numbers in column A and the tag values
// after them, untrimmed as typed.
const QList<QStringList> kNumberList = {
    {QStringLiteral("Telefone"), QStringLiteral("Nome"), QStringLiteral("Cidade")},
    {QStringLiteral("5511988881111"), QStringLiteral("Ana "), QStringLiteral("Rio")},
    {QStringLiteral(" 5521977772222 "), QStringLiteral("Bruno"), QStringLiteral("Niteroi")},
    {kRefusedNumber, QStringLiteral("Carla"), QStringLiteral("Santos")},
    {QStringLiteral("5531966663333"), {}, {}},
};

const QString kMessage = QStringLiteral("Ola #nome de #cidade, seu pedido chegou");
// Each tag replaced by the row's trimmed value; the header row and the refused number are
// not among them.
const Sent kExpectedSent{{"5511988881111", "Ola Ana de Rio, seu pedido chegou"},
                         {"5521977772222", "Ola Bruno de Niteroi, seu pedido chegou"},
                         {"5531966663333", "Ola  de , seu pedido chegou"}};

// The fake modem program, its port and the messages it took, as it prints them.
class ModemProcess final {
public:
    explicit ModemProcess(const QStringList& arguments) {
        m_process.start(QStringLiteral(TULIPAX_FAKE_MODEM_PATH), arguments);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process,
                         [this] { m_output += m_process.readAllStandardOutput(); });
        waitFor([&] { return !port().isEmpty() || m_process.state() == QProcess::NotRunning; },
                10000);
    }
    ~ModemProcess() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    QString port() const { return valuesAfter("tulipax-fake-modem: ").value(0); }

    Sent sent() const {
        Sent messages;
        for (const QString& line : valuesAfter("enviada para "))
            messages.emplace_back(line.section(QStringLiteral(": "), 0, 0).toStdString(),
                                  line.section(QStringLiteral(": "), 1).toStdString());
        return messages;
    }

private:
    QStringList valuesAfter(const char* prefix) const {
        QStringList values;
        for (const QString& line : QString::fromUtf8(m_output).split(u'\n'))
            if (line.startsWith(QLatin1String(prefix)))
                values << line.mid(qsizetype(qstrlen(prefix)));
        return values;
    }

    QProcess m_process;
    QByteArray m_output;
};

TEST_F(ProgramEndToEnd, SmsCampaignThroughTheFakeModem) {
    const ModemProcess modem{{QStringLiteral("--fail"), kRefusedNumber + QStringLiteral(":500")}};
    ASSERT_FALSE(modem.port().isEmpty()) << "the fake modem did not start";
    const QString list = home.filePath(QStringLiteral("clientes.xlsx"));
    tulipax::testing::writeRows(list, kNumberList, ExportOptions{QStringLiteral("Lista")});
    // Pauses of up to 25 s before each message, taken in milliseconds.
    program->setEnvironment(QStringLiteral("TULIPAX_TEST_CAMPAIGN_SPEED"), QStringLiteral("500"));
    start();

    // The modem window comes with the page; its port search cannot know a pseudo-terminal,
    // so the user types the port.
    EXPECT_TRUE(visit({QStringLiteral("SMS")}).isEmpty());
    ASSERT_TRUE(program->act(QStringLiteral("type portBox ") + modem.port()));
    program->grab(QStringLiteral("modem"));
    ASSERT_TRUE(program->act(QStringLiteral("click Ativar")));
    EXPECT_EQ(program->nextBox().toStdString(), "Modem ativo com sucesso");

    ASSERT_TRUE(program->chooseFile(QStringLiteral("click Importar Lista"), list))
        << program->lastReply().toStdString();
    ASSERT_TRUE(waitFor([&] { return program->rows(QStringLiteral("numberGrid")) == 4; }))
        << program->dialog().toStdString();
    for (const QString& tag : {QStringLiteral("#nome"), QStringLiteral("#cidade")}) {
        ASSERT_TRUE(program->act(QStringLiteral("type tagNameEdit ") + tag));
        ASSERT_TRUE(program->act(QStringLiteral("click Adicionar Tag")));
    }
    ASSERT_EQ(program->rows(QStringLiteral("tags")), 2);
    ASSERT_TRUE(program->act(QStringLiteral("type messageMemo ") + kMessage));
    program->grab(QStringLiteral("lista"));

    ASSERT_TRUE(program->act(QStringLiteral("click Enviar")));
    // The refused row is told and skipped; the campaign waits for the box, then goes on to
    // the last row.
    ASSERT_TRUE(waitFor([&] { return !program->dialog().isEmpty(); }));
    program->grab(QStringLiteral("linha-recusada"));
    waitFor([&] { return modem.sent().size() >= 2; }, 5000);
    EXPECT_EQ(modem.sent().size(), 2u);
    // The box says why: the modem's own answer.
    const QString refused = program->nextBox();
    EXPECT_TRUE(refused.startsWith(QStringLiteral(
        "Ao enviar a mensagem de SMS número 3 foi detectado um erro e a mensagem não "
        "será enviada. Continue\\n\\nMotivo: ")))
        << refused.toStdString();
    const QString closing = program->nextBox();
    EXPECT_TRUE(closing.contains(QStringLiteral("enviadas"))) << closing.toStdString();
    waitFor([&] { return modem.sent().size() >= kExpectedSent.size(); }, 10000);
    EXPECT_EQ(modem.sent(), kExpectedSent);

    // Back to idle: message and rows emptied (the rows stay), the current tag gone.
    EXPECT_EQ(program->command(QStringLiteral("text messageMemo")).toStdString(), "ok");
    EXPECT_EQ(program->rows(QStringLiteral("numberGrid")), 4);
    EXPECT_EQ(program->command(QStringLiteral("cell numberGrid 0 0")).toStdString(), "ok");
    EXPECT_EQ(program->rows(QStringLiteral("tags")), 1);
    EXPECT_EQ(program->text(QStringLiteral("Enviar")).toStdString(), "Enviar");
    program->grab(QStringLiteral("enviado"));
    closeProgram();
}

} // namespace
} // namespace tulipax::e2e
