#include "spreadsheet/SpreadsheetImportTask.h"

#include "spreadsheet/SpreadsheetError.h"
#include "spreadsheet/SpreadsheetImporter.h"

#include <QThread>

namespace tulipax {

// What the worker hands back: the grid, or the reason it has none.
struct SpreadsheetImportTask::Outcome {
    enum class Kind { Read, Failed, Cancelled };
    Kind kind{Kind::Cancelled};
    SpreadsheetGrid grid;
    QString message;
};

SpreadsheetImportTask::SpreadsheetImportTask(ImportLimits limits, QObject* parent)
    : QObject{parent}
    , m_limits{limits} {}

SpreadsheetImportTask::~SpreadsheetImportTask() {
    if (m_progress)
        m_progress->cancel();
    stopWorker();
}

bool SpreadsheetImportTask::start(const QString& path) {
    if (m_running)
        return false;
    // The last worker has handed over its outcome already; it may still be winding down.
    stopWorker();
    m_running = true;
    m_cancelRequested = false;
    m_path = path;
    m_grid = {};
    m_progress = std::make_unique<ImportProgress>([this](int percent) {
        QMetaObject::invokeMethod(
            this, [this, percent] { emit progressed(percent); }, Qt::QueuedConnection);
    });
    m_worker.reset(QThread::create([this, path] { work(path); }));
    m_worker->setObjectName(QStringLiteral("leitura de planilha"));
    emit started(path);
    m_worker->start();
    return true;
}

void SpreadsheetImportTask::cancel() {
    if (!m_running)
        return;
    m_cancelRequested = true;
    m_progress->cancel();
}

SpreadsheetGrid SpreadsheetImportTask::takeGrid() {
    SpreadsheetGrid grid;
    grid.swap(m_grid);
    return grid;
}

// On the worker: nothing here touches the task's members but the progress, which is made
// for it.
void SpreadsheetImportTask::work(const QString& path) {
    auto outcome = std::make_shared<Outcome>();
    try {
        outcome->grid = SpreadsheetImporter{m_limits}.importFile(path, m_progress.get());
        outcome->kind = Outcome::Kind::Read;
    } catch (const SpreadsheetError& error) {
        outcome->kind = Outcome::Kind::Failed;
        outcome->message = error.message();
    } catch (const ImportCancelled&) {
        outcome->kind = Outcome::Kind::Cancelled;
    }
    QMetaObject::invokeMethod(
        this, [this, outcome] { deliver(outcome); }, Qt::QueuedConnection);
}

void SpreadsheetImportTask::deliver(const std::shared_ptr<Outcome>& outcome) {
    m_running = false;
    // A cancel that came after the worker had finished still keeps the file out.
    if (m_cancelRequested || outcome->kind == Outcome::Kind::Cancelled) {
        qInfo("Planilha: leitura de %s cancelada", qUtf8Printable(m_path));
        emit cancelled();
    } else if (outcome->kind == Outcome::Kind::Failed) {
        qWarning("Planilha: %s", qUtf8Printable(outcome->message));
        emit failed(outcome->message);
    } else {
        m_grid.swap(outcome->grid);
        emit finished();
    }
    emit ended();
}

void SpreadsheetImportTask::stopWorker() {
    if (m_worker)
        m_worker->wait();
    m_worker.reset();
}

} // namespace tulipax
