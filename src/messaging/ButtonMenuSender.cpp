#include "messaging/ButtonMenuSender.h"

#include "messaging/BlankReply.h"
#include "messaging/ButtonOptions.h"
#include "messaging/MessageSender.h"
#include "messaging/NumberedMenu.h"
#include "messaging/NumberedReplies.h"
#include "messaging/ReplyStore.h"

namespace tulipax {

ButtonMenuSender::ButtonMenuSender(MessageSender& engine, ReplyStore& store,
                                   NumberedReplies& replies)
    : m_engine{engine}
    , m_store{store}
    , m_replies{replies} {}

void ButtonMenuSender::send(const QString& to, const QString& text, const QString& options,
                            const QStringList& rotulos) {
    // A menu without a single button would end in an empty list of options.
    if (rotulos.isEmpty() || !m_store.numberedMenus()) {
        // Interactive buttons need a text to hang on; numbered, the options are the text.
        if (blankReply(text, {}, to))
            return;
        m_engine.SendTextMessageEx(to, text, options, ButtonOptions::withButtonsId);
        m_replies.forget(to);
        return;
    }
    const NumberedText menu = numberedButtons(text, parseButtons(rotulos));
    m_engine.SendTextMessageEx(to, menu.text, ButtonOptions::plainText, {});
    m_replies.remember(to, menu.choices);
}

} // namespace tulipax
