#include "platform/SingleInstance.h"

#include "platform/BeforeExit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace tulipax {
namespace {

// The session's own folder (XDG_RUNTIME_DIR): private to the user and emptied at logout,
// unlike /tmp, where another user could take the name first.
QString runtimeFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        qWarning("Pasta de execução do usuário indisponível; usando %s",
                 qUtf8Printable(QDir::tempPath()));
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

// The data root is part of the name; hashed, so any path gives a short, valid file name.
QString baseName(const QString& name, const QString& dataRoot) {
    const QByteArray root = QDir::cleanPath(QDir{dataRoot}.absolutePath()).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(root, QCryptographicHash::Sha256).toHex();
    return name.toLower() + QLatin1Char('-') + QString::fromLatin1(digest.left(16));
}

} // namespace

SingleInstance::SingleInstance(const QString& name, const QString& dataRoot, QObject* parent)
    : QObject{parent}
    , m_base{QDir{runtimeFolder()}.filePath(baseName(name, dataRoot))} {}

SingleInstance::~SingleInstance() {
    release();
}

QString SingleInstance::lockFile() const {
    return m_base + QStringLiteral(".lock");
}

QString SingleInstance::socketFile() const {
    return m_base + QStringLiteral(".socket");
}

bool SingleInstance::acquire() {
    if (!lock())
        return false;
    listen();
    return true;
}

bool SingleInstance::lock() {
    // A lock whose process is gone is stale and taken over; one held by a live process never.
    auto lock = std::make_unique<QLockFile>(lockFile());
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError)
            qWarning("Não foi possível criar %s (erro %d)", qUtf8Printable(lockFile()),
                     static_cast<int>(lock->error()));
        return false;
    }
    m_lock = std::move(lock);
    m_releaseAtExit = std::make_unique<BeforeExit>([this] { release(); });
    return true;
}

void SingleInstance::listen() {
    if (!m_lock || m_server)
        return;
    // Holding the lock means any socket file left there belongs to a run that was killed.
    QLocalServer::removeServer(socketFile());
    m_server = new QLocalServer{this};
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            socket->deleteLater();
            emit raiseRequested();
        }
    });
    // Still the only instance without it; a second start just cannot raise this window.
    if (!m_server->listen(socketFile()))
        qWarning("Não foi possível abrir %s: %s", qUtf8Printable(socketFile()),
                 qUtf8Printable(m_server->errorString()));
}

void SingleInstance::release() {
    m_releaseAtExit.reset();
    if (m_server) {
        m_server->close(); // removes the socket file
        delete m_server;
        m_server = nullptr;
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

void SingleInstance::signalRunningInstance() const {
    QLocalSocket socket;
    socket.connectToServer(socketFile());
    if (!socket.waitForConnected(1000)) {
        qWarning("A instância em execução não respondeu: %s", qUtf8Printable(socket.errorString()));
        return;
    }
    socket.write("raise");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
}

} // namespace tulipax
