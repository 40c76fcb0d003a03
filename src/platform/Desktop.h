#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace tulipax {

// What the program asks of the desktop: open files and addresses with their default
// application, play a sound, raise a desktop alert.
class Desktop {
public:
    virtual ~Desktop() = default;

    // False when no application could take it.
    virtual bool openUrl(const QUrl& url) = 0;
    bool openFile(const QString& path) { return openUrl(QUrl::fromLocalFile(path)); }
    // Asynchronous; falls back to the system beep when the file cannot be played.
    virtual void playSound(const QString& path) = 0;
    // A small window near the corner of the screen; `onClick` runs when it is clicked.
    virtual void showAlert(const QString& caption, const QString& text,
                           std::function<void()> onClick) = 0;
};

} // namespace tulipax
