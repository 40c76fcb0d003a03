/*
 * Drives the composer page through ProgramDriver text commands and turns each reply into a gtest
 * assertion result, attaching the driver's last reply on failure. Steps that can raise windows
 * drain the message boxes afterwards and fail when any appeared. The file also seeds the exit-list
 * tables through a caller-supplied SQL runner, writes import workbooks, and splits the simulator's
 * outbox into consecutive runs per chat.
 */
#include "CampaignSteps.h"

#include "data/Database.h"
#include "support/WorkbookCells.h"

namespace tulipax::e2e {
namespace {

const QString kCompletion = QStringLiteral("Campanha concluída: ");

::testing::AssertionResult failed(ProgramDriver& program, const QString& step) {
    // Uses lastReply, so it must be called right after the failing command, before another command
    // replaces that reply.
    return ::testing::AssertionFailure()
           << step.toStdString() << ": " << program.lastReply().toStdString();
}

} // namespace

void seedExitList(const std::function<void(const QString&)>& sql, const QString& optOut,
                  const QStringList& doNotSend) {
    // Deleting first makes reseeding repeatable: codes 1 and 2 are never inserted twice.
    sql(QStringLiteral("delete from tab_habilitasaida"));
    sql(QStringLiteral("insert into tab_habilitasaida (Codigo, Ligado) values (1, true)"));
    sql(QStringLiteral("insert into tab_habilitasaida (Codigo, Ligado) values (2, false)"));
    // Dropping the old IDENTIFICAMSG row leaves exactly one opt-out text after the insert.
    sql(QStringLiteral("delete from tab_chatbot where Identificacao = 'IDENTIFICAMSG'"));
    sql(QStringLiteral("insert into tab_chatbot (Identificacao, Mensagem) values "
                       "('IDENTIFICAMSG', %1)")
            .arg(jetLiteral(optOut)));
    // Existing tab_numeronaoenvio rows are kept; an empty list adds nothing.
    for (const QString& chatId : doNotSend)
        sql(QStringLiteral("insert into tab_numeronaoenvio (Numero) values (%1)")
                .arg(jetLiteral(chatId)));
}

void writeWorkbook(const QString& path, const QList<QStringList>& rows) {
    tulipax::testing::writeRows(path, rows, {QStringLiteral("Campanha"), {0}, false, false});
}

::testing::AssertionResult openComposer(ProgramDriver& program) {
    if (!program.act(QStringLiteral("click Envio WhatsApp")))
        return failed(program, QStringLiteral("Envio WhatsApp"));
    const QStringList boxes = program.drainDialogs();
    if (!boxes.isEmpty())
        return ::testing::AssertionFailure() << "opening the composer showed "
                                             << boxes.join(QStringLiteral(" // ")).toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult showGroupTab(ProgramDriver& program) {
    const QString line = QStringLiteral("choose pageTabs Envio de mensagens em Grupos");
    return program.command(line) == QLatin1String("ok") ? ::testing::AssertionSuccess()
                                                        : failed(program, line);
}

::testing::AssertionResult importWorkbook(ProgramDriver& program, const QString& workbook) {
    if (!program.chooseFile(QStringLiteral("click Importar"), workbook))
        return failed(program, QStringLiteral("Importar ") + workbook);
    // The list is read off the window's thread; the grid is filled once it is read.
    if (!waitFor([&] { return program.rows(QStringLiteral("destinatarios")) > 1; }, 60000))
        return failed(program, QStringLiteral("reading ") + workbook);
    const QStringList boxes = program.drainDialogs();
    if (!boxes.isEmpty())
        return ::testing::AssertionFailure()
               << "the import showed " << boxes.join(QStringLiteral(" // ")).toStdString();
    return ::testing::AssertionSuccess();
}

QStringList attachFile(ProgramDriver& program, const QString& file) {
    // ADD_FAILURE records a non-fatal failure, so the test goes on with an empty list of boxes.
    if (!program.chooseFile(QStringLiteral("doubleclick pictureBox"), file)) {
        ADD_FAILURE() << "attaching " << file.toStdString() << ": "
                      << program.lastReply().toStdString();
        return {};
    }
    return program.drainDialogs();
}

::testing::AssertionResult writeMessage(ProgramDriver& program, const QString& message) {
    QString typed = message;
    // A command is a single line, so newlines are sent as a literal backslash-n. The memo is
    // compared with that escaped form, so "a\nb" is expected back with a backslash and n.
    typed.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    const QString line = QStringLiteral("type mensagem ") + typed;
    if (program.command(line) != QLatin1String("ok"))
        return failed(program, line);
    if (program.text(QStringLiteral("mensagem")) != typed)
        return ::testing::AssertionFailure()
               << "the memo holds " << program.text(QStringLiteral("mensagem")).toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult createTag(ProgramDriver& program, const QString& tag) {
    const QString line = QStringLiteral("type nomeTag ") + tag;
    if (program.command(line) != QLatin1String("ok"))
        return failed(program, line);
    return acted(program, QStringLiteral("click Criar Tag"));
}

::testing::AssertionResult clickSend(ProgramDriver& program) {
    return acted(program, QStringLiteral("click Enviar"));
}

QString waitForCompletion(ProgramDriver& program, int capMs) {
    QString box;
    // The wait's result is ignored: on timeout the last dialog seen is still returned.
    waitFor(
        [&] {
            box = program.dialog();
            return box.contains(kCompletion);
        },
        capMs);
    // Keeps the text after the first '|', so "Title|Campanha concluída: 3" gives "Campanha
    // concluída: 3". A dialog without '|' gives an empty string.
    return box.section(QLatin1Char('|'), 1);
}

QStringList gridColumn(ProgramDriver& program, int column, int rows) {
    QStringList cells;
    for (int row = 1; row <= rows; ++row)
        cells << program.command(QStringLiteral("cell destinatarios %1 %2").arg(row).arg(column))
                     .mid(3);
    return cells;
}

QDateTime bannerTime(const QString& banner) {
    // Takes the text after the first " em ", and left(16) keeps exactly "dd/MM/yyyy hh:mm". A
    // banner without " em " gives an empty string and an invalid QDateTime.
    return QDateTime::fromString(banner.section(QStringLiteral(" em "), 1).left(16),
                                 QStringLiteral("dd/MM/yyyy hh:mm"));
}

QList<Delivery> deliveriesOf(const QList<sim::SentMessage>& outbox) {
    QList<Delivery> deliveries;
    for (const sim::SentMessage& message : outbox) {
        // A new delivery starts only when the recipient differs from the previous message's, so an
        // outbox A, A, B, A gives three deliveries: A(2), B(1), A(1).
        if (deliveries.isEmpty() || deliveries.back().chat != message.to)
            deliveries.append({message.to, {}});
        deliveries.back().messages.append(message);
    }
    return deliveries;
}

QStringList chatsOf(const QList<Delivery>& deliveries) {
    QStringList chats;
    for (const Delivery& delivery : deliveries)
        chats << delivery.chat;
    return chats;
}

std::string lines(const QStringList& list) {
    // Each entry, the last included, ends with a newline, so an empty list gives "\n".
    return QString{list.join(QLatin1Char('\n')) + QLatin1Char('\n')}.toStdString();
}

} // namespace tulipax::e2e
