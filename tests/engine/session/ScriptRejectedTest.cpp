// In a program of its own: a refused script sets the runtime's process-wide error latch,
// after which no other session could start in the same process.
#include "EndToEndFixture.h"

namespace tulipax::testing {
namespace {

TEST_F(SessionEndToEnd, ScriptRejectedByTheLoaderRefusesTheStart) {
    // The shipped script, but demanding an engine far newer than this one.
    QFile shipped{sourceFile("resources/js.abr")};
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray text = shipped.readAll();
    text.replace(";3.5.0.0;", ";99.0.0.0;");
    QTemporaryDir folder;
    QFile demanding{folder.filePath("js.abr")};
    ASSERT_TRUE(demanding.open(QIODevice::WriteOnly));
    demanding.write(text);
    demanding.close();
    QFile::remove(SessionRuntime::home() + "/js.abr");
    engine->InjectJS().setJSURL(QUrl::fromLocalFile(demanding.fileName()).toString());
    engine->InjectJS().setJSScript({});

    engine->FormQrCodeStart(true);
    const QStringList shown = test.dialogs.texts(ScriptedDialogs::Kind::Error);
    EXPECT_TRUE(shown.contains("Console ainda não obteve os comandos de INJECT JS"))
        << shown.join('\n').toStdString();
    EXPECT_GE(shown.size(), 2) << "the loader's own message comes first";
    EXPECT_EQ(engine->host(), nullptr);
    EXPECT_EQ(engine->Status(), TStatusType::Server_Disconnected);
}

} // namespace
} // namespace tulipax::testing
