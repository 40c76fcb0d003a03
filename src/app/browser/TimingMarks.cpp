/*
 * Writes start-up timing marks to a file by filtering every event in the application. It records
 * the first paint, the first double-click on the side logo, and the moment the watched page drew
 * its login code. That moment is found by polling each shown web view with a script every 15 ms.
 * Each mark is written once, guarded by its own flag. Polling starts when a web view is shown and
 * stops at the first valid answer.
 */
#include "app/browser/TimingMarks.h"

#include "platform/ProcessInfo.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace tulipax {
namespace {

constexpr char kVariable[] = "TULIPAX_BENCH_MARKS";
// The page stamps the drawn moment itself, so the poll's pace only delays when the mark is
// written, not its value.
constexpr int kProbeMsec = 15;

// Installed once per document in the probe's own world: two animation frames after the
// login code's canvas is visible and carries its reference, the frame that shows it has
// been produced; that moment is kept for the next poll to read.
const QString kProbe = QStringLiteral(R"js((() => {
  if (window.tulipaxDrawnAt !== undefined) return window.tulipaxDrawnAt;
  if (window.tulipaxWatching) return null;
  window.tulipaxWatching = true;
  const drawn = () => {
    const code = document.getElementsByTagName('canvas')[0];
    return !!code && !!code.dataset.ref && code.getClientRects().length > 0;
  };
  const stamp = () => { window.tulipaxDrawnAt = performance.timeOrigin + performance.now(); };
  const watch = () => requestAnimationFrame(() => drawn() ? requestAnimationFrame(stamp) : watch());
  watch();
  return null;
})())js");

// Epoch wall-clock time, on the same scale as the page's performance.timeOrigin + now(). Marks
// from both sources can then subtract the same process start.
double epochMsecs() {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

} // namespace

std::unique_ptr<TimingMarks> TimingMarks::fromEnvironment(const QUrl& watchedAddress) {
    const QString fileName = qEnvironmentVariable(kVariable);
    if (fileName.isEmpty())
        return nullptr;
    return std::unique_ptr<TimingMarks>{new TimingMarks{fileName, watchedAddress}};
}

TimingMarks::TimingMarks(const QString& fileName, const QUrl& watchedAddress)
    : m_file{fileName}
    , m_address{watchedAddress}
    , m_processStartEpochMsecs{ProcessInfo::currentStartEpochMsecs()}
    , m_probeTimer{new QTimer{this}} {
    // A failed open only warns, so the program keeps running without marks.
    if (!m_file.open(QIODevice::Append | QIODevice::Text))
        std::fprintf(stderr, "Tulipax: marcas de tempo não gravadas em %s: %s\n",
                     qPrintable(fileName), qPrintable(m_file.errorString()));
    m_probeTimer->setInterval(kProbeMsec);
    connect(m_probeTimer, &QTimer::timeout, this, &TimingMarks::probe);
    // Filtering on the application object sees the events of every widget, including windows
    // created later.
    qApp->installEventFilter(this);
}

TimingMarks::~TimingMarks() {
    qApp->removeEventFilter(this);
}

bool TimingMarks::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A paint event of any object counts, so firstPaint is the earliest paint anywhere in the
    // application.
    if (type == QEvent::Paint && !m_painted)
        markFirstPaint();
    else if (type == QEvent::MouseButtonDblClick && !m_doubleClicked &&
             watched->objectName() == QLatin1String("sideLogo")) {
        m_doubleClicked = true;
        mark("logoDoubleClick", epochMsecs() - m_processStartEpochMsecs);
    } else if (type == QEvent::Show && !m_drawn) {
        // A view shown again is not added twice, but the timer is restarted.
        if (auto* view = qobject_cast<QWebEngineView*>(watched))
            watchView(view);
    }
    return QObject::eventFilter(watched, event);
}

void TimingMarks::write(const QString& line) {
    m_file.write(line.toUtf8() + '\n');
    m_file.flush();
}

void TimingMarks::mark(const char* name, double sinceStartMsecs) {
    // Example: process start 1000000.0 and drawn at 1003250.4 give the line "qrDrawn 3250.4".
    write(QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(sinceStartMsecs, 0, 'f', 1));
}

void TimingMarks::markFirstPaint() {
    m_painted = true;
    mark("firstPaint", epochMsecs() - m_processStartEpochMsecs);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (const auto* logo = window->findChild<QWidget*>(QStringLiteral("sideLogo"))) {
            const QPoint centre = logo->mapToGlobal(logo->rect().center());
            write(QStringLiteral("logo %1 %2").arg(centre.x()).arg(centre.y()));
            return;
        }
    }
}

void TimingMarks::watchView(QWebEngineView* view) {
    if (!m_views.contains(view))
        m_views.append(view);
    m_probeTimer->start();
}

void TimingMarks::probe() {
    // Deleted views leave null guarded pointers; dropping them keeps the loop from dereferencing
    // them.
    m_views.removeAll(nullptr);
    for (const QPointer<QWebEngineView>& view : std::as_const(m_views)) {
        QWebEnginePage* page = view->page();
        // Only scheme, host and port are compared, so any path on the watched site counts.
        if (!page || !isWatched(page->url()))
            continue;
        // The answer comes back later, perhaps after this object is gone; the guarded pointer
        // makes the callback drop it then.
        const QPointer<TimingMarks> self{this};
        page->runJavaScript(kProbe, QWebEngineScript::ApplicationWorld,
                            [self](const QVariant& answer) {
                                if (self)
                                    self->probeAnswered(answer);
                            });
    }
}

void TimingMarks::probeAnswered(const QVariant& drawnAtEpochMsecs) {
    bool isTime = false;
    const double drawnAt = drawnAtEpochMsecs.toDouble(&isTime);
    // The script answers null until its stamp exists. Several views, or overlapping polls, may
    // answer; only the first positive number is kept.
    if (m_drawn || !isTime || drawnAt <= 0)
        return;
    m_drawn = true;
    m_probeTimer->stop();
    mark("qrDrawn", drawnAt - m_processStartEpochMsecs);
}

bool TimingMarks::isWatched(const QUrl& address) const {
    return address.scheme() == m_address.scheme() && address.host() == m_address.host() &&
           address.port() == m_address.port();
}

} // namespace tulipax
