/*
 * Finds usable serial devices by trying to open each candidate once per underlying device, and
 * builds the default candidate list from Qt's port listing plus /dev names.
 */
#include "sms/SerialPortSearch.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QSet>

#include <algorithm>

namespace tulipax {
namespace {

// Opening is only a probe; a device that cannot be opened read-write is left out.
bool opens(const QString& device) {
    QSerialPort port;
    port.setPortName(device);
    if (!port.open(QIODevice::ReadWrite))
        return false;
    port.close();
    return true;
}

// Symbolic names (by-id links) and the device itself are one port.
QString identity(const QString& device) {
    // A symbolic link resolves to its target; for a path that does not exist the canonical path is
    // empty, and the name itself is the key.
    const QString canonical = QFileInfo{device}.canonicalFilePath();
    return canonical.isEmpty() ? device : canonical;
}

} // namespace

QStringList AcharPortasSeriais(const QStringList& candidates) {
    QStringList found;
    QSet<QString> seen;
    for (const QString& device : candidates) {
        const QString key = identity(device);
        // A duplicate is never probed. A device that fails to open is not recorded, so a later
        // alias of it is still tried.
        if (seen.contains(key) || !opens(device))
            continue;
        seen.insert(key);
        found << device;
    }
    return found;
}

QStringList defaultSerialCandidates() {
    QStringList candidates;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        candidates << info.systemLocation();
    // QDir::System is needed for device nodes to be listed. Names already given by the port
    // listing appear again here; AcharPortasSeriais removes them by identity.
    QStringList devices = QDir{QStringLiteral("/dev")}.entryList(
        {QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*"), QStringLiteral("ttyS*")},
        QDir::System);
    QCollator natural;
    natural.setNumericMode(true);
    // Numeric collation puts ttyUSB2 before ttyUSB10.
    std::sort(devices.begin(), devices.end(), natural);
    for (const QString& name : devices)
        candidates << QStringLiteral("/dev/") + name;
    return candidates;
}

} // namespace tulipax
