#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

namespace tulipax {

class Clock;
class Database;
class Timer;

// Who a desk is to the others sharing its database: the computer's name and the process, so
// two programs on one computer are two desks.
struct DeskIdentity {
    QString computer;
    qint64 process{};

    // This program on this computer.
    static DeskIdentity current();
};

// A named lease in tab_lease that at most one desk holds at a time: the chatbot ("chatbot")
// or the campaign being sent ("campanha"). Taking it is one statement at a time, each
// atomic on the server: renew it when this desk holds it, take it over once its holder has
// not renewed it for longer than the renewal period, or add it when nobody ever held it.
// While held it is renewed every kRenewMsecs through the clock; a renewal that finds it taken
// over, or cannot reach the database, gives it up and says so through lost(). On the local
// file there is one desk only, so every take is granted without a statement.
class DeskLease final : public QObject {
    Q_OBJECT
public:
    enum class Kind { Chatbot, Campaign };

    static constexpr int kRenewMsecs = 5000;
    // The holder renews every kRenewMsecs; its renewal has lapsed for longer than the renewal
    // period once this much time has passed since the last one.
    static constexpr int kTakeOverMsecs = 2 * kRenewMsecs;

    struct Holder {
        QString computer;
        qint64 process{};
        QDateTime since;
    };

    DeskLease(Database& db, Clock& clock, Kind kind, DeskIdentity me, QObject* parent = nullptr);
    // Gives the lease back, so the next desk need not wait for the lapse.
    ~DeskLease() override;

    // Nothing when this desk holds the lease now (and keeps renewing it), else who holds it.
    // Throws DatabaseError when the database cannot be asked.
    std::optional<Holder> take();
    // Gives the lease back; nothing when this desk does not hold it.
    void release();
    bool isHeld() const { return m_held; }

    // "O chatbot está ativo no computador <nome> desde <hora>" or its campaign equivalent.
    QString refusal(const Holder& holder) const;

signals:
    // The lease was taken over or could not be renewed: whatever it guarded must stop now.
    // `message` says why, in Portuguese, ready to show.
    void lost(const QString& message);

private:
    QString name() const;
    void renew();
    std::optional<Holder> holder();
    qint64 update(const QString& sql, const QDateTime& now);

    Database& m_db;
    Clock& m_clock;
    Kind m_kind;
    DeskIdentity m_me;
    Timer* m_renewal;
    bool m_held{};
};

} // namespace tulipax
