/*
 * Serves desktop requests of the running session: addresses go to Qt's desktop services with the
 * opener as fallback, sounds play through one media player made on first use, and alerts are shown
 * as DesktopAlert windows. Alerts are kept as guarded pointers in creation order; each new or
 * closing alert restacks the rest from the bottom right corner upwards, oldest lowest.
 */
#include "platform/widgets/SystemDesktop.h"

#include "platform/widgets/DesktopAlert.h"

#include <QApplication>
#include <QAudioOutput>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMediaPlayer>
#include <QProcess>
#include <QScreen>

namespace tulipax {

SystemDesktop::SystemDesktop(QObject* parent, Opener opener)
    : QObject{parent}
    , m_opener{std::move(opener)} {}

SystemDesktop::~SystemDesktop() {
    // Alerts are created without a parent, so alerts still open are deleted here; a guarded
    // pointer already null gives delete a null pointer, which does nothing.
    for (const auto& alert : std::as_const(m_alerts))
        delete alert.data();
}

bool SystemDesktop::openUrl(const QUrl& url) {
    if (QDesktopServices::openUrl(url))
        return true;
    // Window systems without desktop services (offscreen, framebuffer, VNC) refuse every
    // address; the desktop's own opener still knows the default application.
    return m_opener(url.isLocalFile() ? url.toLocalFile() : url.toString());
}

bool SystemDesktop::xdgOpen(const QString& target) {
    return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

void SystemDesktop::playSound(const QString& path) {
    // A missing sound file still gives a beep.
    if (!QFileInfo::exists(path)) {
        QApplication::beep();
        return;
    }
    // Created on first use: a machine without sound plugins must still start the program.
    if (!m_player) {
        m_player = new QMediaPlayer{this};
        m_output = new QAudioOutput{this};
        m_player->setAudioOutput(m_output);
        // Playback errors also fall back to a beep.
        connect(m_player, &QMediaPlayer::errorOccurred, this, [] { QApplication::beep(); });
    }
    // Stopping first lets a new sound replace one still playing.
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
}

void SystemDesktop::showAlert(const QString& caption, const QString& text,
                              std::function<void()> onClick) {
    auto* alert = new DesktopAlert{caption, text, std::move(onClick)};
    connect(alert, &DesktopAlert::closed, this, [this](DesktopAlert* gone) {
        m_alerts.removeIf(
            [gone](const QPointer<DesktopAlert>& a) { return a.isNull() || a == gone; });
        restack();
    });
    m_alerts.append(alert);
    alert->adjustSize();
    restack();
    alert->show();
}

void SystemDesktop::restack() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // With an area bottom of 1079 and alerts 80 pixels high, the first lands at y 991 and the
    // second at 905: an 8 pixel margin and 6 pixels between them.
    int bottom = area.bottom() - 8;
    for (const auto& alert : std::as_const(m_alerts)) {
        if (alert.isNull())
            continue;
        alert->move(area.right() - alert->width() - 8, bottom - alert->height());
        bottom -= alert->height() + 6;
    }
}

} // namespace tulipax
