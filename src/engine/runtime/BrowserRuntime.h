#pragma once

#include <QString>

class QWebEngineProfile;

namespace tulipax {

// The process-wide browser runtime: the settings the program gives the embedded Chromium
// before it starts, mapped onto Qt WebEngine. Folder settings may be relative; they are
// taken relative to `baseFolder`. Chromium switches go into QTWEBENGINE_CHROMIUM_FLAGS,
// which Qt WebEngine reads once, when it creates its first profile; so start() must run
// before that (it may run before the application object exists).
class BrowserRuntime final {
public:
    // Ordinal 2 is the one state the program cares about.
    enum class Status { NotStarted, Starting, Initialized, Failed };

    struct Settings {
        QString frameworkDirPath;
        QString resourcesDirPath;
        QString localesDirPath;
        QString cache;
        QString userDataPath;
        QString logFile;
        int logSeverity{0}; // 0: default; 2: information
        bool enableGPU{true};
        QString disableFeatures;
        bool destroyApplicationObject{false};
    };

    explicit BrowserRuntime(QString baseFolder);

    Settings& settings() { return m_settings; }
    const Settings& settings() const { return m_settings; }
    Status status() const { return m_status; }

    // Applies the settings. Qt WebEngine runs its helpers from its own executable, so this
    // process is always the browser process; start() fails only when an overridden folder
    // cannot serve (a framework folder without the helper executable, a resources or
    // locales folder that does not exist).
    bool start();

    // The Chromium switches the settings ask for.
    QStringList chromiumSwitches() const;
    // Cache and user-data folders of the runtime in effect, as absolute paths.
    QString cacheFolder() const;
    QString userDataFolder() const;
    // Points a profile at the runtime's cache and storage folders.
    void configureProfile(QWebEngineProfile& profile) const;

private:
    QString absolute(const QString& path) const;
    bool applyFolders();

    QString m_baseFolder;
    Settings m_settings;
    Status m_status{Status::NotStarted};
};

} // namespace tulipax
