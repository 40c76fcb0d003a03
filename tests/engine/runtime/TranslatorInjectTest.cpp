/*
 * Checks the process-wide text table behind engineText. Constructing or calling SetTranslator on a
 * TTranslatorInject changes the language of every later engineText call, which is why TearDown
 * switches back to Brazilian Portuguese after each test.
 */
#include "engine/runtime/TranslatorInject.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

using L = TLanguageInject;
using E = EngineText;

class TranslatorInjectTest : public ::testing::Test {
protected:
    void TearDown() override { TTranslatorInject{}.SetTranslator(L::TL_Portugues_BR); }
};

// Each case applies its languages in order and reads one entry. The expected value is the last
// language's text, or the Portuguese one where that language leaves the entry out.
TEST_F(TranslatorInjectTest, LanguageSetsKeepPortugueseWhereTheyLeaveEntriesOut) {
    struct Case {
        std::vector<L> sequence;
        E id;
        const char* expected;
    };
    const Case cases[] = {
        {{L::TL_Farsi}, E::InvalidNumber, "Número inválido"},
        {{L::TL_Farsi}, E::StatusInjectInitialized, "Conectado com sucesso ao Servidor de serviço"},
        {{L::TL_Espanol, L::TL_English}, E::StatusServerRebooting, "Reiniciando Chromium"},
        {{L::TL_Espanol, L::TL_English}, E::StatusServerTimeOut, "Unabke to connect (TimeOut)"},
        {{L::TL_Espanol, L::TL_English}, E::AttachmentFolderName, "TVodezirAttachment"},
        {{L::TL_English, L::TL_Espanol}, E::AttachmentFolderName, "VOdezirAnexos"},
        {{L::TL_English, L::TL_Espanol}, E::FolderCreateError, "Erro ao criar diretório em "},
        {{L::TL_English, L::TL_Espanol}, E::InvalidPath, "La ruta %1 no es válida"},
        {{L::TL_English, L::TL_Portugues_BR}, E::BatteryRange, "O valor deve estar entre 5 e 90"},
        {{L::TL_Farsi}, E::ShutdownThreads, "Finalizando todas as tarefas com segurança"},
        {{L::TL_English}, E::ShutdownThreads, "Finishing all tasks safely"},
    };
    for (const Case& c : cases) {
        // A fresh translator per case; the table it changes is shared by all of them.
        TTranslatorInject translator;
        for (L language : c.sequence)
            translator.SetTranslator(language);
        EXPECT_EQ(engineText(c.id), QString::fromUtf8(c.expected)) << static_cast<int>(c.id);
    }
}

// Every id below E::Count must be non-empty in all four languages, and the texts with %1 and %2
// placeholders must take their arguments.
TEST_F(TranslatorInjectTest, EveryLanguageHasEveryTextWithItsPlaceholders) {
    for (L language : {L::TL_Portugues_BR, L::TL_English, L::TL_Espanol, L::TL_Farsi}) {
        TTranslatorInject translator{language};
        for (int i = 0; i < static_cast<int>(E::Count); ++i)
            EXPECT_FALSE(engineText(static_cast<E>(i)).isEmpty()) << i;
        const QString browser = engineText(E::ScriptNeedsNewerBrowser).arg("99.0", "78.3.0");
        EXPECT_TRUE(browser.contains("99.0") && browser.contains("78.3.0"))
            << browser.toStdString();
        EXPECT_TRUE(engineText(E::InvalidPath).arg("/x/").contains("/x/"));
        EXPECT_TRUE(engineText(E::FileError).arg("a.pdf").contains("a.pdf"));
    }
}

// engineText returns the text current at call time, so a string built before the switch stays
// Portuguese.
TEST_F(TranslatorInjectTest, TextIsReadWhenTheMessageIsBuilt) {
    TTranslatorInject translator;
    const QString before = engineText(E::NotConnected);
    translator.SetTranslator(L::TL_English);
    EXPECT_EQ(before, "Você não está conectado ao Servidor de serviço");
    EXPECT_EQ(engineText(E::NotConnected), "You are not connected to the service server");
}

} // namespace
} // namespace tulipax
