#include "platform/AppEndpoints.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tulipax {
namespace {

QString setting(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? fallback : value;
}

// A WhatsApp account of the deployment's own choosing, as digits in international form. No
// number is assumed: a made-up default would send the stability notice and the support
// request to a stranger. Empty, never null, as the seeded notice row stores it.
QString accountNumber(const char* variable) {
    QString digits = QStringLiteral("");
    for (const QChar c : qEnvironmentVariable(variable))
        if (c.isDigit())
            digits += c;
    return digits;
}

// A count below one would leave every contact waiting for ever.
int positive(const char* variable, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariable(variable).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace

AppEndpoints AppEndpoints::fromEnvironment() {
    const QString site = QStringLiteral("https://www.tulipax.com.br");
    return {
        setting("TULIPAX_WA_URL", QStringLiteral("https://web.whatsapp.com/")),
        setting("TULIPAX_JS_URL", QString{}),
        setting("TULIPAX_BLOG_URL", site + QStringLiteral("/blog")),
        setting("TULIPAX_MANUAL_URL", site + QStringLiteral("/manual")),
        accountNumber("TULIPAX_SUPPORT_NUMBER"),
        accountNumber("TULIPAX_NOTICE_NUMBER"),
        setting("TULIPAX_ADMIN_PASS", QStringLiteral("TULIPAXADMINISTR")),
        positive("TULIPAX_SIMULTANEOUS", 1200),
    };
}

QString AppEndpoints::installedScriptPath() {
    return installedResourcePath(QStringLiteral("js.abr"));
}

QString AppEndpoints::installedResourcePath(const QString& name) {
    // Installed beside the executable's share folder, or in the source tree for a build
    // that runs in place.
    // The runtime start asks for this before the application object exists, so the program
    // folder comes from the executable link rather than from QCoreApplication.
    const QString executable = QFileInfo{QStringLiteral("/proc/self/exe")}.symLinkTarget();
    const QString appDir = executable.isEmpty() ? QCoreApplication::applicationDirPath()
                                                : QFileInfo{executable}.path();
    const QStringList candidates{
        QDir{appDir}.filePath(QStringLiteral("../share/tulipax/") + name),
        QStringLiteral(TULIPAX_SOURCE_RESOURCES "/") + name,
    };
    for (const QString& candidate : candidates)
        if (QFileInfo::exists(candidate))
            return QDir::cleanPath(candidate);
    return QDir::cleanPath(candidates.last());
}

} // namespace tulipax
