#pragma once

#include "data/Database.h"
#include "platform/ActionRunner.h"
#include "reports/widgets/ReportPreview.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QPushButton;

namespace tulipax {

class Clock;
class Desktop;
class Dialogs;
class ReportData;
struct ReportDefinition;

// What a report dialog works with. Nothing is owned; all must outlive the dialog.
struct ReportServices {
    ReportData& data;
    Dialogs& dialogs;
    Desktop& desktop;
    Clock& clock;
    ActionRunner run;
    // Where exported workbooks are written.
    QString exportFolder;
};

// A report over a period: "De:" and "Até:" pickers, "Visualizar" (the report on screen),
// "Exportar" (the rows into a new workbook, opened for the user) and "Fechar". Both actions
// read the rows again, so they always show what is stored now.
class ReportDialog : public QDialog {
    Q_OBJECT
public:
    // Runs the preview to its end (maximised, modal); tests replace it to look inside.
    using PreviewRunner = std::function<void(ReportPreview&)>;

    static void runMaximised(ReportPreview& preview);
    void setPreviewRunner(PreviewRunner runner);

    QDateEdit* fromDate() const { return m_from; }
    QDateEdit* toDate() const { return m_to; }
    QPushButton* viewButton() const { return m_view; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* closeButton() const { return m_close; }

protected:
    ReportDialog(ReportServices services, const ReportDefinition& definition, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    // The period proposed each time the dialog is shown.
    virtual void proposePeriod() = 0;
    virtual ResultSet query() const = 0;
    // The line under the title; empty for none.
    virtual QString subtitle() const { return {}; }

    // The grid of the fields above the buttons, for a dialog that adds its own.
    QGridLayout* fields() const { return m_fields; }
    const ReportServices& services() const { return m_services; }

private:
    void visualizar();
    void exportar();
    // The rows of the period, or nothing (after the message) when there are none.
    std::optional<ResultSet> rowsOrMessage() const;

    ReportServices m_services;
    const ReportDefinition& m_definition;
    PreviewRunner m_runPreview;
    QGridLayout* m_fields{};
    QDateEdit* m_from{};
    QDateEdit* m_to{};
    QPushButton* m_view{};
    QPushButton* m_export{};
    QPushButton* m_close{};
};

// Attendance requests per period; proposes today to today.
class PeriodReportDialog final : public ReportDialog {
    Q_OBJECT
public:
    explicit PeriodReportDialog(ReportServices services, QWidget* parent = nullptr);

protected:
    void proposePeriod() override;
    ResultSet query() const override;
};

// Satisfaction ratings per period, of every grade or one; proposes today to tomorrow.
class RatingsReportDialog final : public ReportDialog {
    Q_OBJECT
public:
    explicit RatingsReportDialog(ReportServices services, QWidget* parent = nullptr);

    QComboBox* gradeBox() const { return m_grade; }

protected:
    void proposePeriod() override;
    ResultSet query() const override;
    QString subtitle() const override;

private:
    QComboBox* m_grade{};
};

} // namespace tulipax
