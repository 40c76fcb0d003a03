#pragma once

#include <QWidget>

#include <functional>

namespace tulipax {

class Clock;

// The small window shown while the program ends its session: a spinning indicator and a
// line of text, on top of every other window, without a close button. It refuses to close
// until the engine's close-down has finished.
class ShutdownWindow final : public QWidget {
    Q_OBJECT
public:
    ShutdownWindow(Clock& clock, std::function<bool()> mayClose, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<bool()> m_mayClose;
};

} // namespace tulipax
