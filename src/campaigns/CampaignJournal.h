#pragma once

#include "campaigns/CampaignTab.h"
#include "campaigns/JournalProcess.h"
#include "data/PreparedStatement.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tulipax {

class Clock;
class Database;

enum class CampaignKind { Contacts, Groups };
enum class CampaignState { Running, Finished, Stopped, Interrupted };
enum class RecipientState { Pending, Sending, Sent, Failed, Skipped };

// What a campaign sends to everyone, as the composer held it when the campaign started.
struct CampaignDescription {
    CampaignKind kind{CampaignKind::Contacts};
    QString message;
    // Empty when the campaign sends no attachment.
    QString attachmentPath;
    ButtonSettings buttons;
    QStringList extraFiles;
    // The spreadsheet the recipients came from, as the user chose it.
    QString sourceFile;
};

// One recipient as the worker sends to it: its grid row, chat id and merged message.
struct JournalRecipient {
    int row{};
    QString chatId;
    QString message;

    friend bool operator==(const JournalRecipient&, const JournalRecipient&) = default;
};

// What the journal knows of one recipient.
struct RecipientRecord {
    int row{};
    QString chatId;
    RecipientState state{RecipientState::Pending};
    QString reason;
    // When the state last changed; invalid while the recipient is still pending.
    QDateTime time;
};

struct CampaignSummary {
    qint64 id{};
    CampaignKind kind{CampaignKind::Contacts};
    CampaignState state{CampaignState::Running};
    QDateTime started;
    // When it finished or stopped; for an interrupted campaign, the last moment the journal
    // heard of it.
    QDateTime ended;
    int total{};
    int sent{};
    int failed{};
    int skipped{};
    int pending{};
    // Recipients whose send began but was never confirmed: the program stopped in between,
    // so nobody knows whether the message left.
    QList<RecipientRecord> unconfirmed;
};

// What a resumed campaign still has to do, with everything it sends.
struct ResumePlan {
    qint64 campaign{};
    CampaignDescription description;
    // In row order, each exactly once.
    QList<JournalRecipient> recipients;
};

// The campaign journal: every campaign and the fate of each of its recipients, kept in the
// database as the campaign runs, so that after a crash of the program, the browser or the
// computer the business knows who got the message, and a resumed campaign never sends twice
// to anyone already served. Every mark is committed before the worker goes on (in a
// transaction of its own, or in one it shares with the check that decided it): whatever
// stops the process, the file holds the truth up to the last call that returned.
//
// One journal per connection and thread: the worker builds its own on the connection it
// opened (Database::openForCurrentThread), the window reads through another on the main
// connection. The database and the clock must outlive the journal. Failures throw
// DatabaseError (std::runtime_error for a campaign that cannot be resumed).
class CampaignJournal final {
public:
    // Creates the journal's tables when the file lacks them.
    CampaignJournal(Database& db, const Clock& clock, ProcessStamp owner = ProcessStamp::current());
    ~CampaignJournal();

    CampaignJournal(const CampaignJournal&) = delete;
    CampaignJournal& operator=(const CampaignJournal&) = delete;

    // A new running campaign owned by this process, every recipient pending, all in one
    // transaction. Returns the campaign's id.
    qint64 begin(const CampaignDescription& description, const QList<JournalRecipient>& recipients);

    // A transaction on the journal's connection, its statements prepared once: the worker's
    // check of a row and the row's first mark share one. Throws DatabaseError.
    ImmediateTransaction transaction();

    // Before the row's first engine call.
    void markSending(qint64 campaign, int row);
    // Once the engine confirmed, or refused.
    void markSent(qint64 campaign, int row);
    void markFailed(qint64 campaign, int row, const QString& reason);
    // Not sent on purpose (do-not-send list, empty number).
    void markSkipped(qint64 campaign, int row, const QString& reason);
    // `end` is Finished or Stopped.
    void finish(qint64 campaign, CampaignState end);

    // At program start: every campaign still "running" whose owner is gone becomes
    // interrupted. Returns their ids, oldest first.
    QList<qint64> markInterrupted();
    // A campaign this process still has as running while none of its workers sends it: the
    // worker could not write its stop (the file was locked) and gave up. It becomes stopped,
    // so it can be resumed without a restart. Returns whether it did; a campaign of another
    // process, or one no longer running, is left as it is.
    bool stopStranded(qint64 campaign);
    // The latest campaign of `kind` when it was interrupted or stopped, for the composer to
    // offer resuming it. Once the user starts another campaign of that kind, the old one is
    // no longer offered: it stays in the journal and can still be exported.
    std::optional<CampaignSummary> latestResumable(CampaignKind kind);
    // The latest campaign of `kind`, whatever became of it, for the composer to offer its
    // export.
    std::optional<CampaignSummary> latest(CampaignKind kind);
    CampaignSummary summary(qint64 campaign);
    // "Campanha interrompida em dd/MM/yyyy hh:mm: <n> de <m> enviados".
    static QString interruptedText(const CampaignSummary& summary);

    // Takes an interrupted or stopped campaign up again, owned by this process. Recipients
    // left unconfirmed are sent again only when `resendUnconfirmed`; otherwise they become
    // skipped ("não confirmado"). Sent, failed and skipped recipients are never returned.
    ResumePlan resume(qint64 campaign, bool resendUnconfirmed);

    // Every recipient in row order, for the grid's status column.
    QList<RecipientRecord> recipients(qint64 campaign);
    // A workbook with the chat id, state, reason and time of every recipient.
    void exportSheet(qint64 campaign, const QString& path);

    // Portuguese, as the grid and the exported sheet show it.
    static QString stateText(RecipientState state);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tulipax
