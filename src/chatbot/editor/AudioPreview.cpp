/*
 * Connects a media player to play, pause and stop buttons and to a progress bar. open() starts a
 * one-second timer that copies the play position into the bar, and the bar's maximum is set when
 * the player reports the track length.
 */
#include "chatbot/editor/AudioPreview.h"

#include "platform/Clock.h"

#include <QAudioOutput>
#include <QHBoxLayout>
#include <QMediaPlayer>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

namespace tulipax {

AudioPreview::AudioPreview(Clock& clock, QWidget* parent)
    : QWidget{parent}
    , m_player{new QMediaPlayer{this}}
    , m_bar{new QProgressBar{this}}
    , m_timer{clock.createTimer(this)} {
    // The output is parented to the player, so it is deleted with it.
    m_player->setAudioOutput(new QAudioOutput{m_player});
    auto* layout = new QHBoxLayout{this};
    layout->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* text;
        void (QMediaPlayer::*action)();
    } controls[]{
        {"▶", &QMediaPlayer::play}, {"❚❚", &QMediaPlayer::pause}, {"■", &QMediaPlayer::stop}};
    for (const auto& control : controls) {
        auto* button = new QPushButton{QString::fromUtf8(control.text), this};
        button->setFixedWidth(36);
        // Each button calls the player's own slot, so play, pause and stop do not pass through
        // this widget.
        connect(button, &QPushButton::clicked, m_player, control.action);
        layout->addWidget(button);
    }
    m_bar->setTextVisible(false);
    layout->addWidget(m_bar, 1);
    m_timer->setInterval(1000);
    connect(m_timer, &Timer::timeout, this, &AudioPreview::follow);
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 msecs) {
        m_bar->setMaximum(static_cast<int>(msecs));
        emit lengthKnown(msecs);
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [](QMediaPlayer::Error, const QString& text) {
                qWarning("Não foi possível tocar o áudio: %s", qUtf8Printable(text));
            });
}

void AudioPreview::open(const QString& path) {
    // Only the value is reset here; the maximum keeps the previous track's length until
    // durationChanged arrives.
    m_bar->setValue(0);
    m_player->setSource(QUrl::fromLocalFile(path));
    m_timer->start();
}

void AudioPreview::stop() {
    m_timer->stop();
    m_player->stop();
}

qint64 AudioPreview::length() const {
    return m_player->duration();
}

void AudioPreview::follow() {
    m_bar->setValue(static_cast<int>(m_player->position()));
    // A maximum of zero means the length is not known yet, so nothing is stopped. With a maximum
    // of 5000 ms, a position of 5000 stops the player, but the timer keeps ticking until stop() is
    // called.
    if (m_bar->maximum() > 0 && m_player->position() >= m_bar->maximum())
        m_player->stop();
}

} // namespace tulipax
