#pragma once

#include "messaging/MessageSender.h"

#include <QString>

#include <functional>

namespace tulipax {

// The engine's error events seen so far: how many, and the text of the last one. The engine
// reports a refused call (an invalid number, nothing to send, an unreadable file) through
// its error event while the call runs instead of failing the call, so a caller compares the
// tally before and after its own calls to learn whether they were refused.
struct EngineErrorTally {
    quint64 count = 0;
    QString last;
};

// What the campaign workers need of the engine beyond the shared sends: the tally of its
// refusals, who reports them, and the moment the commands have left. Only the window's
// thread may call them: the engine is not thread-safe, and the workers marshal.
class CampaignEngine : public virtual MessageSender {
public:
    virtual EngineErrorTally errorEvents() const = 0;
    // While on, the refusals raised by the calls made meanwhile are the caller's to report: a
    // campaign writes them into the row's status and the log, and an error box would hold up
    // the campaign until someone answers it. Only the window's thread switches it.
    virtual void setCallerReportsRefusals(bool on) = 0;
    // Calls `done` on the window's thread once the commands handed over so far have left for
    // the page. Until then they wait out the engine's pause inside this process, so a
    // recipient is recorded as sent only after this.
    virtual void whenCommandsRun(std::function<void()> done) = 0;
};

} // namespace tulipax
