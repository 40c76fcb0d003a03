/*
 * Tests the script loader against a started runtime, scripted dialogs and a local HTTP server.
 * Each loader reads the cached js.abr in the home; with auto update on, it fetches from the server
 * only when the runtime reports the cache overdue. Scripts are built with makeScript, and the
 * checks look at the version in InjectJSDefine, the bytes of the cache file, the server's request
 * count and the dialogs shown. FileSizeLimit imitates a full disk by lowering the process
 * file-size limit.
 */
#include "engine/runtime/VOdezirJS.h"

#include "RuntimeTestSupport.h"
#include "engine/runtime/ScriptFetcher.h"
#include "engine/runtime/TCEFConfig.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/VirtualClock.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace tulipax {
namespace {

using testing::makeScript;
using testing::ScriptShape;
using Kind = ScriptedDialogs::Kind;

constexpr qint64 kMinute = 60 * 1000;

// While it lives, no file of this process grows past `bytes`: writes fail as on a full disk.
class FileSizeLimit final {
public:
    // Saves the current limit and ignores SIGXFSZ so an oversize write fails with an error instead
    // of ending the process. It then lowers the soft limit while keeping the hard one.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the saved limits and the old handler, so files written after this scope grow
    // normally.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    // Not copyable, since a copy's destructor would restore the limit and handler a second time.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int){};
};

class VOdezirJSTest : public ::testing::Test {
protected:
    // The runtime is started in the constructor, so each test begins with a written ini and a
    // script stamp.
    VOdezirJSTest() { runtime.StartMainProcess(); }

    QString cacheFile() const { return home.file("js.abr"); }
    void writeCache(const QByteArray& script) { testing::writeAll(cacheFile(), script); }
    // Each call builds a new loader, which already loads, and possibly fetches, during
    // construction, as the request counts right after loader() show.
    std::unique_ptr<VOdezirJS> loader(bool autoUpdate = true) {
        return std::make_unique<VOdezirJS>(runtime, dialogs,
                                           VOdezirJS::Settings{autoUpdate, 5, server.url()});
    }
    // The cache becomes overdue, so the next load asks the network first.
    void makeCacheOverdue() { clock.advance(51 * kMinute); }

    testing::TempHome home;
    VirtualClock clock;
    TCEFConfig runtime{clock, home.path()};
    ScriptedDialogs dialogs;
    testing::LocalHttpServer server;
};

// 1400 lines is the minimum: at 1399 the loader is not ready, holds no lines and has no version.
TEST_F(VOdezirJSTest, ScriptNeedsAtLeast1400Lines) {
    const struct {
        int lines;
        bool ready;
    } cases[] = {{1400, true}, {1399, false}};
    for (const auto& c : cases) {
        writeCache(makeScript({.lines = c.lines}));
        auto js = loader(false);
        EXPECT_EQ(js->Ready(), c.ready) << c.lines;
        EXPECT_EQ(js->JSScript().size(), c.ready ? c.lines : 0);
        EXPECT_EQ(js->InjectJSDefine().Version_JS, c.ready ? "1.0.0" : "");
    }
}

TEST_F(VOdezirJSTest, EngineAndBrowserMinimumsDecideAcceptance) {
    const struct {
        const char* engineMin;
        const char* browserMin;
        bool accepted;
        const char* error;
    } cases[] = {
        {"3.5.0.0", "78.3.0", true, ""},
        {"3.6", "78.3.0", true, ""},
        {"3.5.0.1", "78.3.0", false, "Sua versão do componente VOdezir não é compatível"},
        {"3.5.0.0", "78.4.0", false, "Versão necessária: 78.4.0 - Versão identificada: 78.3.0"},
    };
    for (const auto& c : cases) {
        // Each case gets its own home and runtime, so ErrorInt and the cache start clean; a
        // refusal must show exactly one error dialog containing the quoted text.
        testing::TempHome caseHome;
        TCEFConfig caseRuntime{clock, caseHome.path()};
        caseRuntime.StartMainProcess();
        testing::writeAll(caseHome.file("js.abr"),
                          makeScript({.engineMin = c.engineMin, .browserMin = c.browserMin}));
        dialogs.clear();
        VOdezirJS js{caseRuntime, dialogs, {false, 5, server.url()}};
        EXPECT_EQ(js.Ready(), c.accepted) << c.engineMin << ' ' << c.browserMin;
        EXPECT_EQ(caseRuntime.ErrorInt(), !c.accepted);
        EXPECT_EQ(dialogs.texts(Kind::Error).size(), c.accepted ? 0 : 1);
        EXPECT_TRUE(dialogs.texts(Kind::Error).join('|').contains(QString::fromUtf8(c.error)))
            << dialogs.texts().join('|').toStdString();
    }
}

// With auto update off, even an overdue stamp and a missing cache lead to no request, and
// UpdateNow returns false.
TEST_F(VOdezirJSTest, WithoutAutoUpdateTheNetworkIsNeverAsked) {
    server.serve(makeScript());
    auto js = loader(false);
    makeCacheOverdue();
    EXPECT_FALSE(js->UpdateNow());
    EXPECT_EQ(server.requests(), 0);
    EXPECT_FALSE(js->Ready());
}

// Stamping right after writing the cache makes it young, so construction takes the cached version
// with no request. After 51 minutes UpdateNow fetches once, emits OnUpdateJS, resets the stamp and
// rewrites the cache file.
TEST_F(VOdezirJSTest, YoungCacheIsKeptAndOverdueCacheIsRefreshed) {
    writeCache(makeScript({.version = "cached"}));
    runtime.UpdateDateIniFile();
    server.serve(makeScript({.version = "fetched"}));
    auto js = loader();
    EXPECT_EQ(server.requests(), 0);
    EXPECT_EQ(js->InjectJSDefine().Version_JS, "cached");

    makeCacheOverdue();
    QSignalSpy updated{js.get(), &VOdezirJS::OnUpdateJS};
    EXPECT_TRUE(js->UpdateNow());
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(js->InjectJSDefine().Version_JS, "fetched");
    EXPECT_FALSE(runtime.PathJsOverdue());
    const QByteArray cache = testing::readAll(cacheFile());
    // The rewritten cache starts with a fixed prefix and keeps the non-ASCII literal intact.
    EXPECT_TRUE(cache.startsWith("\xEF\xBB\xBF//Version_JS;"));
    EXPECT_TRUE(cache.contains("//fetched;"));
    EXPECT_TRUE(cache.contains("= 'ção';"));
}

// A 404 gives one warning starting with the HTTP GET text, and the cached script is loaded
// instead.
TEST_F(VOdezirJSTest, FailedFetchWarnsAndLoadsTheCache) {
    writeCache(makeScript({.version = "cached"}));
    server.serve("not here", 404);
    makeCacheOverdue();
    auto js = loader();
    EXPECT_EQ(server.requests(), 1);
    EXPECT_TRUE(js->Ready());
    EXPECT_EQ(js->InjectJSDefine().Version_JS, "cached");
    ASSERT_EQ(dialogs.texts(Kind::Warning).size(), 1);
    EXPECT_TRUE(dialogs.texts(Kind::Warning)[0].startsWith("Erro HTTP GET (js.abr) "));
}

// A redirect to an address outside the allowed sources is refused with a warning. Then a compact
// download under a 1024-byte limit fails only when flushed: the warning reports the write error,
// the cached version stays and the temporary file is removed.
TEST_F(VOdezirJSTest, RefusedRedirectAndFullDiskAreReportedInPortuguese) {
    writeCache(makeScript({.version = "cached"}));
    server.redirect("http://203.0.113.9/js.abr");
    makeCacheOverdue();
    loader();
    ASSERT_EQ(dialogs.texts(Kind::Warning).size(), 1);
    EXPECT_TRUE(dialogs.texts(Kind::Warning)[0].contains("redirecionamento endereço recusado"))
        << dialogs.texts(Kind::Warning)[0].toStdString();

    // A download smaller than the file buffer meets the full disk only when it is flushed.
    dialogs.clear();
    server.serve(makeScript({.version = "fetched", .compact = true}));
    makeCacheOverdue();
    std::unique_ptr<VOdezirJS> js;
    {
        // The limit lasts only while the loader is built; leaving the scope restores it before the
        // checks read any file.
        const FileSizeLimit fullDisk{1024};
        js = loader();
    }
    // One request per loader built in this test.
    EXPECT_EQ(server.requests(), 2);
    ASSERT_EQ(dialogs.texts(Kind::Warning).size(), 1);
    EXPECT_TRUE(dialogs.texts(Kind::Warning)[0].startsWith("Erro ao gravar o js.abr baixado"));
    EXPECT_EQ(js->InjectJSDefine().Version_JS, "cached");
    EXPECT_FALSE(QFileInfo::exists(js->temporaryFile()));
}

// Each rejected body leaves the loader ready with the cached version and the cache file unchanged
// byte for byte. The bodies are empty, too short, without markers, with an empty version, with a
// broken header or field, with invalid UTF-8, with a zero byte, as one long line, or cut off.
TEST_F(VOdezirJSTest, RejectedDownloadsNeverReplaceTheCache) {
    QByteArray brokenHeader = makeScript();
    brokenHeader.replace("Version_JS;Version_VOdezirMin;Version_CEF4Min", "Version_JS");
    QByteArray missingField = makeScript();
    missingField.replace("Version_CEF4Min", "Version_Other");
    QByteArray invalidUtf8 = makeScript();
    invalidUtf8.replace("= 'ção'", "= '\xC3\x28'");
    QByteArray binary = makeScript();
    binary[500] = '\0';
    const QByteArray bodies[] = {
        {},
        makeScript({.lines = 1399}),
        makeScript({.markers = false}),
        makeScript({.version = ""}),
        brokenHeader,
        missingField,
        invalidUtf8,
        binary,
        makeScript().replace('\n', ' '), // one huge line
        makeScript().left(20000),        // cut off mid-download
    };
    writeCache(makeScript({.version = "cached"}));
    // Snapshot of the cache compared after every round.
    const QByteArray cache = testing::readAll(cacheFile());
    for (const QByteArray& body : bodies) {
        server.serve(body);
        makeCacheOverdue();
        auto js = loader();
        EXPECT_TRUE(js->Ready());
        EXPECT_EQ(js->InjectJSDefine().Version_JS, "cached");
        EXPECT_EQ(testing::readAll(cacheFile()), cache);
    }
}

// Once a fetched script fails the version check, the loader stays refused. Neither a later good
// download nor a freshly stamped good cache makes UpdateNow succeed or Ready true.
TEST_F(VOdezirJSTest, AfterAVersionRejectionNoLaterUpdateSucceeds) {
    writeCache(makeScript());
    auto js = loader();
    ASSERT_TRUE(js->Ready());

    // The script already in memory does not count once the latch is set.
    server.serve(makeScript({.engineMin = "9.9.9.9"}));
    makeCacheOverdue();
    EXPECT_FALSE(js->UpdateNow());
    EXPECT_FALSE(js->Ready());
    EXPECT_TRUE(runtime.ErrorInt());
    EXPECT_EQ(dialogs.texts(Kind::Error).size(), 1);

    server.serve(makeScript());
    makeCacheOverdue();
    EXPECT_FALSE(js->UpdateNow());
    writeCache(makeScript());
    runtime.UpdateDateIniFile();
    EXPECT_FALSE(js->UpdateNow());
    EXPECT_FALSE(js->Ready());
    // Two requests: the refused download and the good one after it; the freshly stamped cache
    // causes no third.
    EXPECT_EQ(server.requests(), 2);
}

// With the cache file gone and the server answering 500, UpdateNow still succeeds from the script
// loaded earlier and writes that script back to the cache file.
TEST_F(VOdezirJSTest, NetworkFailureKeepsAValidScriptAlreadyInMemory) {
    writeCache(makeScript({.version = "cached"}));
    auto js = loader(false);
    QFile::remove(cacheFile());
    js->setAutoUpdate(true);
    server.serve("", 500);
    EXPECT_TRUE(js->UpdateNow());
    EXPECT_EQ(js->InjectJSDefine().Version_JS, "cached");
    EXPECT_TRUE(testing::readAll(cacheFile()).contains("//cached;"));
}

// isAllowedSource admits https, http to loopback (IPv4, IPv6 or localhost) and local files, and
// refuses other http hosts and other schemes.
TEST_F(VOdezirJSTest, ScriptsComeOnlyFromLocalFilesLoopbackOrVerifiedHttps) {
    const struct {
        const char* address;
        bool allowed;
    } cases[] = {
        {"https://example.com/js.abr", true}, {"http://127.0.0.1:8080/js.abr", true},
        {"http://[::1]/js.abr", true},        {"http://localhost/js.abr", true},
        {"http://example.com/js.abr", false}, {"http://192.168.0.10/js.abr", false},
        {"ftp://127.0.0.1/js.abr", false},    {"file:///opt/tulipax/js.abr", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptFetcher::isAllowedSource(QUrl{c.address}), c.allowed) << c.address;

    writeCache(makeScript({.version = "cached"}));
    makeCacheOverdue();
    // A refused address gives a warning containing recusado and keeps the cached version.
    VOdezirJS js{runtime, dialogs, {true, 5, "http://203.0.113.9/js.abr"}};
    EXPECT_TRUE(dialogs.texts(Kind::Warning).join('|').contains("recusado"));
    EXPECT_EQ(js.InjectJSDefine().Version_JS, "cached");

    const QString local = home.file("shipped.abr");
    testing::writeAll(local, makeScript({.version = "shipped"}));
    QFile::remove(cacheFile());
    // A local file path is read as the source and copied into the missing cache file.
    VOdezirJS fromFile{runtime, dialogs, {true, 5, local}};
    EXPECT_EQ(fromFile.InjectJSDefine().Version_JS, "shipped");
    EXPECT_TRUE(QFileInfo::exists(cacheFile()));
}

} // namespace
} // namespace tulipax
