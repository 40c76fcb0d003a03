/*
 * Builds the browser runtime's configuration from ConfVOdezir.ini and writes the values in effect
 * back to it. StartMainProcess runs a fixed order: open the file and read the script stamp, run
 * loadIniDefines (information keys, switches, and loadPaths for folder overrides), then
 * applyToRuntime, then writeBack, then a fresh stamp when anything was written, and finally start
 * the runtime. UpdateIniFile is the writer that raises the changed flag m_falterdo. The path
 * setters go through changePath, which deletes the settings file so that the following writes
 * recreate it. g_instance holds the registered object.
 */
#include "engine/runtime/TCEFConfig.h"

#include "engine/runtime/EngineException.h"
#include "engine/runtime/TranslatorInject.h"
#include "platform/AppEndpoints.h"
#include "platform/Clock.h"
#include "platform/ProcessInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtDebug>

namespace tulipax {
namespace {

TCEFConfig* g_instance{};

const QString kInfo = QStringLiteral("Informacao");
const QString kPaths = QStringLiteral("Path Defines");
const QString kComp = QStringLiteral("VOdezir Comp");
const QString kStampKey = QStringLiteral("Ultima interação");
// This parses to a moment long past, so a file without a stamp, or with a malformed one, makes
// PathJsOverdue true.
const QString kStampDefault = QStringLiteral("01/01/1500 05:00:00");
// Tells a reader of the file which folder its relative paths start from.
const QString kBaseFolderKey = QStringLiteral("Pasta base dos caminhos relativos");
constexpr int kOverdueMinutes = 50;
constexpr quint32 kStartTimeOut = 5000;

// Everything up to and including the last separator.
QString folderPart(const QString& path) {
    // Both separators count: C:\a\b.txt gives C:\a\, and a name with no separator gives an empty
    // string.
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? QString{} : path.left(slash + 1);
}

QString withSeparator(const QString& folder) {
    // A path ending in a backslash gets '/' added too.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool endsWithSeparator(const QString& path) {
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

bool samePath(const QString& a, const QString& b) {
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

QString executablePath() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Before the application object exists Qt cannot tell; the system can.
    return ProcessInfo::executablePath();
}

// Stamps carry a two-digit year; it is taken within 50 years of now, as regional date
// readers take a two-digit year.
int fullYear(int year, int digits, const QDateTime& now) {
    if (digits > 2)
        return year;
    const int current = now.date().year();
    // With current year C, a two-digit y first becomes C - C % 100 + y, and moves back a century
    // when that lies more than 50 years ahead of C.
    const int candidate = current - current % 100 + year;
    return candidate > current + 50 ? candidate - 100 : candidate;
}

} // namespace

TCEFConfig* GlobalCEFApp() {
    return g_instance;
}

// m_runtime is built from m_appFolder, so it must stay declared after m_appFolder. The folder is
// cleaned and given a trailing '/', which appFile relies on.
TCEFConfig::TCEFConfig(Clock& clock, QString appFolder, QString scriptUrl)
    : m_clock{clock}
    , m_appFolder{withSeparator(QDir::cleanPath(appFolder))}
    , m_scriptUrl{scriptUrl.isEmpty() ? AppEndpoints::installedScriptPath() : scriptUrl}
    , m_runtime{m_appFolder} {
    g_instance = this;
}

// Only the registered object clears the pointer, so destroying an older instance does not
// unregister a newer one.
TCEFConfig::~TCEFConfig() {
    if (g_instance == this)
        g_instance = nullptr;
}

QString TCEFConfig::appFile(const QString& name) const {
    return m_appFolder + name;
}

// The file goes with the data root when that is moved or restored from a backup, so what
// lies inside the root is kept relative to it; a folder the user chose elsewhere stays as
// it is.
QString TCEFConfig::storedPath(const QString& path) const {
    if (path.isEmpty() || QDir::isRelativePath(path))
        return path;
    const QString root = QDir::cleanPath(m_appFolder);
    const QString clean = QDir::cleanPath(path);
    // The prefix includes the separator so a sibling such as /data2 is not taken as inside /data.
    if (clean != root && !clean.startsWith(withSeparator(root)))
        return path;
    // With root /d, /d/cache/ becomes cache/ and /d itself becomes "."; a trailing separator on
    // the input is kept.
    const QString relative = clean == root ? QStringLiteral(".") : clean.mid(root.size() + 1);
    return endsWithSeparator(path) ? withSeparator(relative) : relative;
}

QString TCEFConfig::pathInEffect(const QString& stored) const {
    if (stored.isEmpty())
        return stored;
    // A relative value is resolved against the data root and an absolute one is kept: with root
    // /d, "cache" gives /d/cache.
    const QString absolute = QDir::cleanPath(QDir{m_appFolder}.absoluteFilePath(stored));
    return endsWithSeparator(stored) ? withSeparator(absolute) : absolute;
}

QDateTime TCEFConfig::parseStamp(const QString& text, const QDateTime& now) {
    // Day, month and a two- or four-digit year separated by '/', '.' or '-', then an optional time
    // with optional seconds.
    static const QRegularExpression pattern{QStringLiteral(
        R"(^\s*(\d{1,2})[/.-](\d{1,2})[/.-](\d{2}|\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)")};
    const QRegularExpressionMatch m = pattern.match(text);
    const QDateTime fallback{QDate{1500, 1, 1}, QTime{0, 0}};
    if (!m.hasMatch())
        return fallback;
    const QDate date{fullYear(m.captured(3).toInt(), int(m.capturedLength(3)), now),
                     m.captured(2).toInt(), m.captured(1).toInt()};
    // Missing time parts capture empty text, which toInt reads as 0.
    const QTime time{m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()};
    // A date such as 31/02 matches the pattern but is invalid, and gets the fallback.
    if (!date.isValid() || !time.isValid())
        return fallback;
    return QDateTime{date, time};
}

bool TCEFConfig::runtimeInitialized() const {
    return m_runtime.status() == BrowserRuntime::Status::Initialized;
}

bool TCEFConfig::StartMainProcess() {
    // A second call after the start returns at once and leaves the file untouched.
    if (runtimeInitialized())
        return true;
    // Clearing m_inDesigner enables UpdateIniFile and writeIniValue, which write nothing before
    // this point.
    m_inDesigner = false;
    m_iniFile = std::make_unique<IniFile>(appFile(QStringLiteral("ConfVOdezir.ini")));
    const QString stamp = m_iniFile->readString(kComp, kStampKey, kStampDefault);
    m_pathJs = appFile(QStringLiteral("js.abr"));
    m_errorInt = false;
    m_startTimeOut = kStartTimeOut;
    // The clock's current time decides the century of a two-digit stamp year.
    m_pathJsUpdate = parseStamp(stamp, m_clock.now());
    loadIniDefines();
    applyToRuntime();
    // writeBack follows applyToRuntime so the file records the values in effect, which lets
    // loadPaths skip them as defaults at the next start.
    writeBack();
    // m_falterdo is raised only by UpdateIniFile writes, so an unchanged file keeps its stamp;
    // UpdateDateIniFile writes through UpdateIniFile and raises the flag again.
    if (m_falterdo)
        UpdateDateIniFile();
    return m_runtime.start();
}

void TCEFConfig::loadIniDefines() {
    // These keys go straight through writeString, so they are rewritten at every start without
    // raising the changed flag.
    m_iniFile->writeString(kInfo, QStringLiteral("Aplicativo vinculado"), executablePath());
    m_iniFile->writeBool(kInfo, QStringLiteral("Valor True"), true);
    m_iniFile->writeBool(kInfo, QStringLiteral("Valor False"), false);
    m_iniFile->writeString(kInfo, kBaseFolderKey, m_appFolder);
    // The other platform's library names meant nothing here.
    if (m_iniFile->valueExists(kComp, QStringLiteral("Dlls")) &&
        !m_iniFile->removeValue(kComp, QStringLiteral("Dlls")))
        qWarning().noquote() << "ConfVOdezir.ini: cannot remove Dlls";
    // The disabled features come from the constant, not from the file.
    SetDisableFeatures = QString::fromLatin1(kDisableFeatures);
    SetEnableGPU = m_iniFile->readBool(kPaths, QStringLiteral("GPU"), true);
    SetLogSeverity = m_iniFile->readBool(kPaths, QStringLiteral("Log Severity"), false);
    setLogConsoleActive(m_iniFile->readBool(kPaths, QStringLiteral("Log Console Active"), false));
    loadPaths();
    // The console log folder and the log file get defaults only when loadPaths left them empty.
    // The log file is assigned directly, without changePath's checks or the file deletion.
    if (m_logConsole.isEmpty())
        setLogConsole(appFile(QStringLiteral("LogVodezir/")));
    if (m_pathLogFile.isEmpty())
        m_pathLogFile = appFile(QStringLiteral("LogVOdezir/"));
    BrowserRuntime::Settings& runtime = m_runtime.settings();
    // Framework and resources are cleared and the rest are set to relative defaults;
    // applyToRuntime then lays the overrides over them.
    runtime.frameworkDirPath.clear();
    runtime.resourcesDirPath.clear();
    runtime.localesDirPath = QStringLiteral("locales");
    runtime.cache = QStringLiteral("cache");
    runtime.userDataPath = QStringLiteral("User Data");
}

// A stored value that only repeats the default in effect (the file holds the values in
// effect after every start) is no override: applying it would delete and rewrite the
// settings file, and so refresh the script stamp, at every start. A stored value that
// cannot serve is reported and the default applies, so a damaged file never stops the start.
void TCEFConfig::loadPaths() {
    using Setter = void (TCEFConfig::*)(const QString&);
    const struct {
        const char* key;
        Setter setter;
        QString defaultInEffect;
    } keys[] = {
        {"FrameWork", &TCEFConfig::setPathFrameworkDirPath, {}},
        {"Binary", &TCEFConfig::setPathResourcesDirPath, {}},
        {"Locales", &TCEFConfig::setPathLocalesDirPath, QStringLiteral("locales")},
        {"Cache", &TCEFConfig::setPathCache, QStringLiteral("cache")},
        {"Data User", &TCEFConfig::setPathUserDataPath, QStringLiteral("User Data")},
        {"Log File", &TCEFConfig::setPathLogFile, appFile(QStringLiteral("LogVOdezir/"))},
        {"Log Console", &TCEFConfig::setLogConsole, {}},
    };
    // All are read before any is applied: applying an override deletes the file, which
    // would otherwise lose the overrides stored after it.
    QStringList values;
    for (const auto& entry : keys)
        values.append(m_iniFile->readString(kPaths, QLatin1String(entry.key)));
    for (qsizetype i = 0; i < values.size(); ++i) {
        const auto& entry = keys[i];
        const QString& value = values[i];
        // With root /d, a stored "cache" and a stored "/d/cache" both resolve to the "cache"
        // default and are skipped. FrameWork, Binary and Log Console have empty defaults, so any
        // non-empty value for them applies.
        if (value.isEmpty() || samePath(pathInEffect(value), pathInEffect(entry.defaultInEffect)))
            continue;
        try {
            (this->*entry.setter)(value);
        } catch (const EngineException& error) {
            qWarning().noquote() << "ConfVOdezir.ini:" << entry.key << error.message();
        }
    }
}

void TCEFConfig::applyToRuntime() {
    BrowserRuntime::Settings& runtime = m_runtime.settings();
    runtime.enableGPU = SetEnableGPU;
    runtime.disableFeatures = SetDisableFeatures;
    const struct {
        const QString& override;
        QString& target;
    } paths[] = {
        {m_pathFrameworkDirPath, runtime.frameworkDirPath},
        {m_pathResourcesDirPath, runtime.resourcesDirPath},
        {m_pathLocalesDirPath, runtime.localesDirPath},
        {m_pathCache, runtime.cache},
        {m_pathUserDataPath, runtime.userDataPath},
        {m_pathLogFile, runtime.logFile},
    };
    for (const auto& path : paths)
        if (!path.override.isEmpty())
            path.target = path.override;
    if (SetLogSeverity)
        runtime.logSeverity = 2;
    runtime.destroyApplicationObject = true;
}

void TCEFConfig::writeBack() {
    const BrowserRuntime::Settings& runtime = m_runtime.settings();
    const std::pair<const char*, QString> paths[] = {
        {"FrameWork", runtime.frameworkDirPath}, {"Binary", runtime.resourcesDirPath},
        {"Locales", runtime.localesDirPath},     {"Cache", runtime.cache},
        {"Data User", runtime.userDataPath},     {"Log File", runtime.logFile},
        {"Log Console", m_logConsole},
    };
    // UpdateIniFile writes only keys whose text differs, so an unchanged file raises no flag.
    // Paths are stored relative to the data root.
    for (const auto& [key, value] : paths)
        UpdateIniFile(kPaths, QLatin1String(key), storedPath(value));
    // The booleans are written directly and never raise the changed flag.
    m_iniFile->writeBool(kPaths, QStringLiteral("GPU"), SetEnableGPU);
    m_iniFile->writeBool(kPaths, QStringLiteral("Log Severity"), SetLogSeverity);
    m_iniFile->writeBool(kPaths, QStringLiteral("Log Console Active"), m_logConsoleActive);
    const std::pair<const char*, QString> component[] = {
        {"VOdezir Versão", QString::fromLatin1(kEngineVersion)},
        {"Caminho JS", m_scriptUrl},
        {"CEF4 Versão", QString::fromLatin1(kBrowserComponentVersion)},
        {"CHROME Versão", QString::fromLatin1(kChromeVersion)},
    };
    for (const auto& [key, value] : component)
        UpdateIniFile(kComp, QString::fromUtf8(key), value);
}

void TCEFConfig::UpdateIniFile(const QString& PSection, const QString& PKey,
                               const QString& PValue) {
    // Nothing is written before StartMainProcess or when there is no file.
    if (m_inDesigner || !m_iniFile)
        return;
    const QString current = m_iniFile->readString(PSection, PKey);
    // readString gives an empty text for a missing key, so the existence check makes sure an empty
    // value is still written when the key is absent.
    if (current.compare(PValue, Qt::CaseInsensitive) == 0 && m_iniFile->valueExists(PSection, PKey))
        return;
    // An unwritable file changes nothing, so it must not count as a change either.
    if (m_iniFile->writeString(PSection, PKey, PValue))
        m_falterdo = true;
    else
        qWarning().noquote() << "ConfVOdezir.ini: cannot write" << PSection << PKey;
}

void TCEFConfig::writeIniValue(const QString& section, const QString& key, const QString& value) {
    // Unlike UpdateIniFile, this does no comparison, raises no changed flag, and ignores the write
    // result.
    if (!m_inDesigner && m_iniFile)
        m_iniFile->writeString(section, key, value);
}

void TCEFConfig::writeIniPath(const QString& section, const QString& key, const QString& path) {
    writeIniValue(section, key, storedPath(path));
}

void TCEFConfig::UpdateDateIniFile() {
    m_pathJsUpdate = m_clock.now();
    // The stamp keeps a two-digit year, which parseStamp resolves through fullYear.
    UpdateIniFile(kComp, kStampKey, m_pathJsUpdate.toString(QLatin1String(kStampFormat)));
}

bool TCEFConfig::PathJsOverdue() const {
    // The absolute value counts a stamp in the future as well. Integer division leaves whole
    // minutes, so 50 min 59 s gives 50 and is not overdue, while 51 min is.
    const qint64 minutes = std::abs(m_pathJsUpdate.secsTo(m_clock.now())) / 60;
    return minutes > kOverdueMinutes;
}

// A relative value lies in the data root; the setting keeps the absolute path it means.
void TCEFConfig::changePath(QString& field, const QString& value, bool createFolder) {
    const QString path = pathInEffect(value);
    // An unchanged value returns before the runtime check, so repeating the current path never
    // throws.
    if (field.compare(path, Qt::CaseInsensitive) == 0)
        return;
    if (runtimeInitialized())
        throw EngineException{engineText(EngineText::NotAfterInitialisation)};
    // The folder checked is the part up to the last separator: "cache" checks the data root
    // itself, while "cache/" checks the cache folder.
    const QString folder = folderPart(path);
    if (createFolder)
        QDir{}.mkpath(folder);
    if (!QFileInfo{folder}.isDir())
        throw EngineException{engineText(EngineText::InvalidPath).arg(folder)};
    // The file is rewritten with the new values; the ini object recreates it on its next write.
    QFile::remove(appFile(QStringLiteral("ConfVOdezir.ini")));
    field = path;
}

void TCEFConfig::setPathFrameworkDirPath(const QString& value) {
    changePath(m_pathFrameworkDirPath, value, false);
}
void TCEFConfig::setPathResourcesDirPath(const QString& value) {
    changePath(m_pathResourcesDirPath, value, false);
}
void TCEFConfig::setPathLocalesDirPath(const QString& value) {
    changePath(m_pathLocalesDirPath, value, false);
}
void TCEFConfig::setPathCache(const QString& value) {
    changePath(m_pathCache, value, true);
}
void TCEFConfig::setPathUserDataPath(const QString& value) {
    changePath(m_pathUserDataPath, value, false);
}
void TCEFConfig::setPathLogFile(const QString& value) {
    changePath(m_pathLogFile, value, false);
}

void TCEFConfig::setLogConsole(const QString& value) {
    if (value.isEmpty()) {
        m_logConsole.clear();
        return;
    }
    // Only the folder part is kept, so a value naming a file gives its folder. Unlike changePath,
    // this neither checks the runtime state nor deletes the settings file.
    m_logConsole = withSeparator(folderPart(QDir{m_appFolder}.absoluteFilePath(value)));
    QDir{}.mkpath(m_logConsole);
}

void TCEFConfig::setLogConsoleActive(bool value) {
    m_logConsoleActive = value;
    // The folder is created only when logging is turned on and a folder is set.
    if (value && !m_logConsole.isEmpty())
        QDir{}.mkpath(m_logConsole);
}

void TCEFConfig::configureProfile(QWebEngineProfile& profile) const {
    m_runtime.configureProfile(profile);
}

} // namespace tulipax
