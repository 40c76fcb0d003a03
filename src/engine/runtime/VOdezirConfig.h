#pragma once

#include <QObject>
#include <QString>

namespace tulipax {

// Behaviour settings of the engine component: random delay before commands, monitor
// intervals, zoom, low-battery threshold and the attachment folder. Setters validate;
// a refused value throws EngineException with the message of the current language and
// leaves the old value in place. Main thread only.
class VOdezirConfig final : public QObject {
    Q_OBJECT
public:
    // The engine's fixed message for a crash-monitor interval above the maximum.
    static constexpr int kMaxSecondsMonitorWppCrash = 120;
    static QString maxSecondsMessage() { return QStringLiteral("O máximo é 120 segundos."); }

    // Class defaults, then ReceiveAttachmentAuto switched on through its setter (which
    // creates the attachment folder below `appFolder`, the data root).
    explicit VOdezirConfig(QString appFolder, QObject* owner = nullptr);

    // What the engine component sets after constructing its settings.
    void applyComponentDefaults();

    // Upper bound in ms of the random pause before each queued command; <= 0: no pause.
    int AutoDelay() const { return m_autoDelay; }
    void setAutoDelay(int value) { m_autoDelay = value; }
    // Page monitor interval in seconds; 0 or less becomes 3.
    int SecondsMonitor() const { return m_secondsMonitor; }
    void setSecondsMonitor(int value);
    // Crash monitor interval in seconds; 0 switches it off; above 120 is refused.
    int SecondsMonitorWppCrash() const { return m_secondsMonitorWppCrash; }
    void setSecondsMonitorWppCrash(int value);
    bool AutoStart() const { return m_autoStart; }
    void setAutoStart(bool value) { m_autoStart = value; }
    bool AutoDelete() const { return m_autoDelete; }
    void setAutoDelete(bool value) { m_autoDelete = value; }
    // Zoom in steps, only ever reducing: positive values are negated, limited to -5.
    // A change is announced with alterConfig.
    qint16 Zoom() const { return m_zoom; }
    void setZoom(qint16 value);
    // Battery percent at or below which the low-battery event fires; 5..90.
    qint16 LowBatteryIs() const { return m_lowBatteryIs; }
    void setLowBatteryIs(qint16 value);
    bool ReceiveAttachmentAuto() const { return m_receiveAttachmentAuto; }
    void setReceiveAttachmentAuto(bool value);
    // Each assignment creates <value>/<attachment folder name>/ and stores that folder
    // (with a trailing separator).
    QString ReceiveAttachmentPath() const { return m_receiveAttachmentPath; }
    void setReceiveAttachmentPath(const QString& value);
    // Kept for configuration; nothing in the engine reads them.
    bool ControlSend() const { return m_controlSend; }
    void setControlSend(bool value) { m_controlSend = value; }
    qint16 ControlSendTimeSec() const { return m_controlSendTimeSec; }
    void setControlSendTimeSec(qint16 value);
    bool SyncContacts() const { return m_syncContacts; }
    void setSyncContacts(bool value) { m_syncContacts = value; }
    bool ShowRandom() const { return m_showRandom; }
    void setShowRandom(bool value) { m_showRandom = value; }

signals:
    // A zoom change; the engine's notification centre forwards it as Th_AlterConfig and
    // applies the zoom to the browser.
    void alterConfig(qint16 zoom);

private:
    QString m_appFolder;
    bool m_controlSend{true};
    qint16 m_controlSendTimeSec{8};
    bool m_autoStart{false};
    int m_autoDelay{2500};
    bool m_autoDelete{false};
    qint16 m_lowBatteryIs{30};
    int m_secondsMonitor{3};
    int m_secondsMonitorWppCrash{0};
    qint16 m_zoom{-1};
    bool m_syncContacts{true};
    bool m_showRandom{true};
    bool m_receiveAttachmentAuto{false};
    QString m_receiveAttachmentPath;
};

} // namespace tulipax
