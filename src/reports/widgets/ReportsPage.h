#pragma once

#include "platform/ActionRunner.h"
#include "widgets/PageFrame.h"

#include <functional>
#include <memory>

class QDialog;
class QPushButton;

namespace tulipax {

class Database;
class ReportData;
class PeriodReportDialog;
class RatingsReportDialog;
struct PlatformServices;

// The reports page: the attendance report per period, the newsletter (not available yet)
// and the ratings report, each a caption with a button under it. The two report dialogs are
// made once with the page and shown modally on demand.
class ReportsPage final : public PageFrame {
    Q_OBJECT
public:
    // Runs a dialog to its end; tests replace it to drive the dialog instead of blocking.
    using DialogRunner = std::function<void(QDialog&)>;

    // Keeps references to `db` and to what `platform` points at; all must outlive the page.
    ReportsPage(Database& db, const PlatformServices& platform, ActionRunner run,
                QWidget* parent = nullptr);
    ~ReportsPage() override;

    void setDialogRunner(DialogRunner runner);

    QPushButton* periodButton() const { return m_period; }
    QPushButton* newsletterButton() const { return m_newsletter; }
    QPushButton* ratingsButton() const { return m_ratings; }
    PeriodReportDialog* periodDialog() const { return m_periodDialog; }
    RatingsReportDialog* ratingsDialog() const { return m_ratingsDialog; }

private:
    QPushButton* addEntry(const QString& caption);

    std::unique_ptr<ReportData> m_data;
    DialogRunner m_runDialog;
    PeriodReportDialog* m_periodDialog{};
    RatingsReportDialog* m_ratingsDialog{};
    QPushButton* m_period{};
    QPushButton* m_newsletter{};
    QPushButton* m_ratings{};
};

} // namespace tulipax
