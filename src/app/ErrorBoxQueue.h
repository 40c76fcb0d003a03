#pragma once

#include <QString>
#include <QStringList>

namespace tulipax {

class Dialogs;

// Error boxes one at a time. A box waits for the user while events go on, so more errors
// may arrive meanwhile: each is shown once the one before is closed, and a message that is
// already showing or waiting is not queued again, so an error that repeats every few
// seconds stays one box.
class ErrorBoxQueue final {
public:
    explicit ErrorBoxQueue(Dialogs& dialogs);

    void show(const QString& text);

private:
    Dialogs& m_dialogs;
    QString m_showing;
    QStringList m_waiting;
    bool m_open{};
};

} // namespace tulipax
