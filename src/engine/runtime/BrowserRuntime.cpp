#include "engine/runtime/BrowserRuntime.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QWebEngineProfile>

#include <string_view>

namespace tulipax {
namespace {

constexpr char kFlagsVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr int kInformationSeverity = 2;

// The runtime's own defaults name no folder of ours: Qt WebEngine's installation applies.
bool isRuntimeDefault(const QString& value, const char* defaultName) {
    return value.isEmpty() || value.compare(QLatin1String(defaultName), Qt::CaseInsensitive) == 0;
}

// The runtime's log setting names a folder (with a trailing separator) or a file.
bool namesFolder(const QString& path) {
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')) ||
           QFileInfo{path}.isDir();
}

} // namespace

BrowserRuntime::BrowserRuntime(QString baseFolder)
    : m_baseFolder{std::move(baseFolder)} {}

QString BrowserRuntime::absolute(const QString& path) const {
    return QDir::cleanPath(QDir{m_baseFolder}.absoluteFilePath(path));
}

QStringList BrowserRuntime::chromiumSwitches() const {
    QStringList switches;
    if (!m_settings.enableGPU)
        switches << QStringLiteral("--disable-gpu");
    if (!m_settings.disableFeatures.isEmpty())
        switches << QStringLiteral("--disable-features=") + m_settings.disableFeatures;
    if (m_settings.logSeverity == kInformationSeverity) {
        switches << QStringLiteral("--enable-logging") << QStringLiteral("--log-level=0");
        // Qt splits the switch list at blanks: a path with a blank would become switches of
        // its own, so such a log goes to Chromium's default place instead.
        const QString logFile =
            namesFolder(m_settings.logFile)
                ? QDir{absolute(m_settings.logFile)}.filePath(QStringLiteral("debug.log"))
                : absolute(m_settings.logFile);
        if (!m_settings.logFile.isEmpty() &&
            !logFile.contains(QRegularExpression{QStringLiteral("\\s")}))
            switches << QStringLiteral("--log-file=") + logFile;
    }
    return switches;
}

QString BrowserRuntime::cacheFolder() const {
    return absolute(m_settings.cache.isEmpty() ? QStringLiteral("cache") : m_settings.cache);
}

QString BrowserRuntime::userDataFolder() const {
    return absolute(m_settings.userDataPath.isEmpty() ? QStringLiteral("User Data")
                                                      : m_settings.userDataPath);
}

void BrowserRuntime::configureProfile(QWebEngineProfile& profile) const {
    profile.setCachePath(cacheFolder());
    profile.setPersistentStoragePath(userDataFolder());
}

// Each overridden folder must hold what Qt WebEngine needs from it; a process started on a
// folder without its resources aborts, so such a folder stops the start instead.
bool BrowserRuntime::applyFolders() {
    const Settings& s = m_settings;
    const struct {
        const QString& value;
        const char* defaultName;
        const char* required;
        const char* variable;
    } folders[] = {
        {s.frameworkDirPath, "", "QtWebEngineProcess", "QTWEBENGINE_PROCESS_PATH"},
        {s.resourcesDirPath, "", "qtwebengine_resources.pak", "QTWEBENGINE_RESOURCES_PATH"},
        {s.localesDirPath, "locales", "", "QTWEBENGINE_LOCALES_PATH"},
    };
    for (const auto& folder : folders) {
        if (isRuntimeDefault(folder.value, folder.defaultName))
            continue;
        const QString path = absolute(folder.value);
        const QString required = QDir{path}.filePath(QLatin1String(folder.required));
        if (!QFileInfo{path}.isDir() || !QFileInfo::exists(required))
            return false;
        // The helper process is named by its executable, the others by their folder.
        const bool isHelper = folder.variable == std::string_view{"QTWEBENGINE_PROCESS_PATH"};
        qputenv(folder.variable, (isHelper ? required : path).toUtf8());
    }
    return true;
}

bool BrowserRuntime::start() {
    if (m_status == Status::Initialized)
        return true;
    m_status = Status::Starting;
    if (!applyFolders()) {
        m_status = Status::Failed;
        return false;
    }
    // Switches already given by whoever started us come first; ours follow.
    QStringList flags;
    const QString existing = qEnvironmentVariable(kFlagsVariable).trimmed();
    if (!existing.isEmpty())
        flags << existing;
    flags << chromiumSwitches();
    qputenv(kFlagsVariable, flags.join(QLatin1Char(' ')).toUtf8());
    if (m_settings.logSeverity == kInformationSeverity && namesFolder(m_settings.logFile))
        QDir{}.mkpath(absolute(m_settings.logFile));
    QDir{}.mkpath(cacheFolder());
    QDir{}.mkpath(userDataFolder());
    m_status = Status::Initialized;
    return true;
}

} // namespace tulipax
