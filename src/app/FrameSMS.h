#pragma once

#include "app/PageFrame.h"

#include <array>

class QLabel;

namespace tulipax {

// The SMS campaign page. The character counter (Label2) and the status lines (Label3 to
// Label6) are reset by the main window each time the page is opened.
class FrameSMS final : public PageFrame {
    Q_OBJECT
public:
    explicit FrameSMS(QWidget* parent = nullptr);

    QLabel* Label2() const { return m_counter; }
    // Label3 to Label6, in order.
    const std::array<QLabel*, 4>& statusLabels() const { return m_status; }

private:
    QLabel* m_counter{};
    std::array<QLabel*, 4> m_status{};
};

} // namespace tulipax
