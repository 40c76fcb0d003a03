#pragma once

#include "platform/Desktop.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QMediaPlayer;
class QAudioOutput;

namespace tulipax {

class DesktopAlert;

// The desktop of the running session: default applications, Qt Multimedia for sounds,
// alert windows stacked upwards from the bottom right corner of the screen.
class SystemDesktop final : public QObject, public Desktop {
    Q_OBJECT
public:
    // Starts the desktop's own opener on a file path or an address; false when it cannot.
    using Opener = std::function<bool(const QString& target)>;

    explicit SystemDesktop(QObject* parent = nullptr, Opener opener = &xdgOpen);
    ~SystemDesktop() override;

    bool openUrl(const QUrl& url) override;
    void playSound(const QString& path) override;
    void showAlert(const QString& caption, const QString& text,
                   std::function<void()> onClick) override;

    static bool xdgOpen(const QString& target);

private:
    void restack();

    Opener m_opener;
    QMediaPlayer* m_player{};
    QAudioOutput* m_output{};
    QList<QPointer<DesktopAlert>> m_alerts;
};

} // namespace tulipax
