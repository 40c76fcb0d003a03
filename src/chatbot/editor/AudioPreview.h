#pragma once

#include <QWidget>

class QMediaPlayer;
class QProgressBar;

namespace tulipax {

class Clock;
class Timer;

// Plays an MP3 the user chose for a reply, with play, pause and stop, and a bar that a
// one-second timer moves along the track, so the user hears what the customer will get.
class AudioPreview final : public QWidget {
    Q_OBJECT
public:
    AudioPreview(Clock& clock, QWidget* parent = nullptr);

    // Opens the file and starts following it; the length arrives with lengthKnown().
    void open(const QString& path);
    void stop();
    qint64 length() const;
    QProgressBar* bar() const { return m_bar; }
    QMediaPlayer* player() const { return m_player; }

signals:
    void lengthKnown(qint64 msecs);

private:
    void follow();

    QMediaPlayer* m_player{};
    QProgressBar* m_bar{};
    Timer* m_timer{};
};

} // namespace tulipax
