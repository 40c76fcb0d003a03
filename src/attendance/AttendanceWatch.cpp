/*
 * Subscribes to the database's notifications on the requests channel through the Qt SQL driver and
 * turns each one into a signal. A notification on that channel always emits changed(). One shaped
 * as "insert <codigo>" that came from another connection first reads that request and plays the
 * sound and desktop alert. start() must succeed before anything is heard, and calling it again
 * does nothing.
 */
#include "attendance/AttendanceWatch.h"

#include "data/Database.h"
#include "data/ServerSchema.h"
#include "platform/Desktop.h"

#include <QSqlDriver>

namespace tulipax {

AttendanceWatch::AttendanceWatch(Database& db, Desktop& desktop, QString soundFile,
                                 std::function<void()> onAlertClicked, QObject* parent)
    : QObject{parent}
    , m_db{db}
    , m_desktop{desktop}
    , m_soundFile{std::move(soundFile)}
    , m_onAlertClicked{std::move(onAlertClicked)} {}

bool AttendanceWatch::start() {
    // A second connect would run heard() twice for every notification.
    if (m_started)
        return true;
    // A refused listen leaves m_started false, so a later start() tries again.
    if (!m_db.listen(ServerSchema::requestsChannel))
        return false;
    m_started = true;
    // The lambda only adapts the driver's enum argument to heard()'s int parameter.
    connect(m_db.connection().driver(), &QSqlDriver::notification, this,
            [this](const QString& channel, QSqlDriver::NotificationSource source,
                   const QVariant& payload) { heard(channel, source, payload); });
    return true;
}

// This desk's own changes come back too: its list reloads as after any other change, but
// the alert for a request its own chatbot stored has already been raised.
void AttendanceWatch::heard(const QString& channel, int source, const QVariant& payload) {
    if (channel != ServerSchema::requestsChannel)
        return;
    // For example, "insert 42" splits into ["insert", "42"], which alerts for request 42; any
    // other shape only reloads.
    const QStringList parts = payload.toString().split(QLatin1Char(' '));
    if (parts.size() == 2 && parts[0] == QLatin1String("insert") &&
        source == QSqlDriver::OtherSource) {
        // A failed lookup is only logged, so changed() below is still emitted.
        try {
            alert(parts[1]);
        } catch (const DatabaseError& error) {
            qWarning("Não foi possível ler a nova solicitação de atendimento %s: %s",
                     qUtf8Printable(parts[1]), qUtf8Printable(error.message()));
        }
    }
    emit changed();
}

void AttendanceWatch::alert(const QString& codigo) {
    const ResultSet rows =
        m_db.select(QStringLiteral("select Nome, NumeroTelefone from "
                                   "tab_solicitacaoAtendimentoChat where Codigo = :SCod"),
                    {{QStringLiteral("SCod"), codigo}});
    // The request may have been closed or taken since the notification; then there is nothing to
    // announce.
    if (rows.isEmpty())
        return;
    m_desktop.playSound(m_soundFile);
    m_desktop.showAlert(QStringLiteral("Solicitação de atendimento"),
                        rows.text(0, QStringLiteral("Nome")) +
                            QStringLiteral(" Solicitou atendimento com o número ") +
                            rows.text(0, QStringLiteral("NumeroTelefone")) +
                            QStringLiteral(".  Deseja abrir agora?."),
                        [onClick = m_onAlertClicked] {
                            if (onClick)
                                onClick();
                        });
}

} // namespace tulipax
