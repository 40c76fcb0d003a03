/*
 * Builds a fixed-size dialog with a spinner panel beside a wrapped, centred message, and places it
 * in the middle of the primary screen. The caller's predicate decides each close request.
 */
#include "engine/ShutdownWindow.h"

#include "engine/ActivitySpinner.h"
#include "engine/runtime/TranslatorInject.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

namespace tulipax {

namespace {
constexpr int kSpinnerStepMsec = 100;
} // namespace

ShutdownWindow::ShutdownWindow(Clock& clock, std::function<bool()> mayClose, QWidget* parent)
    : QWidget{parent,
              Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint}
    , m_mayClose{std::move(mayClose)} {
    setWindowTitle(engineText(EngineText::ShutdownWait));
    setFixedSize(298, 124);
    auto* layout = new QHBoxLayout{this};
    auto* spinnerPanel = new QWidget{this};
    spinnerPanel->setFixedWidth(81);
    auto* spinnerLayout = new QVBoxLayout{spinnerPanel};
    auto* spinner = new ActivitySpinner{clock, kSpinnerStepMsec, spinnerPanel};
    spinnerLayout->addWidget(spinner);
    spinner->setSpinning(true);
    auto* text = new QLabel{engineText(EngineText::ShutdownThreads), this};
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    QFont font = text->font();
    font.setPointSize(10);
    text->setFont(font);
    layout->addWidget(spinnerPanel);
    layout->addWidget(text, 1);
    // Centred by the fixed size set above; with no primary screen the window keeps its default
    // position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void ShutdownWindow::closeEvent(QCloseEvent* event) {
    // Asked again at every close attempt, so a close that is refused now goes through once the
    // predicate turns true. Whatever the predicate reads must outlive the window.
    if (m_mayClose())
        event->accept();
    else
        event->ignore();
}

} // namespace tulipax
