#pragma once

#include <QString>

namespace tulipax {

// Addresses and values that the program needs an endpoint for but that belong to the
// deployment, not to the code. Each has a default; the environment variable named beside
// it overrides it (tests and demos point the engine at the local simulator this way).
struct AppEndpoints {
    QString whatsAppWebUrl;   // TULIPAX_WA_URL
    QString scriptLibraryUrl; // TULIPAX_JS_URL; empty = the script installed with the program
    QString blogUrl;          // TULIPAX_BLOG_URL
    QString manualUrl;        // TULIPAX_MANUAL_URL
    // Digits in international form; empty (no default) unless the deployment gives one.
    QString supportNumber;       // TULIPAX_SUPPORT_NUMBER
    QString defaultNoticeNumber; // TULIPAX_NOTICE_NUMBER
    QString adminPassPhrase;     // TULIPAX_ADMIN_PASS, 16 capital letters
    // TULIPAX_SIMULTANEOUS: conversations the chatbot serves before new contacts wait.
    int simultaneousConversations{1200};

    static AppEndpoints fromEnvironment();
    // The script library that ships with the program (resources/js.abr as installed).
    static QString installedScriptPath();
    // A file that ships with the program (resources/<name> as installed, e.g. "MSN.mp3").
    static QString installedResourcePath(const QString& name);
};

} // namespace tulipax
