#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tulipax {

class SpreadsheetImportTask;

// The line a page shows while a list is read off the window's thread: which file, how far,
// and "Cancelar". It shows itself when the task starts and hides when the reading ends,
// whichever way.
class SpreadsheetImportProgress final : public QWidget {
    Q_OBJECT
public:
    // `task` is not owned and outlives the line.
    explicit SpreadsheetImportProgress(SpreadsheetImportTask& task, QWidget* parent = nullptr);

    QLabel* text() const { return m_text; }
    QProgressBar* bar() const { return m_bar; }
    QPushButton* cancelar() const { return m_cancel; }

private:
    void started(const QString& path);

    QLabel* m_text{};
    QProgressBar* m_bar{};
    QPushButton* m_cancel{};
};

} // namespace tulipax
