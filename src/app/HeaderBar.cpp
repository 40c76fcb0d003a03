/*
 * Builds the header band's labels, places them in three columns beside the logo, and keeps the two
 * clock labels ticking from the injected Clock. The constructor's order matters: the labels are
 * built before arrange() places them, and the first tickClock() runs before the timer starts, so
 * the time replaces the placeholder at once. The show* methods only change text and visibility.
 * Online reveals the account line and the disconnect link, and showSessionEnded hides them again
 * together with the chatbot state.
 */
#include "app/HeaderBar.h"

#include "app/ClickableLabel.h"
#include "app/NavigationIcons.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tulipax {
namespace {

constexpr int kHeight = 80;
constexpr int kClockTickMsecs = 1000;

// Offline breaks out of the switch to the final return, so any value outside the three cases also
// reads as off-line.
QString stateText(ConnectionState state) {
    switch (state) {
    case ConnectionState::Connecting:
        return QStringLiteral("Conectando…");
    case ConnectionState::Online:
        return QStringLiteral("Você está conectado!");
    case ConnectionState::Offline:
        break;
    }
    return QStringLiteral("Você está off-line");
}

// Creates a label parented to `parent`, with an object name the style sheet can address. A
// non-empty family is tried first, then Carlito, then the label's current family. The size is set
// in pixels, not points.
QLabel* headerLabel(QWidget* parent, const QString& text, const char* name, int pixelSize,
                    bool bold = false, const QString& family = {}) {
    auto* label = new QLabel{text, parent};
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    if (!family.isEmpty())
        font.setFamilies({family, QStringLiteral("Carlito"), font.family()});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// A column of labels centred in the header's height.
void addColumn(QHBoxLayout* row, const QList<QWidget*>& labels, Qt::Alignment align = {}) {
    // The stretches above and below share the spare height equally, so the labels sit vertically
    // centred in the 80-pixel band. `align` applies to each label within the column.
    auto* layout = new QVBoxLayout;
    layout->setSpacing(2);
    layout->addStretch(1);
    for (QWidget* label : labels)
        layout->addWidget(label, 0, align);
    layout->addStretch(1);
    row->addLayout(layout);
}

} // namespace

// The timer comes from the same clock whose now() tickClock reads, so a test clock drives both the
// ticks and the time shown.
HeaderBar::HeaderBar(Clock& clock, QWidget* parent)
    : QWidget{parent}
    , m_clock{clock}
    , m_clockTimer{clock.createTimer(this)} {
    setObjectName(QStringLiteral("header"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(kHeight);
    buildLabels();
    arrange();
    // One tick a second while the format shows only minutes, so the shown time changes at most a
    // second after the minute turns.
    m_clockTimer->setInterval(kClockTickMsecs);
    connect(m_clockTimer, &Timer::timeout, this, &HeaderBar::tickClock);
    // Called directly once, so the labels show the time from construction instead of after the
    // first second.
    tickClock();
    m_clockTimer->start();
}

void HeaderBar::buildLabels() {
    const QString calibri = QStringLiteral("Calibri");
    // The time and date show a placeholder until the clock's first tick.
    m_clockTime = headerLabel(this, QStringLiteral("Label1"), "clockTime", 27, true, calibri);
    m_clockDate = headerLabel(this, QStringLiteral("Label1"), "clockDate", 16, false, calibri);
    // Hidden until showConnectionState(Online). Its click is only forwarded as disconnectClicked;
    // the header does not log out by itself.
    m_disconnect = new ClickableLabel{QStringLiteral("Clique aqui para desconectar"), this};
    m_disconnect->setObjectName(QStringLiteral("disconnectLink"));
    m_disconnect->setCursor(Qt::PointingHandCursor);
    m_disconnect->setVisible(false);
    connect(m_disconnect, &ClickableLabel::clicked, this, &HeaderBar::disconnectClicked);
    // Starts with the same text that stateText gives for Offline.
    m_connectionState =
        headerLabel(this, stateText(ConnectionState::Offline), "connectionState", 18, true);
    m_chatbotState = headerLabel(this, {}, "chatbotState", 13, true);
    m_chatbotState->setVisible(false);
    // Hidden at first. showAccountNumber may replace this text while it is still hidden, and
    // Online makes it visible.
    m_accountNumber =
        headerLabel(this, QStringLiteral("Falha de conexão. Reconecte."), "accountNumber", 13);
    m_accountNumber->setVisible(false);
    m_engineDate = headerLabel(this, QStringLiteral("Data motor: 21/10/1986"), "engineDate", 12);
    m_botMode = headerLabel(this, QStringLiteral("TIPOBOT"), "botMode", 13, true);
}

void HeaderBar::arrange() {
    // Given `this` as parent, so the layout becomes the header's own. The margins are 20 and 24
    // pixels at the sides and 6 at the top and bottom, inside the fixed height.
    auto* row = new QHBoxLayout{this};
    row->setContentsMargins(20, 6, 24, 6);
    row->setSpacing(28);
    auto* logo = new QLabel{this};
    logo->setPixmap(logoPixmap(52));
    row->addWidget(logo);
    addColumn(row, {m_connectionState, m_accountNumber, m_disconnect});
    addColumn(row, {m_botMode, m_chatbotState, m_engineDate});
    // This stretch takes all the spare width, pushing the clock column to the right edge while the
    // first two columns stay beside the logo.
    row->addStretch(1);
    addColumn(row, {m_clockTime, m_clockDate}, Qt::AlignRight);
}

void HeaderBar::tickClock() {
    const QDateTime now = m_clock.now();
    m_clockTime->setText(now.toString(QStringLiteral("hh:mm")));
    m_clockDate->setText(now.toString(QStringLiteral("dd/MM/yyyy")));
}

// Only Online changes visibility. Going back to Offline does not hide the account line or the
// link; showSessionEnded does that.
void HeaderBar::showConnectionState(ConnectionState state) {
    m_connectionState->setText(stateText(state));
    if (state == ConnectionState::Connecting) {
        // The browser takes a moment to start: the word shows before that work begins.
        m_connectionState->repaint();
    } else if (state == ConnectionState::Online) {
        m_disconnect->setVisible(true);
        m_accountNumber->setVisible(true);
    }
}

void HeaderBar::showAccountNumber(const QString& number) {
    m_accountNumber->setText(QStringLiteral("Número em uso: ") + number);
}

void HeaderBar::showSessionEnded() {
    m_chatbotState->setVisible(false);
    m_accountNumber->setVisible(false);
    m_disconnect->setVisible(false);
}

void HeaderBar::showChatbotState(const QString& text) {
    m_chatbotState->setText(text);
    m_chatbotState->setVisible(!text.isEmpty());
}

void HeaderBar::showBotMode(const QString& text) {
    m_botMode->setText(text);
}

void HeaderBar::showScriptDate(const QString& date) {
    m_engineDate->setText(QStringLiteral("Atualização motor: ") + date);
}

} // namespace tulipax
