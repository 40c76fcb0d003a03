/*
 * Loads and checks the script library. UpdateNow picks the source, and load reads the file and
 * runs headerCheck. An accepted script keeps its header, refreshes the runtime's ini date, is
 * copied into the cache when it came from elsewhere, and emits OnUpdateJS; a refused script clears
 * both the lines and the header. fetch downloads into an exclusively created temporary file. A
 * version mismatch sets the runtime error latch through reportError, and once the latch is set
 * both headerCheck and load refuse every script.
 */
#include "engine/runtime/VOdezirJS.h"

#include "engine/runtime/ScriptFetcher.h"
#include "engine/runtime/TCEFConfig.h"
#include "engine/runtime/TranslatorInject.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

namespace tulipax {
namespace {

// Writes the UTF-8 byte-order mark, then each line followed by '\n', the last line included.
QByteArray utf8WithBom(const QStringList& lines) {
    QByteArray bytes{"\xEF\xBB\xBF"};
    for (const QString& line : lines)
        bytes += line.toUtf8() + '\n';
    return bytes;
}

// An unopenable or undecodable file gives an empty list, which load then refuses as too short.
QStringList readScriptFile(const QString& fileName) {
    QFile file{fileName};
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ScriptHeader::decodeLines(file.readAll()).value_or(QStringList{});
}

} // namespace

VOdezirJS::VOdezirJS(TCEFConfig& runtime, Dialogs& dialogs, Settings settings, QObject* owner)
    : QObject{owner}
    , m_runtime{runtime}
    , m_dialogs{dialogs}
    , m_settings{std::move(settings)} {
    // The runtime's address is substituted only here; a later setJSURL with an empty string stays
    // empty.
    if (m_settings.jsUrl.isEmpty())
        m_settings.jsUrl = m_runtime.ScriptUrl();
    UpdateNow();
}

VOdezirJS::VOdezirJS(TCEFConfig& runtime, Dialogs& dialogs, QObject* owner)
    : VOdezirJS{runtime, dialogs, Settings{}, owner} {}

VOdezirJS::~VOdezirJS() {
    DelFileTemp();
}

QString VOdezirJS::temporaryFile() const {
    // AppFolder is joined with "Temp" without adding a separator.
    const QString folder = m_runtime.AppFolder() + QStringLiteral("Temp");
    // The mkpath result is ignored; if the folder is missing, the exclusive open in writeTemporary
    // fails and reports it.
    QDir{}.mkpath(folder);
    return QDir{folder}.filePath(QLatin1String(kTemporaryFileName));
}

void VOdezirJS::DelFileTemp() {
    QFile::remove(temporaryFile());
}

bool VOdezirJS::UpdateNow() {
    bool loaded{};
    // The network is tried only when auto-update is on and the cache is missing or overdue; a
    // failed network load falls back to the cache.
    const bool cacheIsFresh = QFileInfo::exists(m_runtime.PathJs()) && !m_runtime.PathJsOverdue();
    if (!m_settings.autoUpdate || cacheIsFresh)
        loaded = load(Source::Cache);
    else
        loaded = load(Source::Network) || load(Source::Cache);
    // Ready depends on the lines now held, independent of whether the last load returned true.
    m_ready = m_script.size() >= ScriptHeader::kMinimumLines;
    return loaded;
}

bool VOdezirJS::load(Source source) {
    const QString fileName = source == Source::Cache ? m_runtime.PathJs() : fetch();
    // When no file is found, m_script keeps the previous lines and the check below decides on
    // them.
    if (!fileName.isEmpty() && QFileInfo::exists(fileName)) {
        m_script = readScriptFile(fileName);
        const std::optional<VOdezirJSDefine> define = headerCheck(m_script);
        if (define)
            m_define = *define;
        // A header without a script version counts as no header; m_define is then reset below as
        // well.
        if (!define || define->Version_JS.isEmpty())
            m_script.clear();
    }
    // Once the latch is set every script is refused, the one already in memory included.
    if (m_script.size() < ScriptHeader::kMinimumLines || m_runtime.ErrorInt()) {
        m_script.clear();
        m_define = {};
        return false;
    }
    m_runtime.UpdateDateIniFile();
    // A script read from the temporary download differs from PathJs, so it is copied into the
    // cache; a cache load is not rewritten.
    if (fileName.compare(m_runtime.PathJs(), Qt::CaseInsensitive) != 0)
        writeCache();
    emit OnUpdateJS();
    return true;
}

void VOdezirJS::writeCache() {
    // QSaveFile replaces the cache only on commit, so a failed write leaves the old cache file
    // intact.
    QSaveFile file{m_runtime.PathJs()};
    if (file.open(QIODevice::WriteOnly)) {
        file.write(utf8WithBom(m_script));
        if (file.commit())
            return;
    }
    qWarning().noquote() << "js.abr: cannot write the cache" << m_runtime.PathJs();
}

QString VOdezirJS::fetch() {
    const QString temporary = temporaryFile();
    // Removes any stale file so the NewOnly open in writeTemporary can succeed.
    QFile::remove(temporary);
    const ScriptFetcher::Result result =
        ScriptFetcher::fetch(m_settings.jsUrl, m_settings.autoUpdateTimeOut);
    if (!result.error.isEmpty())
        reportFetchError(result.error, result.tlsMissing);
    QStringList lines;
    if (!result.content.isEmpty()) {
        lines = ScriptHeader::decodeLines(result.content).value_or(QStringList{});
        // Runs the full check, version dialogs included, before anything reaches the disk.
        if (!headerCheck(lines))
            lines.clear();
    }
    // One line or fewer yields no file name, so load moves on to the cache fallback.
    if (lines.size() <= 1)
        return {};
    return writeTemporary(temporary, lines) ? temporary : QString{};
}

// A script that did not reach the disk whole (a full disk shows only when the buffer is
// written out) is no script: the partial file goes and the user is told why.
bool VOdezirJS::writeTemporary(const QString& fileName, const QStringList& lines) {
    // Created exclusively: a file or link someone put there meanwhile is never written through.
    QFile file{fileName};
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        qWarning().noquote() << "js.abr: cannot create" << fileName << file.errorString();
        return false;
    }
    file.write(utf8WithBom(lines));
    // flush pushes the buffered data to the disk so a write failure shows in error() before
    // returning.
    file.flush();
    if (file.error() == QFileDevice::NoError)
        return true;
    const QString error = file.errorString();
    file.close();
    if (!QFile::remove(fileName))
        qWarning().noquote() << "js.abr: cannot remove the partial download" << fileName;
    m_dialogs.warning(QStringLiteral("Erro ao gravar o js.abr baixado em ") + fileName + u' ' +
                      error);
    return false;
}

void VOdezirJS::reportFetchError(const QString& error, bool tlsMissing) {
    // Either the fetcher's flag or the message text selects the TLS-library error box; any other
    // error is a warning.
    if (tlsMissing || error.contains(QLatin1String("Cold not load SSL"), Qt::CaseInsensitive))
        m_dialogs.error(engineText(EngineText::TlsLibraryMissing));
    else
        m_dialogs.warning(QStringLiteral("Erro HTTP GET (js.abr) ") + error);
}

std::optional<VOdezirJSDefine> VOdezirJS::headerCheck(const QStringList& script) {
    // The latch is checked first, so no dialog or console line follows once it is set.
    if (m_runtime.ErrorInt())
        return std::nullopt;
    if (script.size() < ScriptHeader::kMinimumLines || !script[0].contains(QLatin1Char(';')))
        return std::nullopt;
    const std::optional<VOdezirJSDefine> define = ScriptHeader::read(script, m_csv);
    // The markers are searched in the whole script joined into one text, not line by line.
    if (!define || !ScriptHeader::hasMarkers(script.join(QLatin1Char('\n'))))
        return std::nullopt;
    if (!versionsAccepted(*define))
        return std::nullopt;
    emit consoleLog(QStringLiteral("Versao VOdezir: ") + QLatin1String(TCEFConfig::kEngineVersion));
    emit consoleLog(QStringLiteral("Versao  JS.ABR: ") + define->Version_JS);
    emit consoleLog(QStringLiteral("Versao     CEF: ") + QLatin1String(kBrowserComponentVersion));
    emit consoleLog(QStringLiteral(" "));
    return define;
}

bool VOdezirJS::versionsAccepted(const VOdezirJSDefine& define) {
    const QString engine = QLatin1String(TCEFConfig::kEngineVersion);
    if (!ScriptHeader::versionNotBelow(engine, define.Version_VOdezirMin)) {
        reportError(engineText(EngineText::ScriptNeedsNewerEngine));
        return false;
    }
    const QString browser = QLatin1String(kBrowserComponentVersion);
    if (!ScriptHeader::versionNotBelow(browser, define.Version_CEF4Min)) {
        // Fills %1 with the required version and %2 with this component's version, for example
        // "79.0" and "78.3.0".
        reportError(
            engineText(EngineText::ScriptNeedsNewerBrowser).arg(define.Version_CEF4Min, browser));
        return false;
    }
    return true;
}

void VOdezirJS::reportError(const QString& text) {
    // Sets the latch before the box is shown, so every later load is refused.
    m_runtime.SetError();
    // The engine always handles these errors, also during the first load, which runs
    // before anyone could connect to the signal: so the box does not wait for a receiver.
    m_dialogs.error(text);
    emit OnErrorInternal(text, QStringLiteral("js.abr"));
}

} // namespace tulipax
