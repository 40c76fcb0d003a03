/*
 * Keeps one process-wide table of engine texts, one QString per EngineText id, built from the
 * constant rows of kTexts. The table is filled in Portuguese the first time it is used.
 * SetTranslator builds a complete new array for the chosen language, taking each row's Portuguese
 * text wherever that language's column is null, and only then swaps it in under the write lock.
 * engineText copies one entry out under the read lock, so a reader sees either the old set or the
 * new set whole, never a mix. The table is shared, so the last SetTranslator call from any
 * instance decides the language for every later lookup.
 */
#include "engine/runtime/TranslatorInject.h"

#include <QReadWriteLock>

#include <array>

namespace tulipax {
namespace {

using E = EngineText;

// Portuguese, English, Spanish. A null entry is left out of that language's set, so the
// Portuguese text stays.
struct Row {
    // Destination index in the table: fill writes each row to texts[id], so row order in kTexts is
    // free, but each id must appear exactly once.
    EngineText id;
    // Fallback text used whenever the chosen language's column is null, so every row needs one.
    const char* portuguese;
    const char* english;
    const char* spanish;
};

// clang-format off
constexpr Row kTexts[] = {
    {E::StatusInjectInitialized, "Conectado com sucesso ao Servidor de serviço", "VOdezir connected successfully to the service server", "Conectado con éxito al Servidor de servicio"},
    {E::StatusInjectInitializing, "Inicializando Servidor de serviço", "Initializing to service server", "Inicializando Servidor de servicio"},
    {E::StatusInjectDestroying, "Destruindo e fechando", "Destroying and closing", "Destruyendo y cerrando"},
    {E::StatusInjectDestroy, "Finalizado", "Has been terminated", "Finalizado"},
    {E::StatusServerDisconnected, "Não Conectado ao Servidor de serviço", "Not connected to service server", "No conectado al Servidor de servicio"},
    {E::StatusServerDisconnecting, "Desconectado do Servidor de serviço", "Disconnected from service server", "Desconectado del Servidor de servicio"},
    {E::StatusServerConnected, "Servidor de serviço Conectado", "Connected to service server", "Servidor de servicio conectado"},
    {E::StatusServerConnectedDown, "Sessão finalizada via Celular", "Session terminated via Mobile", "Sesión finalizada desde el celular"},
    {E::StatusServerConnecting, "Aguarde, Conectando ao Servidor de serviço", "Wait, connecting to service server", "Espere, conectando al Servidor de servicio"},
    {E::StatusServerConnectingNoPhone, "Erro ao conectar, Telefone desligado", "Error connecting, phone is turned off", "Error al conectar, teléfono apagado"},
    {E::StatusServerConnectingReaderCode, "Aguardando leitura QR Code", "Waiting QR code scan", "Esperando lectura del código QR"},
    {E::StatusServerTimeOut, "Erro ao conectar (TimeOut)", "Unabke to connect (TimeOut)", "Error al conectar (TimeOut)"},
    {E::StatusServerRebooting, "Reiniciando Chromium", nullptr, "Reiniciando Chromium"},
    {E::ConsoleWithoutScript, "Console ainda não obteve os comandos de INJECT JS", "Console has not yet obtained the commands for INJECT JS", "La consola aún no obtuvo los comandos de INJECT JS"},
    {E::PreviousSessionClosing, "A sessão anterior ainda está sendo finalizada, tente novamente mais tarde", "A previous session is still running, please try again later", "La sesión anterior todavía se está cerrando, inténtelo de nuevo más tarde"},
    {E::BrowserNotCreated, "Erro ao criar browser no CEF", "Error creating browser in CEF", "Error al crear el navegador en CEF"},
    {E::RuntimeClassUndefined, "Classe GLOBALCEF não definida no DPR", "GLOBALCEF class has not been defined in DPR", "Clase GLOBALCEF no definida en el DPR"},
    {E::NotConnected, "Você não está conectado ao Servidor de serviço", "You are not connected to the service server", "Usted no está conectado al Servidor de servicio"},
    {E::ShutdownWait, "Aguarde.. Finalizando o serviço..", "Wait..  is Terminating..", "Espere.. Finalizando el servicio.."},
    {E::ShutdownThreads, "Finalizando todas as tarefas com segurança", "Finishing all tasks safely", "Finalizando todas las tareas con seguridad"},
    {E::ShutdownQuestion, "Deseja Finalizar a aplicação?", "Do you want to close the application?", "¿Desea cerrar la aplicación?"},
    {E::ClosingApplication, "Aguarde... Finalizando aplicação", "Wait... closing application", "Espere... Cerrando la aplicación"},
    {E::NotAfterInitialisation, "Não é possível realizar essa operação após a inicialização do componente", "It is not possible to perform this operation after the component has been initialized", "No es posible realizar esta operación después de la inicialización del componente"},
    {E::FormNotFound, "Erro ao localizar FORM", "Error locating FORM", "Error al localizar el FORM"},
    {E::RuntimeNotStarted, "O objeto de configuração do navegador não foi inicializado no código de início do programa. Veja como exemplo o código de início do programa de demonstração.", "The browser runtime configuration object was not initialized in the program's start-up code. See the start-up code of the demonstration program for an example.", nullptr},
    {E::QrLoading, "Carregando QR Code...", "Loading QRCode...", "Cargando código QR..."},
    {E::QrPointPhone, "Aponte seu celular agora!", "Point your phone now!", "¡Apunte su celular ahora!"},
    {E::QrCancelQuestion, "Cancelar entrada ao Servidor de serviço?", "Cancel service server? connection", "¿Cancelar la conexión al Servidor de servicio?"},
    {E::QrHandlerMissing, "OnGetQrCode não foi definido", "OnGetQrCode has not been defined", "OnGetQrCode no fue definido"},
    {E::ScriptNeedsNewerEngine, "Sua versão do componente VOdezir não é compatível com o novo JavaScript, por favor, atualize", "Your version of VOdezir component is not compatible with the latest JavaScript version, please update your library", "Su versión del componente VOdezir no es compatible con el nuevo JavaScript, por favor, actualícela"},
    {E::ScriptNeedsNewerBrowser, "Sua versão da biblioteca do navegador não é compatível com o novo JavaScript, por favor, atualize. Versão necessária: %1 - Versão identificada: %2", "Your version of the browser component library is not compatible with the latest JavaScript version, please update it. Required version: %1 - Identified version: %2", "Su versión de la biblioteca del navegador no es compatible con el nuevo JavaScript, por favor, actualícela. Versión requerida: %1 - Versión identificada: %2"},
    {E::TlsLibraryMissing, "Seu computador não possui as DLLs \"libeay32.dll\" e \"ssleay32.dll\". Para continuar coloque as DLL na pasta system ou dentro do diretório da aplicação.", "Your computer does not have the \"libeay32.dll\" and \"ssleay32.dll\" DLLs. To continue place the DLLs in the system folder or in the application directory.", "Su computadora no tiene las DLL \"libeay32.dll\" y \"ssleay32.dll\". Para continuar coloque las DLL en la carpeta system o en el directorio de la aplicación."},
    {E::DesignerModeChange, "Não é possível modificar em Modo Designer", "It is not possible to modify in Designer Mode", "No es posible modificar en Modo Diseñador"},
    {E::UnknownScriptReturn, "Retorno JS.ABR não conhecido", "Unknown JS.ABR return", "Retorno JS.ABR desconocido"},
    {E::UnknownClass, "Classe Desconhecida", "Unknown class", "Clase desconocida"},
    {E::InvalidNumber, "Número inválido", "Invalid Number", "Número inválido"},
    {E::NothingToSend, "Não existe nenhum conteúdo a ser enviado na mensagem", "There is no content to send in this message", "No existe ningún contenido para enviar en el mensaje"},
    {E::FileError, "Erro no arquivo repassado (%1)", "Error on selected file (%1)", "Error en el archivo enviado (%1)"},
    {E::InvalidPath, "O caminho %1 é inválido", "The path %1 is invalid", "La ruta %1 no es válida"},
    {E::UnknownError, "Erro Desconhecido", "Unknown error", "Error desconocido"},
    {E::BatteryRange, "O valor deve estar entre 5 e 90", "Value must be between 5 and 90", "El valor debe estar entre 5 y 90"},
    {E::AttachmentFolderName, "VOdezirAnexos", "TVodezirAttachment", nullptr},
    {E::FolderCreateError, "Erro ao criar diretório em ", "Error creating directory in ", nullptr},
};
// clang-format on

constexpr auto kCount = static_cast<std::size_t>(EngineText::Count);
// Only the counts are compared. A duplicated id combined with a missing one still passes, and the
// missing id's entry then stays an empty QString because fill never writes it.
static_assert(std::size(kTexts) == kCount, "every engine text has a row");

// Declared ahead of its definition because Table's constructor below already calls it.
void fill(std::array<QString, kCount>& texts, TLanguageInject language);

// The shared text table. The lock guards texts, and the constructor fills them in Portuguese so
// lookups before any SetTranslator still return text.
struct Table {
    Table() { fill(texts, TLanguageInject::TL_Portugues_BR); }
    QReadWriteLock lock;
    std::array<QString, kCount> texts;
};

// Returns the selected language's column, or null when there is none. Portuguese and Farsi both
// break out of the switch, so both fall back to the Portuguese texts: selecting TL_Farsi gives the
// same table as TL_Portugues_BR.
const char* column(const Row& row, TLanguageInject language) {
    switch (language) {
    case TLanguageInject::TL_English:
        return row.english;
    case TLanguageInject::TL_Espanol:
        return row.spanish;
    case TLanguageInject::TL_Portugues_BR:
    case TLanguageInject::TL_Farsi:
        break;
    }
    // Reached by the two break cases and by any value cast from outside the enum.
    return nullptr;
}

// Works per row, not per language set. For example, with English, StatusServerRebooting has a null
// English column, so texts[12] becomes "Reiniciando Chromium" while its neighbours get English
// text.
void fill(std::array<QString, kCount>& texts, TLanguageInject language) {
    for (const Row& row : kTexts) {
        const char* translated = column(row, language);
        texts[static_cast<std::size_t>(row.id)] =
            QString::fromUtf8(translated ? translated : row.portuguese);
    }
}

// Function-local static: it is constructed on the first call, and C++ guarantees that construction
// happens once even when several threads make that first call together.
Table& table() {
    static Table instance;
    return instance;
}

} // namespace

// Takes the read lock for the copy only; concurrent readers do not block each other, only a
// SetTranslator swap does.
QString engineText(EngineText id) {
    Table& t = table();
    QReadLocker lock{&t.lock};
    const auto index = static_cast<std::size_t>(id);
    // Count, or a value cast from outside the enum, yields an empty string instead of reading past
    // the array.
    return index < kCount ? t.texts[index] : QString{};
}

// The member initialiser and the SetTranslator call both set m_language; the call is what actually
// fills the shared table.
TTranslatorInject::TTranslatorInject(TLanguageInject language)
    : m_language{language} {
    SetTranslator(language);
}

// The new array is built and converted from UTF-8 before the lock is taken, so readers wait only
// for the move, not for the conversion.
void TTranslatorInject::SetTranslator(TLanguageInject PLanguage) {
    m_language = PLanguage;
    std::array<QString, kCount> texts;
    fill(texts, PLanguage);
    Table& t = table();
    QWriteLocker lock{&t.lock};
    // The move swaps all texts at once; holding the write lock keeps readers from seeing a partly
    // replaced array.
    t.texts = std::move(texts);
}

} // namespace tulipax
