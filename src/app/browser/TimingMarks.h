#pragma once

#include <QFile>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class QTimer;
class QWebEngineView;

namespace tulipax {

// Timing marks for the start-up benchmark, written only when TULIPAX_BENCH_MARKS names a
// file. Each line is a mark and the milliseconds since the process started: "firstPaint" (a
// window first paints), "logoDoubleClick" (the side logo `sideLogo` is double-clicked) and
// "qrDrawn" (a page of the watched address has drawn its login code and shown it); "logo x y"
// gives the logo's centre on the screen. It only watches: it changes no widget and probes the
// page from a script world of its own, which the page's scripts and the engine cannot see.
class TimingMarks final : public QObject {
public:
    // Null unless the variable is set; otherwise watches the whole application until deleted.
    static std::unique_ptr<TimingMarks> fromEnvironment(const QUrl& watchedAddress);
    ~TimingMarks() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TimingMarks(const QString& fileName, const QUrl& watchedAddress);
    void write(const QString& line);
    void mark(const char* name, double sinceStartMsecs);
    void markFirstPaint();
    void watchView(QWebEngineView* view);
    void probe();
    void probeAnswered(const QVariant& drawnAtEpochMsecs);
    bool isWatched(const QUrl& address) const;

    QFile m_file;
    QUrl m_address;
    double m_processStartEpochMsecs{};
    QTimer* m_probeTimer;
    QList<QPointer<QWebEngineView>> m_views;
    bool m_painted{false};
    bool m_doubleClicked{false};
    bool m_drawn{false};
};

} // namespace tulipax
