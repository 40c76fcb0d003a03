/*
 * Builds the steps of sending to one recipient and runs them: each factory fills the fields its
 * kind uses and leaves the rest empty, and perform() turns a step into its engine call through a
 * table whose entries follow the order of CampaignStep::Kind, so adding a kind means adding its
 * entry at the same position.
 */
#include "campaigns/CampaignStep.h"

#include "campaigns/CampaignEngine.h"

#include <array>

namespace tulipax {
namespace {

// Every call that carries buttons or a file by path names itself to the page with this id.
const QString buttonsSeuId = QStringLiteral("123");

using Call = void (*)(CampaignEngine&, const CampaignStep&);

// Indexed by CampaignStep::Kind.
constexpr std::array<Call, 6> calls{
    [](CampaignEngine&, const CampaignStep&) {},
    [](CampaignEngine& e, const CampaignStep& s) {
        e.SendTextMessageEx(s.to, s.content, s.options, s.seuId);
    },
    [](CampaignEngine& e, const CampaignStep& s) {
        e.SendFileMessageEx(s.to, s.content, s.seuId, s.message, false);
    },
    [](CampaignEngine& e, const CampaignStep& s) {
        e.SendFileMessageEx(s.to, s.content, s.options, s.seuId);
    },
    [](CampaignEngine& e, const CampaignStep& s) { e.Send(s.to, s.content, {}); },
    [](CampaignEngine& e, const CampaignStep& s) { e.SendFile(s.to, s.content, s.message); },
};

} // namespace

CampaignStep CampaignStep::wait(int msec) {
    // Only a wait carries a duration; every other factory leaves waitMsec at 0 and exitNotice
    // false.
    return {Kind::Wait, msec, {}, {}, {}, {}, {}, false};
}

CampaignStep CampaignStep::text(const QString& to, const QString& content, const QString& seuId,
                                const QString& options) {
    return {Kind::Text, 0, to, content, {}, options, seuId, false};
}

CampaignStep CampaignStep::fileByPath(const QString& to, const QString& path,
                                      const QString& caption) {
    // The file by path and the encoded file take the fixed id rather than one from the caller.
    return {Kind::FileByPath, 0, to, path, caption, {}, buttonsSeuId, false};
}

CampaignStep CampaignStep::fileData(const QString& to, const QString& base64,
                                    const QString& options) {
    return {Kind::FileData, 0, to, base64, {}, options, buttonsSeuId, false};
}

CampaignStep CampaignStep::send(const QString& to, const QString& text) {
    return {Kind::Send, 0, to, text, {}, {}, {}, false};
}

CampaignStep CampaignStep::sendFile(const QString& to, const QString& path,
                                    const QString& caption) {
    return {Kind::SendFile, 0, to, path, caption, {}, {}, false};
}

CampaignStep CampaignStep::asExitNotice() const {
    // A copy, so the step it came from keeps exitNotice as it was.
    CampaignStep notice = *this;
    notice.exitNotice = true;
    return notice;
}

bool CampaignStep::emptyText() const {
    // Only text kinds can be empty; whitespace alone counts as empty, since trimmed() strips it.
    return (kind == Kind::Text || kind == Kind::Send) && content.trimmed().isEmpty();
}

void perform(CampaignEngine& engine, const CampaignStep& step) {
    // at() throws std::out_of_range for a kind value beyond the six entries instead of calling
    // through a stray pointer.
    calls.at(static_cast<std::size_t>(step.kind))(engine, step);
}

} // namespace tulipax
