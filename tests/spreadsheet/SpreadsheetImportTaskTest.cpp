/*
 * Tests SpreadsheetImportTask, which reads a workbook on a worker and reports back through Qt
 * signals. It sends progressed with a percentage, then one of finished, failed or cancelled, each
 * followed by ended. After finished, the grid is collected with takeGrid. QSignalSpy members
 * record every signal, and each test waits on ended rather than on time.
 */
#include "spreadsheet/SpreadsheetImportTask.h"

#include "WorkbookFiles.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tulipax {
namespace {

using testing::xlsxParts;
using testing::zipOf;

// The task is driven as a page drives it; every wait is on its signals, never on time.
class SpreadsheetImportTaskTest : public ::testing::Test {
protected:
    // 3000 one-cell rows keep the reading busy long enough to report progress and to be cancelled
    // partway.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        std::string rows;
        for (int i = 1; i <= 3000; ++i)
            rows +=
                "<x:row><x:c><x:v>55119" + std::to_string(10000000 + i) + "</x:v></x:c></x:row>";
        m_list = QDir{m_dir.path()}.filePath(QStringLiteral("lista.xlsx"));
        testing::writeFile(m_list, zipOf(xlsxParts(rows)));
    }

    QTemporaryDir m_dir;
    QString m_list;
    SpreadsheetImportTask m_task;
    // The spies are declared after m_task, so they connect to an object that already exists.
    QSignalSpy m_finished{&m_task, &SpreadsheetImportTask::finished};
    QSignalSpy m_failed{&m_task, &SpreadsheetImportTask::failed};
    QSignalSpy m_cancelled{&m_task, &SpreadsheetImportTask::cancelled};
    QSignalSpy m_ended{&m_task, &SpreadsheetImportTask::ended};
    QSignalSpy m_progressed{&m_task, &SpreadsheetImportTask::progressed};
};

TEST_F(SpreadsheetImportTaskTest, HandsOverTheGridOnceTheWholeFileWasRead) {
    ASSERT_TRUE(m_task.start(m_list));
    EXPECT_TRUE(m_task.running());
    EXPECT_FALSE(m_task.start(m_list)) << "one reading at a time";
    EXPECT_TRUE(m_finished.isEmpty()) << "nothing is handed over before the event loop runs";
    ASSERT_TRUE(m_ended.wait(10000));
    EXPECT_FALSE(m_task.running());
    EXPECT_EQ(m_finished.size(), 1);
    EXPECT_TRUE(m_failed.isEmpty());
    ASSERT_FALSE(m_progressed.isEmpty());
    EXPECT_EQ(m_progressed.last().at(0).toInt(), 100);
    // takeGrid moves the grid out: the first call returns all 3000 rows and the next returns an
    // empty grid.
    const SpreadsheetGrid grid = m_task.takeGrid();
    EXPECT_EQ(grid.rowCount(), 3000);
    EXPECT_EQ(grid.cell(2999, 0), QStringLiteral("5511910003000"));
    EXPECT_TRUE(m_task.takeGrid().isEmpty()) << "the grid was handed over";

    ASSERT_TRUE(m_task.start(m_list)) << "a new reading once the last one ended";
    ASSERT_TRUE(m_ended.wait(10000));
    EXPECT_EQ(m_finished.size(), 2);
}

TEST_F(SpreadsheetImportTaskTest, AFailureComesWithTheImportersMessage) {
    const QString missing = QDir{m_dir.path()}.filePath(QStringLiteral("nao-existe.xlsx"));
    ASSERT_TRUE(m_task.start(missing));
    ASSERT_TRUE(m_ended.wait(10000));
    ASSERT_EQ(m_failed.size(), 1);
    EXPECT_EQ(m_failed.first().at(0).toString(),
              QStringLiteral("Não foi possível ler a planilha %1: o arquivo não existe")
                  .arg(QDir::toNativeSeparators(missing)));
    EXPECT_TRUE(m_finished.isEmpty());
    EXPECT_TRUE(m_task.takeGrid().isEmpty());
}

// However far the worker got, nothing of the file reaches the owner after a cancel: given
// at once, or when the first progress shows, as a user does.
TEST_F(SpreadsheetImportTaskTest, ACancelKeepsTheFileOut) {
    // On the first pass cancel() follows start() at once. On the second pass a single-shot
    // connection cancels on the first progressed signal, after the worker has begun reading.
    for (const bool onProgress : {false, true}) {
        ASSERT_TRUE(m_task.start(m_list));
        if (onProgress)
            QObject::connect(
                &m_task, &SpreadsheetImportTask::progressed, &m_task, [this] { m_task.cancel(); },
                Qt::SingleShotConnection);
        else
            m_task.cancel();
        ASSERT_TRUE(m_ended.wait(10000));
        EXPECT_TRUE(m_finished.isEmpty()) << onProgress;
        EXPECT_TRUE(m_task.takeGrid().isEmpty()) << onProgress;
    }
    EXPECT_EQ(m_cancelled.size(), 2);
    EXPECT_TRUE(m_failed.isEmpty());
}

TEST_F(SpreadsheetImportTaskTest, ATaskGoneMidReadingTakesItsWorkerWithIt) {
    auto task = std::make_unique<SpreadsheetImportTask>();
    QSignalSpy ended{task.get(), &SpreadsheetImportTask::ended};
    ASSERT_TRUE(task->start(m_list));
    // The task is destroyed while it reads. Processing events then delivers whatever was already
    // queued, and ended must not be among it.
    task.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ended.isEmpty());
}

} // namespace
} // namespace tulipax
