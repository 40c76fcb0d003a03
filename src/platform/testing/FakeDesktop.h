#pragma once

#include "platform/Desktop.h"

#include <QList>
#include <QStringList>

namespace tulipax {

// Records what the program asked of the desktop; alerts can be clicked by the test.
class FakeDesktop final : public Desktop {
public:
    struct Alert {
        QString caption;
        QString text;
        std::function<void()> onClick;
    };

    bool openUrl(const QUrl& url) override {
        opened.append(url);
        return openSucceeds;
    }
    void playSound(const QString& path) override { sounds.append(path); }
    void showAlert(const QString& caption, const QString& text,
                   std::function<void()> onClick) override {
        alerts.append({caption, text, std::move(onClick)});
    }

    QList<QUrl> opened;
    QStringList sounds;
    QList<Alert> alerts;
    bool openSucceeds{true};
};

} // namespace tulipax
