#pragma once

#include <QWidget>

namespace tulipax {

class Clock;
class Timer;

// A ring of dots that turns while something is under way. It turns on a timer of the
// program's clock, so tests see it without real waiting.
class ActivitySpinner final : public QWidget {
    Q_OBJECT
public:
    ActivitySpinner(Clock& clock, int stepMsec, QWidget* parent = nullptr);

    void setSpinning(bool spinning);
    bool spinning() const;
    int step() const { return m_step; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Timer* m_timer;
    int m_step{0};
};

} // namespace tulipax
