#pragma once

#include <QString>

namespace tulipax {

// Languages of the engine's texts (ordinals 0 to 3).
enum class TLanguageInject { TL_Portugues_BR, TL_English, TL_Espanol, TL_Farsi };

// One identifier per translatable engine text. Texts with a placeholder use Qt's %1 / %2,
// filled with QString::arg by the caller.
enum class EngineText {
    // Status texts, in the order of the engine's status type.
    StatusInjectInitialized,
    StatusInjectInitializing,
    StatusInjectDestroying,
    StatusInjectDestroy,
    StatusServerDisconnected,
    StatusServerDisconnecting,
    StatusServerConnected,
    StatusServerConnectedDown,
    StatusServerConnecting,
    StatusServerConnectingNoPhone,
    StatusServerConnectingReaderCode,
    StatusServerTimeOut,
    StatusServerRebooting,
    // Start, connection and shutdown.
    ConsoleWithoutScript,   // "Console ainda não obteve os comandos de INJECT JS"
    PreviousSessionClosing, // "A sessão anterior ainda está sendo finalizada, ..."
    BrowserNotCreated,      // "Erro ao criar browser no CEF"
    RuntimeClassUndefined,  // "Classe GLOBALCEF não definida no DPR"
    NotConnected,           // "Você não está conectado ao Servidor de serviço"
    ShutdownWait,           // "Aguarde.. Finalizando o serviço.."
    ShutdownThreads,        // "Finalizando todas as tarefas com segurança"
    ShutdownQuestion,       // "Deseja Finalizar a aplicação?"
    ClosingApplication,     // "Aguarde... Finalizando aplicação"
    NotAfterInitialisation, // "Não é possível realizar essa operação após a inicialização ..."
    FormNotFound,           // "Erro ao localizar FORM"
    RuntimeNotStarted,      // runtime configuration not initialised at program start
    // QR window.
    QrLoading,        // "Carregando QR Code..."
    QrPointPhone,     // "Aponte seu celular agora!"
    QrCancelQuestion, // "Cancelar entrada ao Servidor de serviço?"
    QrHandlerMissing, // "OnGetQrCode não foi definido"
    // Script library and console protocol.
    ScriptNeedsNewerEngine,  // "Sua versão do componente VOdezir não é compatível ..."
    ScriptNeedsNewerBrowser, // %1 required version, %2 identified version
    TlsLibraryMissing,       // "Seu computador não possui as DLLs ..."
    DesignerModeChange,      // "Não é possível modificar em Modo Designer"
    UnknownScriptReturn,     // "Retorno JS.ABR não conhecido"
    UnknownClass,            // "Classe Desconhecida"
    // Operations and settings.
    InvalidNumber,        // "Número inválido"
    NothingToSend,        // "Não existe nenhum conteúdo a ser enviado na mensagem"
    FileError,            // "Erro no arquivo repassado (%1)"
    InvalidPath,          // "O caminho %1 é inválido"
    UnknownError,         // "Erro Desconhecido"
    BatteryRange,         // "O valor deve estar entre 5 e 90"
    AttachmentFolderName, // "VOdezirAnexos"
    FolderCreateError,    // "Erro ao criar diretório em "
    Count
};

// The text of `id` in the language last set by a TTranslatorInject (Portuguese until then).
// Read it at the moment a message is built, so a language change applies to every later
// message. Safe to call from any thread.
QString engineText(EngineText id);

// Fills the process-wide table of engine texts. Owned by the engine component, which sets
// the language once when it is constructed.
class TTranslatorInject final {
public:
    explicit TTranslatorInject(TLanguageInject language = TLanguageInject::TL_Portugues_BR);

    // Portuguese first; then the set of the chosen language over it. A set leaves some
    // entries out, and those keep their Portuguese text.
    void SetTranslator(TLanguageInject PLanguage);
    TLanguageInject language() const { return m_language; }

private:
    TLanguageInject m_language;
};

} // namespace tulipax
