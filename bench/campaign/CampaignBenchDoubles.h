#pragma once

// What the campaign benchmarks put around the campaign: an engine that only counts its
// calls, and a small widget that repaints as an animation would, to see whether the window
// keeps painting.

#include "campaigns/CampaignEngine.h"
#include "data/Database.h"
#include "data/DatabaseInstaller.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

namespace bench {

// A fresh installation with the exit list on, the opt-out text set and the group exit off:
// the database both campaign benchmarks send from.
inline std::unique_ptr<tulipax::Database> installCampaignDatabase(const QString& folder) {
    using tulipax::DatabaseInstaller;
    DatabaseInstaller installer{folder, {QStringLiteral("5511900000002"), {}}};
    if (installer.install() != DatabaseInstaller::Result::Installed)
        return nullptr;
    auto db = tulipax::Database::open(installer.databaseFile());
    db->execute(QStringLiteral("update tab_habilitasaida set Ligado = true where Codigo = 1"));
    db->execute(QStringLiteral("update tab_habilitasaida set Ligado = false where Codigo = 2"));
    db->execute(QStringLiteral("insert into tab_chatbot (Identificacao, Mensagem) values "
                               "('IDENTIFICAMSG', 'Para não receber mais, responda SAIR')"));
    return db;
}

class CountingEngine final : public tulipax::CampaignEngine {
public:
    void SendTextMessageEx(const QString&, const QString&, const QString&,
                           const QString&) override {
        called();
    }
    void SendFileMessageEx(const QString&, const QString&, const QString&, const QString&,
                           bool) override {
        called();
    }
    void SendFileMessageEx(const QString&, const QString&, const QString&,
                           const QString&) override {
        called();
    }
    void Send(const QString&, const QString&, const QString&) override { called(); }
    void SendFile(const QString&, const QString&, const QString&) override { called(); }
    tulipax::EngineErrorTally errorEvents() const override { return {}; }
    void setCallerReportsRefusals(bool) override {}
    // The engine's own pause is not the worker's work: the commands count as gone at once.
    void whenCommandsRun(std::function<void()> done) override { done(); }

    // Called on the first engine call, when set.
    std::function<void()> onFirstCall;
    long calls = 0;

private:
    void called() {
        if (calls++ == 0 && onFirstCall)
            onFirstCall();
    }
};

// The longest time between two of its paints, from reset() to freeze() (or to the last
// paint): the stretches before its first paint and after its last one count as gaps too.
class PaintProbe final : public QWidget {
public:
    PaintProbe() {
        resize(80, 40);
        m_clock.start();
    }
    qint64 longestGapMs() const { return m_longest; }
    void reset() {
        m_last = m_clock.elapsed();
        m_longest = 0;
        m_counting = true;
    }
    void freeze() {
        note();
        m_counting = false;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter{this}.fillRect(rect(), (++m_paints % 2) ? Qt::white : Qt::lightGray);
        if (m_counting)
            note();
    }

private:
    void note() {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    long m_paints = 0;
    bool m_counting = false;
};

} // namespace bench
