#pragma once

#include "engine/runtime/BrowserRuntime.h"
#include "engine/runtime/IniFile.h"

#include <QDateTime>
#include <QString>

#include <memory>

class QWebEngineProfile;

namespace tulipax {

class Clock;

// The process-wide configuration of the browser runtime: decides the runtime's settings
// from the engine's settings file ConfVOdezir.ini (in the data root), keeps the paths the
// engine needs (cached script, console log folder), the time of the last script update and
// the engine's error latch. One instance per process, created before any window and
// reachable as GlobalCEFApp(). The data root and the script address are decided at the
// process entry and handed in; nothing here reads the environment. Main thread only.
class TCEFConfig final {
public:
    static constexpr const char* kEngineVersion = "3.5.0.0";
    static constexpr const char* kBrowserComponentVersion = "101.0.18.0";
    static constexpr const char* kChromeVersion = "101.0.4951.67";
    static constexpr const char* kDisableFeatures = "NetworkService,OutOfBlinkCors";
    // Format of the script stamp "Ultima interação".
    static constexpr const char* kStampFormat = "dd/MM/yy HH:mm:ss";

    // `appFolder` is the data root; `scriptUrl` the address the script library is fetched
    // from (empty: the script installed with the program); `clock` must outlive this object.
    // Registers itself as GlobalCEFApp() until destroyed. Nothing touches the settings file
    // before StartMainProcess.
    TCEFConfig(Clock& clock, QString appFolder, QString scriptUrl = {});
    ~TCEFConfig();
    TCEFConfig(const TCEFConfig&) = delete;
    TCEFConfig& operator=(const TCEFConfig&) = delete;

    // Reads and rewrites the settings file, applies the runtime settings (Chromium switches
    // through the environment, so call it before the application object exists) and starts
    // the runtime. False only when the runtime could not start; the caller then ends the
    // program without creating a window. Qt WebEngine starts its helper processes from its
    // own executable, so this process is never a runtime sub-process.
    bool StartMainProcess();

    // Writes `PValue` unless the key exists with that text (ignoring case); a write sets
    // the changed flag.
    void UpdateIniFile(const QString& PSection, const QString& PKey, const QString& PValue);
    // Stamps the script update with the current time.
    void UpdateDateIniFile();
    // More than 50 whole minutes between the stamp and now.
    bool PathJsOverdue() const;
    void SetError() { m_errorInt = true; }
    bool ErrorInt() const { return m_errorInt; }

    // Folder overrides for the runtime; empty: the runtime default applies. Setters throw
    // EngineException after the runtime started or for a folder that does not exist.
    QString PathFrameworkDirPath() const { return m_pathFrameworkDirPath; }
    void setPathFrameworkDirPath(const QString& value);
    QString PathResourcesDirPath() const { return m_pathResourcesDirPath; }
    void setPathResourcesDirPath(const QString& value);
    QString PathLocalesDirPath() const { return m_pathLocalesDirPath; }
    void setPathLocalesDirPath(const QString& value);
    // Creates the folder first.
    QString PathCache() const { return m_pathCache; }
    void setPathCache(const QString& value);
    QString PathUserDataPath() const { return m_pathUserDataPath; }
    void setPathUserDataPath(const QString& value);
    QString PathLogFile() const { return m_pathLogFile; }
    void setPathLogFile(const QString& value);

    // Folder of the console log files, always with a trailing separator; created when set.
    QString LogConsole() const { return m_logConsole; }
    void setLogConsole(const QString& value);
    bool LogConsoleActive() const { return m_logConsoleActive; }
    void setLogConsoleActive(bool value);

    // The data root, with a trailing separator.
    QString AppFolder() const { return m_appFolder; }
    // The address the script library is fetched from (also shown in the settings file).
    QString ScriptUrl() const { return m_scriptUrl; }
    QString PathJs() const { return m_pathJs; }
    QDateTime PathJsUpdate() const { return m_pathJsUpdate; }
    quint32 StartTimeOut() const { return m_startTimeOut; }
    bool Falterdo() const { return m_falterdo; }
    // The settings file; null before StartMainProcess.
    IniFile* IniFIle() const { return m_iniFile.get(); }
    // Writes a key unconditionally (settings the engine mirrors into the file).
    void writeIniValue(const QString& section, const QString& key, const QString& value);
    // The same for a path, kept relative to the data root when it lies inside it.
    void writeIniPath(const QString& section, const QString& key, const QString& path);

    BrowserRuntime& runtime() { return m_runtime; }
    const BrowserRuntime& runtime() const { return m_runtime; }
    bool runtimeInitialized() const;
    // Points a browser profile at the runtime's cache and user-data folders.
    void configureProfile(QWebEngineProfile& profile) const;

    // Parses a stored stamp ("dd/mm/yy hh:nn:ss", also with a four-digit year);
    // 01/01/1500 00:00 when it is no date-time.
    static QDateTime parseStamp(const QString& text, const QDateTime& now);

    // Public runtime switches, read from the settings file at start.
    bool SetEnableGPU{true};
    QString SetDisableFeatures;
    bool SetLogSeverity{false};

private:
    QString appFile(const QString& name) const;
    // A path as the settings file keeps it: relative to the data root when inside it.
    QString storedPath(const QString& path) const;
    // A stored path as this run uses it: an absolute path inside the data root (as older
    // versions wrote them) is the same as its relative form.
    QString pathInEffect(const QString& stored) const;
    void changePath(QString& field, const QString& value, bool createFolder);
    void loadIniDefines();
    void loadPaths();
    void applyToRuntime();
    void writeBack();

    Clock& m_clock;
    QString m_appFolder;
    QString m_scriptUrl;
    BrowserRuntime m_runtime;
    std::unique_ptr<IniFile> m_iniFile;
    bool m_inDesigner{true};
    bool m_falterdo{false};
    bool m_errorInt{false};
    QString m_pathFrameworkDirPath;
    QString m_pathResourcesDirPath;
    QString m_pathLocalesDirPath;
    QString m_pathCache;
    QString m_pathUserDataPath;
    QString m_pathLogFile;
    QString m_pathJs;
    QDateTime m_pathJsUpdate;
    quint32 m_startTimeOut{};
    QString m_logConsole;
    bool m_logConsoleActive{false};
};

// The one runtime configuration of the process; null when none exists.
TCEFConfig* GlobalCEFApp();

} // namespace tulipax
