#pragma once

#include <QFrame>

#include <functional>

namespace tulipax {

// One desktop alert: caption in Tahoma bold 13, text in Tahoma 11, no buttons. Chat ids in
// it are shown as phone numbers (alertTextForPerson). A click anywhere on it, caption
// included, runs its action and closes it; it also closes by itself after a while.
class DesktopAlert final : public QFrame {
    Q_OBJECT
public:
    static constexpr int kVisibleMsecs = 8000;

    DesktopAlert(const QString& caption, const QString& text, std::function<void()> onClick);

signals:
    void closed(tulipax::DesktopAlert* alert);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> m_onClick;
};

} // namespace tulipax
