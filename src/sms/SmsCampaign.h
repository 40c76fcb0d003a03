#pragma once

#include "sms/ModemOutcome.h"

#include <QList>
#include <QObject>
#include <QString>

namespace tulipax {

class Clock;
class RandomSource;
class SmsSender;
class SpreadsheetGrid;

// One message of a campaign: its data row (from 1) in the number list.
struct SmsItem {
    int row{};
    QString numero;
    QString mensagem;
};

// Runs a campaign through a modem, one row after the other: a random pause of up to
// 25 s before each message spaces the sends, and a failed row is reported and skipped. A
// row without a number is passed over at once, and one whose number the modem would refuse
// fails without its pause. The modem is held for the whole campaign.
// Pauses and sends run on the window's event loop (the Clock's timers and the modem's
// callbacks), so the window keeps painting for the whole campaign.
class SmsCampaign final : public QObject {
    Q_OBJECT
public:
    // Pauses are drawn uniformly from 0 to 24999 ms, afresh for every message.
    static constexpr int kPauseBoundMsecs = 25000;

    SmsCampaign(SmsSender& sender, Clock& clock, RandomSource& random, QObject* parent = nullptr);

    // Starts with the first item; `finished` follows the last one. Not re-entrant: the
    // caller disables the actions that would start a second campaign.
    void start(QList<SmsItem> items);
    // Takes effect from the next pause on.
    void setClock(Clock& clock);
    bool running() const { return m_running; }

    // Data rows of a number list, as the campaign sends them: the trimmed number of column 0
    // and the composed message of column 7. The header row is never one of them.
    static QList<SmsItem> itemsOf(const SpreadsheetGrid& grid);

signals:
    // Item `index` (from 1) of `total` is next: its pause starts now.
    void rowStarted(int row, int index, int total);
    // Connected handlers run before the next pause starts, so a message box shown for a
    // failed row holds the campaign until it is closed.
    void rowFinished(int row, const tulipax::ModemOutcome& outcome);
    // The row has no number: nothing was sent, and no pause was taken for it.
    void rowSkipped(int row);
    void finished(int sent, int failed, int skipped);

private:
    void next();
    bool skipRowsWithoutNumber();
    void send();
    void sent(const ModemOutcome& outcome);
    void end();

    SmsSender& m_sender;
    Clock* m_clock;
    RandomSource& m_random;
    QList<SmsItem> m_items;
    qsizetype m_index{};
    int m_sent{};
    int m_failed{};
    int m_skipped{};
    bool m_running{};
};

} // namespace tulipax
