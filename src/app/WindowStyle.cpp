/*
 * Supplies the main window's style sheet, which picks widgets by object name and by a `current`
 * property on category buttons. It also computes a centred window rectangle that fits, frame
 * included, inside a work area.
 */
#include "app/WindowStyle.h"

namespace tulipax {

QString mainWindowStyleSheet() {
    return QStringLiteral(R"(
#topBar { background: #0d3b36; }
#header { background: #ffffff; border-bottom: 1px solid #dfe5e3; }
#clockTime { color: #1d2b28; }
#clockDate { color: #5f6f6b; }
#connectionState { color: #1d2b28; }
#disconnectLink { color: #d32f2f; text-decoration: underline; }
#accountNumber { color: #3c4a47; }
#chatbotState { color: #1e8a57; }
#engineDate { color: #7a8884; }
#botMode { color: #0d3b36; }
#sidePanel { background: #12453f; }
#categoryButton {
    color: #e8f1ee; background: transparent; border: none; border-radius: 6px;
    padding: 0 8px; text-align: left;
}
#categoryButton:hover { background: #1b5a52; }
#categoryButton:pressed { background: #0d3b36; }
#categoryButton[current="true"] { background: #25a16b; color: #ffffff; }
#content { background: #f3f6f5; }
#page { background: #f3f6f5; }
#pageHeading { color: #12453f; }
QTabWidget::pane { background: #ffffff; border: 1px solid #dfe5e3; border-radius: 4px; }
QTabBar::tab { padding: 7px 16px; }
)");
}

} // namespace tulipax

namespace tulipax {

// Example: work area 0,0 1920×1040, preferred 1280×800, frame 8 on the sides and bottom, 30 on
// top. The frame size is 16×38, the size stays 1280×800, the spare space is 624×202, and the top
// left is (312+8, 101+30) = (320, 131).
QRect fittedWindowGeometry(const QRect& available, const QSize& preferred, const QMargins& frame) {
    const QSize frameSize{frame.left() + frame.right(), frame.top() + frame.bottom()};
    const QSize size = preferred.boundedTo(available.size() - frameSize);
    const QSize spare = available.size() - size - frameSize;
    const QPoint topLeft = available.topLeft() + QPoint{spare.width() / 2, spare.height() / 2} +
                           QPoint{frame.left(), frame.top()};
    return QRect{topLeft, size};
}

} // namespace tulipax
