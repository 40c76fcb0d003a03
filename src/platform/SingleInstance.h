#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLockFile;
class QLocalServer;

namespace tulipax {

class BeforeExit;

// Keeps one running instance per data root, so two data roots may run side by side. The
// first instance holds a lock file and listens on a local socket, both in the user's runtime
// folder; a later start finds the lock taken, asks the running instance over the socket to
// raise its window, and gives up. A lock or socket left by a killed run is taken over, and a
// normal close (including the immediate process end) removes both.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    SingleInstance(const QString& name, const QString& dataRoot, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the only instance for the data root: lock() and listen().
    bool acquire();
    // Takes the lock alone; it needs no application object, so the process entry finds out
    // that it is a second start before it writes anything.
    bool lock();
    // Answers later starts on the socket; needs the application object. Once locked only.
    void listen();
    // Asks the running instance to restore and focus its window.
    void signalRunningInstance() const;
    // Where the lock file and the socket live: the runtime folder of the user session.
    QString lockFile() const;
    QString socketFile() const;

signals:
    void raiseRequested();

private:
    void release();

    QString m_base;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server{};
    std::unique_ptr<BeforeExit> m_releaseAtExit;
};

} // namespace tulipax
