#pragma once

#include "spreadsheet/ImportLimits.h"
#include "spreadsheet/ImportProgress.h"
#include "spreadsheet/SpreadsheetGrid.h"

#include <QObject>
#include <QString>

#include <memory>

class QThread;

namespace tulipax {

// Reads a workbook on a worker thread of its own, so the window keeps painting and answering
// while a large list is read: the percentage read so far comes as `progressed`, `cancel`
// stops the reading at its next look at the flag, and the grid is handed over on the owner's
// thread only when the whole file was read. One reading at a time. Widgets are no business
// of it: a page shows the progress and offers the cancel.
class SpreadsheetImportTask final : public QObject {
    Q_OBJECT
public:
    explicit SpreadsheetImportTask(ImportLimits limits = {}, QObject* parent = nullptr);
    // Cancels a reading under way and waits for its worker, which stops within a chunk.
    ~SpreadsheetImportTask() override;

    // False, and nothing starts, while a reading runs.
    bool start(const QString& path);
    // Nothing of the file reaches the owner after this: `cancelled` ends the reading.
    void cancel();
    bool running() const { return m_running; }
    QString path() const { return m_path; }
    // After `finished`: the grid read, which the task then no longer holds.
    SpreadsheetGrid takeGrid();

signals:
    void started(const QString& path);
    void progressed(int percent);
    // The reading ended one of three ways; each comes on the owner's thread.
    void finished();
    void failed(const QString& message);
    void cancelled();
    // After whichever of the three, once its handlers have run.
    void ended();

private:
    struct Outcome;
    void work(const QString& path);
    void deliver(const std::shared_ptr<Outcome>& outcome);
    void stopWorker();

    ImportLimits m_limits;
    std::unique_ptr<ImportProgress> m_progress;
    std::unique_ptr<QThread> m_worker;
    SpreadsheetGrid m_grid;
    QString m_path;
    bool m_running{};
    bool m_cancelRequested{};
};

} // namespace tulipax
