#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QSqlDriver;

namespace tulipax {

class Database;
class Desktop;

// Hears, on a shared database, what other desks do to the attendance queue: every change of a
// request (changed(), so an open list reloads within a second, without polling), and every new
// one, which raises the same sound and desktop alert here as on the desk whose chatbot
// stored it. On the local file there is no other desk and nothing is heard.
class AttendanceWatch final : public QObject {
    Q_OBJECT
public:
    // `onAlertClicked` opens the request list, as the chatbot's own alert does. Nothing passed
    // in is owned; all must outlive the watch.
    AttendanceWatch(Database& db, Desktop& desktop, QString soundFile,
                    std::function<void()> onAlertClicked, QObject* parent = nullptr);

    // Starts listening; false on the local file. Throws DatabaseError when the server refuses.
    bool start();

signals:
    void changed();

private:
    void heard(const QString& channel, int source, const QVariant& payload);
    void alert(const QString& codigo);

    Database& m_db;
    Desktop& m_desktop;
    QString m_soundFile;
    std::function<void()> m_onAlertClicked;
    bool m_started{};
};

} // namespace tulipax
