#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLockFile;
class QLocalServer;

namespace tulipax {

// Keeps one running instance per user. The first instance holds a lock file and listens on
// a local socket; a later start finds the lock taken, asks the running instance over the
// socket to raise its window, and gives up.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the only instance.
    bool acquire();
    // Asks the running instance to restore and focus its window.
    void signalRunningInstance() const;

signals:
    void raiseRequested();

private:
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server{};
};

} // namespace tulipax
