#pragma once

#include "ProgramDriver.h"

#include "sim/SentMessage.h"
#include "sim/SimServer.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tulipax::e2e {

// What the phone's side was sent, one message a line, for a failure message.
std::string describe(const QList<sim::SentMessage>& messages);
// The messages of the outbox sent to one chat, in order.
QList<sim::SentMessage> sentTo(const QList<sim::SentMessage>& outbox, const QString& chatId);
// Whether the chat was sent a message whose text holds `text`.
bool received(const sim::SimServer& sim, const QString& chatId, const QString& text);

// A fresh data root with the installation step run, the in-process simulator listening and
// a driver for the real program pointed at it. Each scenario of the suite builds on it.
class ProgramEndToEnd : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A driver for one more start of the program on the same data root and simulator.
    std::unique_ptr<ProgramDriver> makeDriver();
    QString databaseFile() const;

    // Statements on the data root's database while the program is not running.
    void sql(const QString& statement);
    bool chatbotOn();

    // Starts the program; the boxes it shows before the window is idle, answered.
    QStringList start();
    // Opens each page from the side panel; the boxes that opening showed, answered.
    QStringList visit(const QStringList& pages);
    // Closing asks first; the user confirms.
    void closeProgram();
    // Double-clicks the logo, lets the phone scan the code, waits for the account header.
    void logIn();

    QTemporaryDir home;
    sim::SimServer sim;
    std::unique_ptr<ProgramDriver> program;
};

} // namespace tulipax::e2e
