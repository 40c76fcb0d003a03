/*
 * Turns each reader's done-of-total reports into one percentage that only grows, within the span
 * set by stage(), and checks the cancel flag at each report.
 */
#include "spreadsheet/ImportProgress.h"

#include <algorithm>

namespace tulipax {

ImportProgress::ImportProgress(Listener listener)
    : m_listener{std::move(listener)} {}

void ImportProgress::check() const {
    if (cancelled())
        throw ImportCancelled{};
}

void ImportProgress::stage(int from, int to) {
    m_from = std::clamp(from, 0, 100);
    m_to = std::clamp(to, m_from, 100);
    reach(m_from);
}

void ImportProgress::advance(std::int64_t done, std::int64_t total) {
    check();
    if (total <= 0)
        return;
    // E.g. stage 0 to 95 with 50 of 200 done gives 50 × 95 / 200 = 23; `done` is clamped into
    // 0..total first.
    const std::int64_t share = std::clamp<std::int64_t>(done, 0, total) * (m_to - m_from) / total;
    reach(m_from + static_cast<int>(share));
}

void ImportProgress::complete() {
    check();
    reach(100);
}

void ImportProgress::reach(int percent) {
    // m_percent starts at −1, so the first stage reports its start even at 0.
    if (percent <= m_percent)
        return;
    m_percent = percent;
    if (m_listener)
        m_listener(percent);
}

} // namespace tulipax
