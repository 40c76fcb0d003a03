#include "platform/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace tulipax {
namespace {

QString runtimeFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

// Per user: two users on one machine each run their own instance.
QString socketName(const QString& name) {
    return name + QLatin1Char('-') + qEnvironmentVariable("USER", QStringLiteral("user"));
}

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject{parent}
    , m_name{name} {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire() {
    m_lock = std::make_unique<QLockFile>(
        QDir{runtimeFolder()}.filePath(socketName(m_name) + QStringLiteral(".lock")));
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    QLocalServer::removeServer(socketName(m_name));
    m_server = new QLocalServer{this};
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            socket->deleteLater();
            emit raiseRequested();
        }
    });
    m_server->listen(socketName(m_name));
    return true;
}

void SingleInstance::signalRunningInstance() const {
    QLocalSocket socket;
    socket.connectToServer(socketName(m_name));
    if (socket.waitForConnected(1000)) {
        socket.write("raise");
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
    }
}

} // namespace tulipax
