/*
 * Implements the validating setters of the engine settings. Each setter either clamps or
 * normalises its value, or refuses it by throwing EngineException with the current-language
 * message from engineText. A refused value leaves the stored value untouched. Two of the
 * attachment settings are copied into the runtime's ini file under "Path Defines", but only when
 * GlobalCEFApp returns a runtime. A zoom change is announced through alterConfig.
 */
#include "engine/runtime/VOdezirConfig.h"

#include "engine/runtime/EngineException.h"
#include "engine/runtime/TCEFConfig.h"
#include "engine/runtime/TranslatorInject.h"

#include <QDir>

namespace tulipax {
namespace {

constexpr qint16 kLowestZoom = -5;
constexpr qint16 kBatteryMin = 5;
constexpr qint16 kBatteryMax = 90;
constexpr int kDefaultSecondsMonitor = 3;
constexpr qint16 kMinControlSendTimeSec = 3;

const QString kPaths = QStringLiteral("Path Defines");

// Silently does nothing when no runtime exists yet, so the setters still work before the runtime
// is created.
void mirrorToIni(const QString& key, const QString& value) {
    if (TCEFConfig* runtime = GlobalCEFApp())
        runtime->writeIniValue(kPaths, key, value);
}

void mirrorPathToIni(const QString& key, const QString& path) {
    if (TCEFConfig* runtime = GlobalCEFApp())
        runtime->writeIniPath(kPaths, key, path);
}

} // namespace

VOdezirConfig::VOdezirConfig(QString appFolder, QObject* owner)
    : QObject{owner}
    , m_appFolder{std::move(appFolder)} {
    // m_receiveAttachmentAuto starts false, so this call counts as a change and, with no path set
    // yet, creates the attachment folder under m_appFolder.
    setReceiveAttachmentAuto(true);
}

void VOdezirConfig::applyComponentDefaults() {
    m_autoDelay = 1000;
    m_secondsMonitor = kDefaultSecondsMonitor;
    m_controlSend = true;
    m_lowBatteryIs = 30;
    m_controlSendTimeSec = 8;
}

void VOdezirConfig::setSecondsMonitor(int value) {
    // For example, 0 or -4 becomes 3, while 7 stays 7.
    m_secondsMonitor = value < 1 ? kDefaultSecondsMonitor : value;
}

void VOdezirConfig::setSecondsMonitorWppCrash(int value) {
    if (value > kMaxSecondsMonitorWppCrash)
        throw EngineException{maxSecondsMessage()};
    m_secondsMonitorWppCrash = value;
}

void VOdezirConfig::setZoom(qint16 value) {
    if (value == m_zoom)
        return;
    // For example, 3 becomes -3, then -3 is kept; -8 is limited to -5.
    const qint16 reduced = value > 0 ? qint16(-value) : value;
    m_zoom = std::max(reduced, kLowestZoom);
    emit alterConfig(m_zoom);
}

void VOdezirConfig::setLowBatteryIs(qint16 value) {
    if (value < kBatteryMin || value > kBatteryMax)
        throw EngineException{engineText(EngineText::BatteryRange)};
    m_lowBatteryIs = value;
}

void VOdezirConfig::setControlSendTimeSec(qint16 value) {
    // For example, 1 becomes 3.
    m_controlSendTimeSec = std::max(value, kMinControlSendTimeSec);
}

void VOdezirConfig::setReceiveAttachmentAuto(bool value) {
    // The folder is created only when switching on with a blank path; the ini value is written on
    // every call, as "-1" for on and "0" for off.
    if (value != m_receiveAttachmentAuto && value && m_receiveAttachmentPath.trimmed().isEmpty())
        setReceiveAttachmentPath(m_appFolder);
    m_receiveAttachmentAuto = value;
    mirrorToIni(QStringLiteral("Auto Receiver attached"),
                value ? QStringLiteral("-1") : QStringLiteral("0"));
}

void VOdezirConfig::setReceiveAttachmentPath(const QString& value) {
    if (value == m_receiveAttachmentPath)
        return;
    QString base = value;
    // Strips trailing slashes but keeps a lone "/". For example, "/data//" becomes "/data", giving
    // the folder "/data/VOdezirAnexos".
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString folder = base + QLatin1Char('/') + engineText(EngineText::AttachmentFolderName);
    // mkpath fails only if the folder cannot be created; the throw happens before
    // m_receiveAttachmentPath is assigned, so the old path stays.
    if (!QDir{}.mkpath(folder))
        throw EngineException{engineText(EngineText::FolderCreateError) + folder};
    m_receiveAttachmentPath = folder + QLatin1Char('/');
    // The ini receives the value as passed, not the derived attachment folder.
    mirrorPathToIni(QStringLiteral("Auto Receiver attached Path"), value);
}

} // namespace tulipax
