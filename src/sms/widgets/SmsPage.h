#pragma once

#include "platform/ActionRunner.h"
#include "spreadsheet/SpreadsheetGrid.h"
#include "widgets/PageFrame.h"

#include <QStringList>

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tulipax {

class Clock;
class Dialogs;
class SmsCampaign;
class SmsSender;
class SpreadsheetImportProgress;
class SpreadsheetImportTask;
struct ModemOutcome;
struct PlatformServices;

// The SMS campaign page ("Envio SMS"): the message with its character counter,
// the personalisation tags, the list of numbers imported from a spreadsheet (its first row
// is the header and is never sent) and the campaign with its progress line. The modem
// window owns the modem; the page only hands it the messages. A list is
// read off the window's thread, with its own progress line and "Cancelar".
class SmsPage final : public PageFrame {
    Q_OBJECT
public:
    // Nothing passed in is owned; `run` is the window's action boundary.
    SmsPage(SmsSender& modem, const PlatformServices& platform, ActionRunner run,
            QWidget* parent = nullptr);
    ~SmsPage() override;

    QLabel* counterLabel() const { return m_counter; }
    // Under the counter: the characters of the message the modem cannot carry.
    QLabel* uncarriedLine() const { return m_uncarried; }
    // The progress line, in order: "Enviando", n, "de", total.
    const std::array<QLabel*, 4>& statusLabels() const { return m_status; }
    QPlainTextEdit* messageMemo() const { return m_message; }
    QLineEdit* tagNameEdit() const { return m_tagName; }
    QTableWidget* tagGrid() const { return m_tagGrid; }
    QTableWidget* numberGrid() const { return m_numberGrid; }
    QPushButton* adicionarTag() const { return m_addTag; }
    QPushButton* removerTag() const { return m_removeTag; }
    QPushButton* importarLista() const { return m_import; }
    QPushButton* enviar() const { return m_send; }
    QPushButton* limpar() const { return m_clear; }
    SpreadsheetImportTask& listReader() const { return *m_listReader; }
    SpreadsheetImportProgress* importProgress() const { return m_importProgress; }

    // The page as the menu or a newly activated modem opens it: idle, the counter follows
    // the message and no progress shows; a campaign under way keeps showing its own.
    void showAsOpened();

    // The clock the campaign's pauses run on; the window's own unless a test setting runs
    // campaigns faster.
    void setPacingClock(Clock& clock);

    QStringList tags() const;
    // The number list: row 0 is the header, column 0 the number, column 7 the message.
    const SpreadsheetGrid& numbers() const { return m_numbers; }
    bool sending() const;
    bool importing() const;

private:
    QWidget* buildMessageColumn();
    QWidget* buildButtonRow();
    void connectControls();

    void addTag();
    void removeCurrentTag();
    void importList();
    void listRead();
    void listFailed(const QString& message);
    void sendAll();
    bool refuseUncarried();
    void clearAll();
    void refuseLineBreak();

    void rowStarted(int row, int index, int total);
    void rowFinished(int row, const ModemOutcome& outcome);
    void rowSkipped(int row);
    void campaignFinished(int sent, int failed, int skipped);
    bool hasNumbers() const;
    void setSending(bool sending);
    void updateActions();
    void messageChanged();
    void emptyDataRows();
    void showNumbers();
    void markRow(int row, const QColor& colour, const QString& status);

    Dialogs& m_dialogs;
    ActionRunner m_run;
    SmsCampaign* m_campaign{};
    SpreadsheetImportTask* m_listReader{};
    SpreadsheetGrid m_numbers;

    QPlainTextEdit* m_message{};
    QLabel* m_counter{};
    QLabel* m_uncarried{};
    QLineEdit* m_tagName{};
    QPushButton* m_addTag{};
    QPushButton* m_removeTag{};
    QTableWidget* m_tagGrid{};
    QTableWidget* m_numberGrid{};
    QPushButton* m_import{};
    QPushButton* m_send{};
    QPushButton* m_clear{};
    std::array<QLabel*, 4> m_status{};
    SpreadsheetImportProgress* m_importProgress{};
};

} // namespace tulipax
