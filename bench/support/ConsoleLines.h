#pragma once

#include <string>

// Console lines as the page writes them, for the benchmarks that feed the console protocol.
namespace tulipax::bench {

// JSON text as it appears inside the envelope's result string.
inline std::string quotedJson(const std::string& json) {
    std::string out;
    out.reserve(json.size() + json.size() / 8);
    for (const char c : json) {
        if (c == '"' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

// The line the page's monitor writes for unread messages; `chats` are the chat objects of
// the result list, joined with commas.
inline std::string unreadMessagesLine(const std::string& chats) {
    return R"({"name":"getUnreadMessages","result":")" +
           quotedJson(R"({"result":[)" + chats + "]}") + R"("})";
}

} // namespace tulipax::bench
