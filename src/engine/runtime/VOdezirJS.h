#pragma once

#include "engine/runtime/CsvImport.h"
#include "engine/runtime/ScriptHeader.h"

#include <QObject>
#include <QStringList>

#include <optional>

namespace tulipax {

class Dialogs;
class TCEFConfig;

// Loads the script library the engine injects into the page: fetched from JSURL when the
// cached copy js.abr is missing or overdue, checked by its version header and the page
// objects it must define, cached (UTF-8 with byte-order mark) and held as lines. Loads at
// once on construction; the engine asks again with UpdateNow before each session and
// opens the browser only when Ready. Main thread only.
class VOdezirJS final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kBrowserComponentVersion = "78.3.0";
    static constexpr const char* kTemporaryFileName = "GetVOdezir.tmp";

    struct Settings {
        bool autoUpdate{true};
        int autoUpdateTimeOut{10};
        QString jsUrl; // empty: the runtime's script address
    };

    // `runtime` and `dialogs` must outlive the loader.
    VOdezirJS(TCEFConfig& runtime, Dialogs& dialogs, Settings settings, QObject* owner = nullptr);
    VOdezirJS(TCEFConfig& runtime, Dialogs& dialogs, QObject* owner = nullptr);
    ~VOdezirJS() override;

    // Chooses the source (cache, or network when allowed and the cache is missing or
    // overdue, falling back to the cache), loads, and sets Ready. Returns the result of the
    // last load.
    bool UpdateNow();
    // Removes the fetch's temporary file.
    void DelFileTemp();

    bool AutoUpdate() const { return m_settings.autoUpdate; }
    void setAutoUpdate(bool value) { m_settings.autoUpdate = value; }
    int AutoUpdateTimeOut() const { return m_settings.autoUpdateTimeOut; }
    void setAutoUpdateTimeOut(int seconds) { m_settings.autoUpdateTimeOut = seconds; }
    QString JSURL() const { return m_settings.jsUrl; }
    void setJSURL(const QString& value) { m_settings.jsUrl = value; }
    const QStringList& JSScript() const { return m_script; }
    void setJSScript(const QStringList& value) { m_script = value; }
    bool Ready() const { return m_ready; }
    const VOdezirJSDefine& InjectJSDefine() const { return m_define; }

    // The CSV reader the header check uses.
    bool ImportarCSV_viaTexto(const QString& PConteudo) {
        return m_csv.ImportarCSV_viaTexto(PConteudo);
    }
    bool ImportarCSV_viaArquivo(const QString& PArquivo) {
        return m_csv.ImportarCSV_viaArquivo(PArquivo);
    }
    bool ProcessarCriacaoCSV() { return m_csv.ProcessarCriacaoCSV(); }
    bool CriarCampos() { return m_csv.CriarCampos(); }
    bool CriarValor(const QString& PLinha) { return m_csv.CriarValor(PLinha); }
    void ZerarTudo() { m_csv.ZerarTudo(); }
    const CsvTable& Registros() const { return m_csv.Registros(); }
    QChar Separador() const { return m_csv.Separador; }
    void setSeparador(QChar value) { m_csv.Separador = value; }

    // The fetch's temporary file, in the data root's private Temp folder (never a folder
    // other users can write to).
    QString temporaryFile() const;

signals:
    // A script was accepted.
    void OnUpdateJS();
    // A script demanded a newer engine or browser component (an error box was shown).
    void OnErrorInternal(const QString& PError, const QString& PInfoAdc);
    // Lines for the console log.
    void consoleLog(const QString& line);

private:
    enum class Source { Cache, Network };

    bool load(Source source);
    QString fetch();
    bool writeTemporary(const QString& fileName, const QStringList& lines);
    void reportFetchError(const QString& error, bool tlsMissing);
    std::optional<VOdezirJSDefine> headerCheck(const QStringList& script);
    bool versionsAccepted(const VOdezirJSDefine& define);
    void reportError(const QString& text);
    void writeCache();

    TCEFConfig& m_runtime;
    Dialogs& m_dialogs;
    Settings m_settings;
    QStringList m_script;
    bool m_ready{false};
    VOdezirJSDefine m_define;
    CsvImport m_csv;
};

} // namespace tulipax
