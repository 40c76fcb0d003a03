/*
 * Builds the system settings page: eight tabs, of which the last three are hidden, and a row under
 * them showing where the database lives. The constructor only lays out widgets and connects them;
 * load fills them afterwards from ShellSettings, SelfRepair and GeneralSettings, and stops early
 * when SelfRepair reports that it created the exit switches. User actions that write go through
 * UserActionGuard::run, whose true result the code takes as success; switches and the menu style
 * put their control back, with signals blocked, when it is false. Reply texts are driven by the
 * Reply tables, which pair a tab_chatbot identificacao with a member editor pointer and the
 * messages shown after saving.
 */
#include "app/settings/SettingsPage.h"

#include "app/DurationText.h"
#include "app/settings/DatabaseSettingsDialog.h"
#include "data/Database.h"
#include "data/SelfRepair.h"
#include "data/ShellSettings.h"
#include "platform/ActionRunner.h"
#include "platform/Dialogs.h"
#include "widgets/UserActionGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tulipax {
namespace {

// Serves as the IdentificaBotao of the buttons sent with the closing message; kChatbotReplies
// spells the same value for the closing text.
const QString kFinalizaAt = QStringLiteral("FINALIZAAT");
const QString kDeleteQuestion = QStringLiteral("Tem certeza que deseja deletar esse registro?");
const QString kRestartQuestion = QStringLiteral(
    "Atenção! Essa é uma configuração que necessita reiniciar o sistema. Deseja continuar?");
const QString kRestartNotice = QStringLiteral(
    "Seu temporizador foi alterado. Vamos fechar o sistema para validar a configuração. Reabra "
    "novamente após o sistema fechar automaticamente.");
const QString kInvalidTime =
    QStringLiteral("O tempo informado não é válido. Use o formato hh:mm:ss.");
const QString kNoticeNumberMissing =
    QStringLiteral("Informe o número para receber aviso antes de ativar o aviso de estabilidade.");
// The last three tabs, Agenda, NewsLetter and Telefone, are hidden in the constructor.
constexpr int kHiddenTabs = 3;

struct RefusalText {
    const char* recurso;
    const char* box;
    const char* description;
};

// Index 0 is the call refusal and index 1 the audio refusal; the same index picks the tab built in
// the constructor, the m_refusals entry and the lambdas in connectControls.
const RefusalText kRefusalTexts[] = {
    {"RecusaLigacao", "Habilitar rejeitar ligação",
     "O recurso  Rejeitar ligação, permite que o sistema rejeite todas as ligações via "
     "WhatsApp. Ao habilitar, preencha o campo ao lado com a mensagem que o seu cliente "
     "receberá ao tentar ligar."},
    {"RecusaAudio", "Habilitar rejeitar áudio",
     "O recurso de rejeitar áudio, informa ao seu usuário que o seu atendimento não permite o "
     "recebimento de áudio. O usuário enviará o áudio e o seu sistema retornará a mensagem que "
     "não é possível receber áudio."},
};

// The tables hold accented UTF-8 text, read here as UTF-8 rather than as Latin-1.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QLabel* wrapped(const QString& caption, QWidget* parent) {
    auto* label = new QLabel{caption, parent};
    label->setWordWrap(true);
    return label;
}

QPlainTextEdit* memo(QWidget* parent, int height) {
    auto* editor = new QPlainTextEdit{parent};
    editor->setMinimumHeight(height);
    return editor;
}

QLineEdit* timeEditor(QWidget* parent) {
    // Every time field opens at 00:00:00; nothing in load puts a stored time back into it.
    auto* editor = new QLineEdit{QStringLiteral("00:00:00"), parent};
    editor->setMaximumWidth(120);
    editor->setPlaceholderText(QStringLiteral("hh:mm:ss"));
    return editor;
}

QTableWidget* grid(const QStringList& headers, QWidget* parent) {
    // Starts with no rows; reloadBlocked and reloadButtons set the row count.
    auto* table = new QTableWidget{0, static_cast<int>(headers.size()), parent};
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QTableWidgetItem* readOnly(const QString& value) {
    auto* item = new QTableWidgetItem{value};
    // Clearing ItemIsEditable stops the user from editing the cell, which is how the code columns
    // stay fixed.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QVBoxLayout* columnOf(QWidget* column) {
    auto* layout = new QVBoxLayout{column};
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

bool isDeleteKey(QEvent* event) {
    // The cast happens only after the type check, since && stops at a non-key event.
    return event->type() == QEvent::KeyPress &&
           static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete;
}

} // namespace

// A reply text the page edits: its tab_chatbot row and what the user is told on saving.
struct SettingsPage::Reply {
    const char* identificacao;
    // Pointer to member, resolved against this with ->*, so the static tables can name editors
    // that exist per page.
    QPlainTextEdit* SettingsPage::*memo;
    // inserted or updated is shown, depending on the Saved result, after the text is stored.
    const char* inserted;
    const char* updated;
};

// Saved together by the exit tab's Gravar/Alterar button.
const SettingsPage::Reply SettingsPage::kExitReplies[] = {
    {"SAIR", &SettingsPage::m_exitReply, "Mensagem de retorno inserida com sucesso!",
     "Mensagem de retorno alterada com sucesso!"},
    {"IDENTIFICAMSG", &SettingsPage::m_additional, "Mensagem adicional inserida com sucesso!",
     "Mensagem adicional alterada com sucesso!"},
};

// The first two entries share their messages, so removeDuplicates in saveReplies leaves one line
// when both are saved the same way.
const SettingsPage::Reply SettingsPage::kChatbotReplies[] = {
    {"INATIVACHATBOT", &SettingsPage::m_inactivity,
     "Mensagem de inatividade do Chatbot inserida com sucesso!",
     "Mensagem de inatividade do Chatbot alterada com sucesso!"},
    {"INATIVACHATBOTAT", &SettingsPage::m_pendingInactivity,
     "Mensagem de inatividade do Chatbot inserida com sucesso!",
     "Mensagem de inatividade do Chatbot alterada com sucesso!"},
    {"FINALIZAAT", &SettingsPage::m_closing,
     "Mensagem de fechamento de atendimento inserida com sucesso!",
     "Mensagem de fechamento de atendimento alterada com sucesso!"},
};

SettingsPage::SettingsPage(Database& db, ShellSettings& shell, SelfRepair& repair,
                           UserActionGuard& guard, Dialogs& dialogs, QString dataRoot,
                           QWidget* parent)
    : PageFrame{QStringLiteral("Configurações do Sistema"), parent}
    , m_general{db}
    , m_shell{shell}
    , m_repair{repair}
    , m_guard{guard}
    , m_dialogs{dialogs}
    , m_dataRoot{std::move(dataRoot)} {
    // The tab order fixes the indices used below: 0 exit list, 1 and 2 refusals, 3 chatbot, 4
    // notice, 7 phone; 5 and 6 stay empty.
    QTabWidget* tabs = addTabs(
        {QStringLiteral("Lista de Saída"), QStringLiteral("Rejeitar ligação"),
         QStringLiteral("Rejeitar áudio"), QStringLiteral("Chatbot"),
         QStringLiteral("Aviso estabilidade"), QStringLiteral("Agenda"),
         QStringLiteral("Configurações NewsLetter"), QStringLiteral("Configurações do Telefone")});
    buildExitTab(tabs->widget(0));
    buildRefusalTab(tabs->widget(1), 0);
    buildRefusalTab(tabs->widget(2), 1);
    buildChatbotTab(tabs->widget(3));
    buildNoticeTab(tabs->widget(4));
    buildPhoneTab(tabs->widget(7));
    // These tabs offer nothing to the user; the phone kind keeps its stored value.
    for (int index = tabs->count() - kHiddenTabs; index < tabs->count(); ++index)
        tabs->setTabVisible(index, false);
    // Added to body() after the tabs, so the row sits under them on every tab.
    buildDatabaseRow();
    // Connected once every widget exists; nothing is loaded until load is called.
    connectControls();
}

// ---- layout ----------------------------------------------------------------------------

void SettingsPage::buildExitTab(QWidget* tab) {
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    // Stretch 3 to 2 gives the reply column about three fifths of the width and the blocked list
    // the rest.
    row->addWidget(buildExitColumn(tab), 3);
    row->addWidget(buildBlockedColumn(tab), 2);
    // The cast relies on addTabs giving each tab a QVBoxLayout.
    static_cast<QVBoxLayout*>(tab->layout())->addLayout(row, 1);
}

QWidget* SettingsPage::buildExitColumn(QWidget* tab) {
    auto* column = new QWidget{tab};
    QVBoxLayout* layout = columnOf(column);
    // Both boxes start unchecked; loadExitSwitches sets them from the shell settings.
    m_exitList = new QCheckBox{QStringLiteral("Habilitar Lista de saída"), column};
    m_exitButton = new QCheckBox{QStringLiteral("Habilita botão"), column};
    m_exitReply = memo(column, 70);
    m_additional = memo(column, 70);
    // Both texts are only used while the exit list is on.
    m_exitReply->setEnabled(false);
    m_additional->setEnabled(false);
    m_saveExitReplies = new QPushButton{QStringLiteral("Gravar/Alterar"), column};
    layout->addWidget(m_exitList);
    layout->addWidget(m_exitButton);
    layout->addWidget(wrapped(QStringLiteral("Configurar mensagem de resposta"), column));
    layout->addWidget(m_exitReply, 1);
    layout->addWidget(wrapped(QStringLiteral("Mensagem Adicional a mensagem envio"), column));
    layout->addWidget(m_additional, 1);
    layout->addWidget(m_saveExitReplies, 0, Qt::AlignLeft);
    layout->addWidget(wrapped(QStringLiteral("Se você utiliza Windows 10, aperte no seu teclado "
                                             "o botão Windows e . (ponto) para abrir o teclado "
                                             "de emoticons"),
                              column));
    return column;
}

QWidget* SettingsPage::buildBlockedColumn(QWidget* tab) {
    auto* column = new QWidget{tab};
    QVBoxLayout* layout = columnOf(column);
    m_blocked = grid({QStringLiteral("Codigo"), QStringLiteral("Numero")}, column);
    // The filter sends the Delete key on this grid to deleteBlocked; see eventFilter.
    m_blocked->installEventFilter(this);
    layout->addWidget(wrapped(QStringLiteral("Números bloqueados para envio"), column));
    layout->addWidget(m_blocked, 1);
    layout->addWidget(wrapped(QStringLiteral("Exemplo: 5511987654321@c.us"), column));
    layout->addWidget(
        wrapped(QStringLiteral("Para gravar números manualmente, insira ao final @c.us."), column));
    return column;
}

void SettingsPage::buildRefusalTab(QWidget* tab, int index) {
    const RefusalText& texts = kRefusalTexts[index];
    // m_refusals is indexed the same way as kRefusalTexts.
    Refusal& refusal = m_refusals[index];
    refusal.box = new QCheckBox{text(texts.box), tab};
    refusal.memo = memo(tab, 120);
    refusal.memo->setMaximumHeight(220);
    refusal.save = new QPushButton{QStringLiteral("Salvar"), tab};
    auto* left = new QVBoxLayout;
    left->addWidget(wrapped(text(texts.description), tab));
    left->addWidget(refusal.box);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(refusal.memo);
    right->addWidget(refusal.save, 0, Qt::AlignLeft);
    right->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    row->addLayout(left, 1);
    row->addLayout(right, 1);
    static_cast<QVBoxLayout*>(tab->layout())->addLayout(row, 1);
}

void SettingsPage::buildChatbotTab(QWidget* tab) {
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    row->addWidget(buildReplyColumn(tab), 3);
    row->addWidget(buildButtonsColumn(tab), 2);
    static_cast<QVBoxLayout*>(tab->layout())->addLayout(row, 1);
}

QWidget* SettingsPage::buildReplyColumn(QWidget* tab) {
    auto* column = new QWidget{tab};
    QVBoxLayout* layout = columnOf(column);
    m_inactivityTime = timeEditor(column);
    m_updateTime = new QPushButton{QStringLiteral("Atualizar tempo"), column};
    auto* time = new QHBoxLayout;
    time->addWidget(new QLabel{QStringLiteral("Tempo inativar atendimento chatbot"), column});
    time->addWidget(m_inactivityTime);
    time->addWidget(m_updateTime);
    time->addStretch(1);
    layout->addLayout(time);
    // load never reads this setting, so the box opens unticked; ticking it writes ChatbotTempo.
    m_timedChatbot = new QCheckBox{QStringLiteral("Chatbot por tempo de atividade"), column};
    layout->addWidget(m_timedChatbot);
    m_inactivity = memo(column, 50);
    m_pendingInactivity = memo(column, 50);
    m_closing = memo(column, 50);
    m_inactivity->setObjectName(QStringLiteral("MemoInativaChatbot"));
    m_pendingInactivity->setObjectName(QStringLiteral("MemoInativaChatbotAt"));
    m_closing->setObjectName(QStringLiteral("MemoFinalizaAt"));
    // Caption and editor pairs, in the order the labels and editors are stacked.
    const std::pair<const char*, QPlainTextEdit*> memos[] = {
        {"Inativar atendimento Chatbot", m_inactivity},
        {"Inativar atendimento Chatbot com atendimento pendente", m_pendingInactivity},
        {"Finalizar atendimento", m_closing},
    };
    for (const auto& [caption, editor] : memos) {
        layout->addWidget(new QLabel{text(caption), column});
        layout->addWidget(editor, 1);
    }
    m_saveChatbotReplies = new QPushButton{QStringLiteral("Atualizar"), column};
    layout->addWidget(m_saveChatbotReplies, 0, Qt::AlignLeft);
    return column;
}

QWidget* SettingsPage::buildButtonsColumn(QWidget* tab) {
    auto* column = new QWidget{tab};
    QVBoxLayout* layout = columnOf(column);
    m_menuStyle = new QComboBox{column};
    m_menuStyle->setObjectName(QStringLiteral("ComboBotoes"));
    // Row 0 is interactive and row 1 numbered; loadMenuStyle and menuStyleChosen rely on that
    // order.
    m_menuStyle->addItems({MenuStyle::interactive, MenuStyle::numbered});
    auto* style = new QHBoxLayout;
    style->addWidget(new QLabel{QStringLiteral("Botões"), column});
    style->addWidget(m_menuStyle, 1);
    layout->addLayout(style);
    layout->addWidget(wrapped(QStringLiteral("Texto numerado: menus, botões e listas chegam como "
                                             "texto com opções numeradas, e o cliente responde "
                                             "com o número. Use quando seus clientes não veem os "
                                             "botões."),
                              column));
    layout->addSpacing(12);
    m_buttonLabel = new QLineEdit{column};
    m_buttonLabel->setObjectName(QStringLiteral("EditRotuloFinaliza"));
    m_insertButton = new QPushButton{QStringLiteral("Inserir botão"), column};
    auto* entry = new QHBoxLayout;
    entry->addWidget(m_buttonLabel, 1);
    entry->addWidget(m_insertButton);
    layout->addWidget(
        wrapped(QStringLiteral("Botões enviados com \"Finalizar atendimento\""), column));
    layout->addLayout(entry);
    m_buttons = grid({QStringLiteral("IdentificaBotao"), QStringLiteral("Rotulo")}, column);
    // No edit triggers: buttons are only inserted and deleted, never edited in place.
    m_buttons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Delete on this grid goes to deleteButton through eventFilter.
    m_buttons->installEventFilter(this);
    layout->addWidget(m_buttons, 1);
    return column;
}

void SettingsPage::buildNoticeTab(QWidget* tab) {
    // load does not fill the notice controls, so they open at 00:00:00, empty and unticked.
    m_noticeInterval = timeEditor(tab);
    m_noticeText = memo(tab, 80);
    m_noticeText->setMaximumHeight(120);
    m_noticeNumber = new QLineEdit{tab};
    m_noticeNumber->setMaximumWidth(240);
    m_noticeActive = new QCheckBox{QStringLiteral("Ativo?"), tab};
    m_saveNotice = new QPushButton{QStringLiteral("Salvar/Alterar"), tab};
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);
    form->addRow(QStringLiteral("Tempo para enviar mensagem"), m_noticeInterval);
    form->addRow(QStringLiteral("Mensagem para enviar"), m_noticeText);
    form->addRow(QStringLiteral("Número para receber aviso"), m_noticeNumber);
    form->addRow(m_noticeActive);
    auto* save = new QHBoxLayout;
    save->addWidget(m_saveNotice);
    save->addStretch(1);
    form->addRow(save);
    auto* layout = static_cast<QVBoxLayout*>(tab->layout());
    layout->addLayout(form);
    layout->addStretch(1);
}

void SettingsPage::buildPhoneTab(QWidget* tab) {
    m_phoneKind = new QComboBox{tab};
    m_phoneKind->addItems({QStringLiteral("Android"), QStringLiteral("iPhone")});
    // Built although its tab is hidden, so loadPhoneKind still has a combo to set.
    tab->layout()->addWidget(m_phoneKind);
}

// Below the tabs, seen from every tab: where the data lives decides what the rest shows.
void SettingsPage::buildDatabaseRow() {
    m_databaseLabel = new QLabel{this};
    m_databaseButton = new QPushButton{QStringLiteral("Banco de dados…"), this};
    m_databaseButton->setObjectName(QStringLiteral("BotaoBancoDados"));
    auto* row = new QHBoxLayout;
    row->addWidget(m_databaseLabel, 1);
    row->addWidget(m_databaseButton);
    body()->addLayout(row);
    showDatabaseSetting();
}

// Reads the setting file each time it runs, so after the dialog is accepted the label shows what
// was just written.
void SettingsPage::showDatabaseSetting() {
    QString where;
    try {
        const DatabaseSetting setting = DatabaseSetting::read(DatabaseSetting::fileIn(m_dataRoot));
        where = setting.server
                    ? QStringLiteral("servidor PostgreSQL, ") + setting.server->describe()
                    : QStringLiteral("local, neste computador");
    } catch (const DatabaseError& error) {
        where = QStringLiteral("configuração inválida");
        // An unreadable setting shows as "configuração inválida" on the label and its message goes
        // to the log.
        qWarning("%s", qUtf8Printable(error.message()));
    }
    m_databaseLabel->setText(QStringLiteral("Banco de dados: ") + where);
}

// Window-modal without a nested event loop; the dialog deletes itself when closed.
void SettingsPage::openDatabaseDialog() {
    // The local database is BDLOCAL/BD.mdb under the data root; the dialog opens it when the local
    // kind is tested or saved.
    auto* dialog = new DatabaseSettingsDialog{
        DatabaseSetting::fileIn(m_dataRoot),
        QDir{m_dataRoot}.filePath(QStringLiteral("BDLOCAL/BD.mdb")), m_dialogs, this};
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Only acceptance refreshes the label; a cancelled dialog writes nothing.
    connect(dialog, &QDialog::accepted, this, &SettingsPage::showDatabaseSetting);
    dialog->open();
}

void SettingsPage::connectControls() {
    connect(m_databaseButton, &QPushButton::clicked, this, &SettingsPage::openDatabaseDialog);
    connect(m_exitList, &QCheckBox::toggled, this, &SettingsPage::exitListToggled);
    connect(m_exitButton, &QCheckBox::toggled, this, &SettingsPage::exitButtonToggled);
    // Each lambda passes a reply table and its length, 2 here and 3 for the chatbot texts.
    connect(m_saveExitReplies, &QPushButton::clicked, this,
            [this] { saveReplies(kExitReplies, std::size(kExitReplies)); });
    // cellChanged also fires on setItem, which is why reloadBlocked blocks the grid's signals
    // while rebuilding.
    connect(m_blocked, &QTableWidget::cellChanged, this, &SettingsPage::blockedEdited);
    // kRefusalTexts has two entries, one per refusal tab.
    for (int index = 0; index < 2; ++index) {
        connect(m_refusals[index].box, &QCheckBox::toggled, this,
                [this, index](bool on) { refusalToggled(index, on); });
        connect(m_refusals[index].save, &QPushButton::clicked, this,
                [this, index] { saveRefusal(index); });
    }
    connect(m_updateTime, &QPushButton::clicked, this, &SettingsPage::updateInactivityTime);
    connect(m_timedChatbot, &QCheckBox::toggled, this, &SettingsPage::timedChatbotToggled);
    // Unlike the other combos, this one writes on every index change; loadMenuStyle blocks its
    // signals while loading.
    connect(m_menuStyle, &QComboBox::currentIndexChanged, this, &SettingsPage::menuStyleChosen);
    connect(m_saveChatbotReplies, &QPushButton::clicked, this,
            [this] { saveReplies(kChatbotReplies, std::size(kChatbotReplies)); });
    connect(m_insertButton, &QPushButton::clicked, this, &SettingsPage::insertFinalButton);
    connect(m_saveNotice, &QPushButton::clicked, this, &SettingsPage::saveNotice);
    // Only the user's click is checked: loading shows what is stored, number typed or not.
    connect(m_noticeActive, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            noticeHasNumber();
    });
}

// ---- loading ---------------------------------------------------------------------------

bool SettingsPage::load() {
    // Phone kind, menu style, tab, refusals and buttons load first; when loadExitSwitches returns
    // false, the blocked list and reply texts stay unread and load returns false.
    loadPhoneKind();
    loadMenuStyle();
    showFirstTab();
    loadRefusals();
    reloadButtons();
    if (!loadExitSwitches())
        return false;
    reloadBlocked();
    loadReplies();
    return true;
}

void SettingsPage::loadPhoneKind() {
    // Any value other than "Android", an empty one included, selects iPhone.
    const bool android = m_shell.config(QStringLiteral("Telefone")) == QStringLiteral("Android");
    m_phoneKind->setCurrentIndex(android ? 0 : 1);
}

// Any stored value other than the numbered style reads as the interactive one, as before the
// setting existed.
void SettingsPage::loadMenuStyle() {
    const bool numbered = m_shell.numberedMenus();
    // The blocker keeps loading from reaching menuStyleChosen and writing the style back.
    const QSignalBlocker quiet{m_menuStyle};
    m_menuStyle->setCurrentIndex(numbered ? 1 : 0);
}

void SettingsPage::loadRefusals() {
    // Runs the repair step on tab_habilitarecursos before reading it; its outcome is not checked
    // here.
    m_repair.habilitarecursos();
    for (int index = 0; index < 2; ++index) {
        const std::optional<Recurso> recurso =
            m_general.recurso(text(kRefusalTexts[index].recurso));
        // A missing row leaves the box and the memo as they are.
        if (!recurso)
            continue;
        // When the stored value is on, toggled fires and refusalToggled writes the same value back
        // through the guard.
        m_refusals[index].box->setChecked(recurso->habilita);
        m_refusals[index].memo->setPlainText(recurso->mensagem);
    }
}

// Ticking the boxes runs their handlers, as a click would: an exit list that is on
// switches the chatbot on.
bool SettingsPage::loadExitSwitches() {
    // A Created outcome makes load stop here and return false.
    if (m_repair.habilitasaida() == SelfRepair::Outcome::Created)
        return false;
    // 1 is the exit list switch and 2 the exit button, the same numbers setExitSwitch takes.
    const bool exitList = m_shell.exitSwitchSeeded(1);
    m_exitList->setChecked(exitList);
    if (exitList)
        emit chatbotSwitchRequested(true);
    // The list's handler has already enabled both texts when the list is on; this line also leaves
    // the reply disabled when it is off.
    m_exitReply->setEnabled(exitList);
    const bool exitButton = m_shell.exitSwitchSeeded(2);
    // With the list off and the button on, checking the button runs switchExitButton, which ticks
    // the list and stores both switches as on.
    m_exitButton->setChecked(exitButton);
    if (exitButton)
        m_additional->setEnabled(true);
    return true;
}

void SettingsPage::loadReplies() {
    // Reads one tab_chatbot text per entry into the editor its member pointer names; replyText
    // gives empty for a missing row.
    const auto fill = [this](const Reply* replies, int count) {
        for (int index = 0; index < count; ++index)
            (this->*replies[index].memo)
                ->setPlainText(m_general.replyText(text(replies[index].identificacao)));
    };
    fill(kExitReplies, std::size(kExitReplies));
    fill(kChatbotReplies, std::size(kChatbotReplies));
}

// The first row is where a new number is typed; the stored ones follow, newest first.
void SettingsPage::reloadBlocked() {
    const QList<BlockedNumber> numbers = m_general.blockedNumbers();
    const QSignalBlocker quiet{m_blocked};
    // Setting the count to 0 first drops every old item before the new rows are made.
    m_blocked->setRowCount(0);
    m_blocked->setRowCount(static_cast<int>(numbers.size()) + 1);
    // Row 0's code cell has no UserRole data, which blockedEdited and deleteBlocked read as the
    // typing row.
    m_blocked->setItem(0, 0, readOnly({}));
    m_blocked->setItem(0, 1, new QTableWidgetItem{});
    for (int index = 0; index < numbers.size(); ++index) {
        auto* codigo = readOnly(QString::number(numbers[index].codigo));
        // The code is kept as UserRole data besides the shown text; the edit and delete handlers
        // use it as the key.
        codigo->setData(Qt::UserRole, numbers[index].codigo);
        m_blocked->setItem(index + 1, 0, codigo);
        m_blocked->setItem(index + 1, 1, new QTableWidgetItem{numbers[index].numero});
    }
}

void SettingsPage::reloadButtons() {
    const QList<StoredButton> buttons = m_general.buttons(kFinalizaAt);
    // No blocker is needed here: the grid cannot be edited and its cellChanged is not connected.
    m_buttons->setRowCount(static_cast<int>(buttons.size()));
    for (int index = 0; index < buttons.size(); ++index) {
        m_buttons->setItem(index, 0, readOnly(buttons[index].identificaBotao));
        m_buttons->setItem(index, 1, readOnly(buttons[index].rotulo));
    }
}

// ---- switches --------------------------------------------------------------------------

void SettingsPage::writeSwitch(QCheckBox* box, bool on, const std::function<void()>& write) {
    // The guard receives a description built from the box text, for example ligar "Habilitar
    // rejeitar ligação".
    const QString what = on ? QStringLiteral("ligar \"%1\"") : QStringLiteral("desligar \"%1\"");
    if (m_guard.run(what.arg(box->text()), write))
        return;
    // After a failed write the box returns to its previous state with signals blocked, so the
    // handler does not run again for the revert.
    const QSignalBlocker quiet{box};
    box->setChecked(!on);
}

void SettingsPage::exitListToggled(bool on) {
    writeSwitch(m_exitList, on, [this, on] { switchExitList(on); });
}

void SettingsPage::switchExitList(bool on) {
    if (on) {
        m_exitReply->setEnabled(true);
        m_additional->setEnabled(true);
        // Switch 1 is stored and the chatbot is asked to turn on.
        m_shell.setExitSwitch(1, true);
        emit chatbotSwitchRequested(true);
        return;
    }
    // The chatbot is asked off first; unticking the button runs its handler, which stores switch 2
    // off, and the explicit store repeats that for a button that was already off.
    emit chatbotSwitchRequested(false);
    m_exitButton->setChecked(false);
    m_shell.setExitSwitch(2, false);
    m_exitReply->setEnabled(false);
    m_additional->setEnabled(false);
    m_shell.setExitSwitch(1, false);
}

void SettingsPage::exitButtonToggled(bool on) {
    writeSwitch(m_exitButton, on, [this, on] { switchExitButton(on); });
}

// The button is part of the exit message, so it needs the exit list and the chatbot.
void SettingsPage::switchExitButton(bool on) {
    // Turning the button off stores switch 2 only and leaves the list as it is.
    m_shell.setExitSwitch(2, on);
    if (!on)
        return;
    // Ticking the list runs its handler when it was off, which stores switch 1 and enables both
    // texts; the next two lines repeat the store and the request for a list that was already on.
    m_exitList->setChecked(true);
    m_shell.setExitSwitch(1, true);
    emit chatbotSwitchRequested(true);
}

void SettingsPage::refusalToggled(int index, bool on) {
    const QString recurso = text(kRefusalTexts[index].recurso);
    // The recurso name and the new state are copied into the lambda the guard runs.
    writeSwitch(m_refusals[index].box, on,
                [this, recurso, on] { m_general.setRecursoEnabled(recurso, on); });
}

void SettingsPage::timedChatbotToggled(bool on) {
    writeSwitch(m_timedChatbot, on, [this, on] {
        // Stored as "1" or "0"; if setConfig throws, the mode name is not emitted.
        m_shell.setConfig(QStringLiteral("ChatbotTempo"),
                          on ? QStringLiteral("1") : QStringLiteral("0"));
        emit botModeChanged(on ? QStringLiteral("BOT temporizador") : QStringLiteral("BOT padrão"));
    });
}

// The choice applies to the next menu sent: the chatbot and the attendance queue read it for
// every send. A failed write puts back the choice that is still stored.
void SettingsPage::menuStyleChosen(int index) {
    // The style is the combo's item text, MenuStyle::interactive or MenuStyle::numbered.
    const QString style = m_menuStyle->itemText(index);
    if (m_guard.run(QStringLiteral("gravar o tipo de botões"),
                    [this, &style] { m_shell.setMenuStyle(style); }))
        return;
    const QSignalBlocker quiet{m_menuStyle};
    // With two rows the other index is the previous choice, so a failed switch to 1 puts back 0.
    m_menuStyle->setCurrentIndex(index == 0 ? 1 : 0);
}

// ---- buttons and grids -----------------------------------------------------------------

// One box for the whole save, with a line for each kind of text saved. A failure part way
// says which texts were kept, since the box saying that nothing changed would be untrue.
void SettingsPage::saveReplies(const Reply* replies, int count) {
    QStringList saved;
    // saved gathers one message per text, and removeDuplicates merges equal ones; if the loop
    // throws, the information box is not shown.
    m_guard.run(QStringLiteral("gravar as mensagens"), [&] {
        for (int index = 0; index < count; ++index)
            saved.append(saveReply(replies[index], saved));
        saved.removeDuplicates();
        m_dialogs.information(saved.join(u'\n'));
    });
}

QString SettingsPage::saveReply(const Reply& reply, const QStringList& savedBefore) {
    try {
        const GeneralSettings::Saved saved =
            m_general.saveReply(text(reply.identificacao), (this->*reply.memo)->toPlainText());
        return text(saved == GeneralSettings::Saved::Inserted ? reply.inserted : reply.updated);
    } catch (const DatabaseError& error) {
        // A failure on the first text is rethrown unchanged, since nothing was kept.
        if (savedBefore.isEmpty())
            throw;
        QStringList done = savedBefore;
        done.removeDuplicates();
        // PartlyDoneError carries the database message, the texts already saved joined by line
        // breaks, and the Database cause.
        throw PartlyDoneError{error.message(), done.join(u'\n'), PartlyDoneError::Cause::Database};
    }
}

void SettingsPage::saveRefusal(int index) {
    const QString message = m_refusals[index].memo->toPlainText();
    // A blank or whitespace-only message is refused before any write; an accepted one is stored
    // with its spacing as typed.
    if (message.trimmed().isEmpty()) {
        m_dialogs.error(QStringLiteral("O campo da mensagem não pode estar vazio"));
        return;
    }
    const QString recurso = text(kRefusalTexts[index].recurso);
    m_guard.run(QStringLiteral("gravar a mensagem"), [this, recurso, message] {
        m_general.setRecursoMessage(recurso, message);
        m_dialogs.information(QStringLiteral("Sua mensagem foi alterada com sucesso"));
    });
}

void SettingsPage::blockedEdited(int row, int column) {
    // Column 0 holds the read-only codes, so only number edits are acted on.
    if (column != 1)
        return;
    const QTableWidgetItem* codigo = m_blocked->item(row, 0);
    const QString numero = m_blocked->item(row, 1)->text().trimmed();
    // A null item, or one without UserRole data, marks the typing row; every stored row has its
    // code there.
    const bool isNew = !codigo || codigo->data(Qt::UserRole).isNull();
    // An empty number would block nobody and could never be told apart from another.
    if (isNew && numero.isEmpty())
        return;
    // A stored row is updated by its code; the typing row inserts a new number.
    m_guard.run(QStringLiteral("gravar o número bloqueado"), [this, codigo, numero, isNew] {
        if (isNew)
            m_general.addBlockedNumber(numero);
        else
            m_general.changeBlockedNumber(codigo->data(Qt::UserRole).toLongLong(), numero);
    });
    // The grid is rebuilt once the edit that is still being committed has finished.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Rebuilding shows the new number with its code and an empty typing row again; it is
            // queued even after a failed write, so the grid returns to what is stored.
            m_guard.run(QStringLiteral("reabrir os números bloqueados"),
                        [this] { reloadBlocked(); });
        },
        Qt::QueuedConnection);
}

void SettingsPage::deleteBlocked() {
    // A currentRow of -1 yields a null item, caught by the check below along with the typing row.
    const QTableWidgetItem* codigo = m_blocked->item(m_blocked->currentRow(), 0);
    if (!codigo || codigo->data(Qt::UserRole).isNull())
        return;
    if (!m_dialogs.confirm(kDeleteQuestion))
        return;
    // The key is taken from the item before the guard runs the delete and the reload.
    const qint64 key = codigo->data(Qt::UserRole).toLongLong();
    m_guard.run(QStringLiteral("excluir o número bloqueado"), [this, key] {
        m_general.deleteBlockedNumber(key);
        reloadBlocked();
    });
}

void SettingsPage::insertFinalButton() {
    m_guard.run(QStringLiteral("inserir o botão"), [this] {
        // The label goes in as typed, untrimmed, with "FIN" as the id suffix; the field is cleared
        // only when the insert and the reload went through.
        m_general.addButton(kFinalizaAt, m_buttonLabel->text(), QStringLiteral("FIN"));
        reloadButtons();
        m_buttonLabel->clear();
    });
}

void SettingsPage::deleteButton() {
    const int row = m_buttons->currentRow();
    // No current row, or a row without items, leaves nothing to delete.
    if (row < 0 || !m_buttons->item(row, 0))
        return;
    // The pair is copied into a StoredButton before the confirm, so the lambda holds its own
    // values rather than grid items.
    const StoredButton button{m_buttons->item(row, 0)->text(), m_buttons->item(row, 1)->text()};
    if (!m_dialogs.confirm(kDeleteQuestion))
        return;
    m_guard.run(QStringLiteral("excluir o botão"), [this, button] {
        m_general.deleteButton(button);
        reloadButtons();
    });
}

bool SettingsPage::eventFilter(QObject* watched, QEvent* event) {
    // Only Delete on the two grids is consumed; other events, and Delete elsewhere, go on to
    // PageFrame.
    if (!isDeleteKey(event))
        return PageFrame::eventFilter(watched, event);
    if (watched == m_blocked)
        deleteBlocked();
    else if (watched == m_buttons)
        deleteButton();
    else
        return PageFrame::eventFilter(watched, event);
    // Returning true keeps the grid from handling the key itself.
    return true;
}

// ---- timer settings --------------------------------------------------------------------

bool SettingsPage::askRestart() {
    return m_dialogs.confirm(kRestartQuestion);
}

std::optional<qint64> SettingsPage::typedDuration(QLineEdit* editor) {
    // The editor's hh:mm:ss text becomes milliseconds; on failure the text is logged, the user is
    // told, and the caller gets nullopt.
    const std::optional<qint64> msecs = durationMsecs(editor->text());
    if (!msecs) {
        qWarning("Tempo inválido não gravado: %s", qUtf8Printable(editor->text()));
        m_dialogs.error(kInvalidTime);
    }
    return msecs;
}

void SettingsPage::endForRestart() {
    m_dialogs.information(kRestartNotice);
    // The page only emits the request; ending the program is left to whatever is connected to the
    // signal.
    emit programEndRequested();
}

void SettingsPage::updateInactivityTime() {
    // The restart question comes before parsing, so an invalid time is reported only after the
    // user agreed.
    if (!askRestart())
        return;
    const std::optional<qint64> msecs = typedDuration(m_inactivityTime);
    if (!msecs)
        return;
    if (m_guard.run(QStringLiteral("gravar o tempo de inatividade"), [this, &msecs] {
            // Stored as decimal text of milliseconds; 00:05:00 becomes "300000".
            m_shell.setConfig(QStringLiteral("Tempo"), QString::number(*msecs));
        }))
        endForRestart();
}

// The notice goes to the number typed on the tab; switched on without one it would have
// nowhere to go, so the box goes off again and nothing is stored as active.
bool SettingsPage::noticeHasNumber() {
    // Passes when the box is off or the number holds non-blank text.
    if (!m_noticeActive->isChecked() || !m_noticeNumber->text().trimmed().isEmpty())
        return true;
    const QSignalBlocker quiet{m_noticeActive};
    m_noticeActive->setChecked(false);
    m_dialogs.information(kNoticeNumberMissing);
    m_noticeNumber->setFocus();
    return false;
}

void SettingsPage::saveNotice() {
    // The number check comes first, then the restart question, then the time; a box unticked by
    // the check stops the save.
    if (!noticeHasNumber() || !askRestart())
        return;
    const std::optional<qint64> msecs = typedDuration(m_noticeInterval);
    if (!msecs)
        return;
    // The number is stored trimmed, while the message keeps its text as typed.
    const StabilityNotice notice{m_noticeActive->isChecked(), *msecs, m_noticeText->toPlainText(),
                                 m_noticeNumber->text().trimmed()};
    // The program ends only when the guard reports that the notice was saved.
    if (m_guard.run(QStringLiteral("gravar o aviso de estabilidade"),
                    [this, &notice] { m_shell.saveStabilityNotice(notice); }))
        endForRestart();
}

} // namespace tulipax
