/*
 * Walks a list of SmsItems one at a time on the event loop. next skips rows without a number,
 * emits rowStarted and waits a random pause through the Clock; send then asks the sender, and sent
 * counts the outcome and calls next again. m_index is the single cursor, advanced once per row in
 * sent or skipRowsWithoutNumber. end releases the sender's hold and emits the totals.
 */
#include "sms/SmsCampaign.h"

#include "platform/Clock.h"
#include "platform/RandomSource.h"
#include "sms/SmsSender.h"
#include "sms/SmsText.h"
#include "spreadsheet/SpreadsheetGrid.h"

namespace tulipax {

SmsCampaign::SmsCampaign(SmsSender& sender, Clock& clock, RandomSource& random, QObject* parent)
    : QObject{parent}
    , m_sender{sender}
    , m_clock{&clock}
    , m_random{random} {}

QList<SmsItem> SmsCampaign::itemsOf(const SpreadsheetGrid& grid) {
    QList<SmsItem> items;
    // Row 0 is the header; each item keeps its grid row, so reported rows match the sheet.
    for (int row = 1; row < grid.rowCount(); ++row)
        items.append({row, grid.cell(row, SmsText::kNumberColumn).trimmed(),
                      grid.cell(row, SmsText::kMessageColumn)});
    return items;
}

void SmsCampaign::start(QList<SmsItem> items) {
    m_items = std::move(items);
    m_index = 0;
    m_sent = 0;
    m_failed = 0;
    m_skipped = 0;
    m_running = true;
    // The hold lasts until end, which runs only when no row is left.
    m_sender.holdForCampaign(true);
    next();
}

void SmsCampaign::setClock(Clock& clock) {
    m_clock = &clock;
}

void SmsCampaign::next() {
    if (!skipRowsWithoutNumber())
        return end();
    const SmsItem& item = m_items[m_index];
    // The index counts all items from 1, rows skipped before it included.
    emit rowStarted(item.row, static_cast<int>(m_index) + 1, static_cast<int>(m_items.size()));
    // A number the modem would refuse is not worth its pause; the next turn of the event loop
    // reports it, so a long run of them never nests.
    if (const QString refused = SmsText::numberRefusal(item.numero); !refused.isEmpty())
        return m_clock->callLater(0, this,
                                  [this, refused] { sent(ModemOutcome::failure(refused)); });
    // A fresh pause below kPauseBoundMsecs is drawn for every row that is sent.
    m_clock->callLater(m_random.below(kPauseBoundMsecs), this, [this] { send(); });
}

// False when no row with a number is left.
bool SmsCampaign::skipRowsWithoutNumber() {
    while (m_index < m_items.size() && m_items[m_index].numero.isEmpty()) {
        ++m_skipped;
        qInfo("SMS: a linha %d não tem número e foi pulada", m_items[m_index].row);
        // The signal gets the skipped row, then the cursor moves past it.
        emit rowSkipped(m_items[m_index++].row);
    }
    return m_index < m_items.size();
}

void SmsCampaign::send() {
    const SmsItem& item = m_items[m_index];
    // `this` is the context, so if the campaign is destroyed the sender skips the callback.
    m_sender.EnviarSMS(item.numero, item.mensagem, this,
                       [this](const ModemOutcome& outcome) { sent(outcome); });
}

void SmsCampaign::sent(const ModemOutcome& outcome) {
    const SmsItem& item = m_items[m_index];
    if (outcome.ok()) {
        ++m_sent;
    } else {
        ++m_failed;
        qWarning("SMS: a mensagem da linha %d para %s não foi enviada: %s", item.row,
                 qUtf8Printable(item.numero), qUtf8Printable(outcome.error));
    }
    // The cursor moves before rowFinished, and next runs only after its handlers return, so a
    // blocking handler holds the campaign.
    ++m_index;
    emit rowFinished(item.row, outcome);
    next();
}

void SmsCampaign::end() {
    m_running = false;
    m_sender.holdForCampaign(false);
    emit finished(m_sent, m_failed, m_skipped);
}

} // namespace tulipax
