#pragma once

#include "ProgramDriver.h"

#include "sim/SentMessage.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

#include <string>

namespace tulipax::e2e {

// Campaigns as a user prepares them on the composer page, and what the phone's side saw of
// them. Every step waits until the program has done it; a step that failed says what the
// program answered.

// The exit list on with its opt-out text, as the settings page leaves them; the do-not-send
// chat ids as the chatbot's exit word leaves them. `sql` runs a statement on the data root.
void seedExitList(const std::function<void(const QString&)>& sql, const QString& optOut,
                  const QStringList& doNotSend);

// A workbook as the composer imports it: the first row holds the column titles.
void writeWorkbook(const QString& path, const QList<QStringList>& rows);

// The composer page from the side panel, on its first tab (the campaign to numbers).
::testing::AssertionResult openComposer(ProgramDriver& program);
::testing::AssertionResult showGroupTab(ProgramDriver& program);
// "Importar" and the workbook chosen in the file dialog.
::testing::AssertionResult importWorkbook(ProgramDriver& program, const QString& workbook);
// A double click on the visible tab's picture box and the file chosen; returns the boxes that
// choosing it showed, answered.
QStringList attachFile(ProgramDriver& program, const QString& file);
::testing::AssertionResult writeMessage(ProgramDriver& program, const QString& message);
::testing::AssertionResult createTag(ProgramDriver& program, const QString& tag);
::testing::AssertionResult clickSend(ProgramDriver& program);
// Waits for the message that ends a campaign and returns it, left open: the grid keeps the
// campaign's statuses until it is answered.
QString waitForCompletion(ProgramDriver& program, int capMs);
// The grid's cells of `column` for rows 1 to `rows`.
QStringList gridColumn(ProgramDriver& program, int column, int rows);

// The composer's journal banner ("... em dd/MM/yyyy hh:mm: <n> de <m> enviados"): the time
// it names, invalid when it names none.
QDateTime bannerTime(const QString& banner);

// The messages of one chat that arrived one after the other.
struct Delivery {
    QString chat;
    QList<sim::SentMessage> messages;
};
// The outbox cut where the chat changes: a chat served twice, or two recipients whose
// messages interleave, show up as more than one delivery to that chat.
QList<Delivery> deliveriesOf(const QList<sim::SentMessage>& outbox);
QStringList chatsOf(const QList<Delivery>& deliveries);

// One entry a line, for comparing lists in a test with a readable failure.
std::string lines(const QStringList& list);

} // namespace tulipax::e2e
