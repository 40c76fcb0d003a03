/*
 * Builds a dialog that chooses where the data lives, either the local file or a PostgreSQL server,
 * and stores that choice in the setting file. The constructor lays out the kind selector, the
 * server fields and the buttons, then loadStored fills them from the file. kindChosen enables the
 * server fields only while the server row is selected. Both buttons go through typedSetting, which
 * turns the fields into a DatabaseSetting, and tryOpen, which opens and closes it. save writes the
 * file and accepts only when both steps succeed, so a failed connection or write never closes the
 * dialog through save.
 */
#include "app/settings/DatabaseSettingsDialog.h"

#include "data/Database.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tulipax {
namespace {

const QString kCaption = QStringLiteral("Banco de dados");
// Row of the server entry in m_kind; row 0 is the local file. fill, kindChosen and typedSetting
// all compare against this value.
constexpr int kServerIndex = 1;

// The client library's modes, with what each means for the user.
struct TlsMode {
    const char* mode;
    const char* caption;
};
// The array order sets the combo rows, so "prefer" is row 0, the row fill falls back to when a
// stored mode is not listed.
const TlsMode kTlsModes[] = {
    {"prefer", "prefer — cifrada quando o servidor oferece"},
    {"require", "require — sempre cifrada"},
    {"verify-ca", "verify-ca — cifrada, certificado conferido"},
    {"verify-full", "verify-full — cifrada, certificado e nome conferidos"},
    {"allow", "allow — aberta, cifrada se o servidor exigir"},
    {"disable", "disable — nunca cifrada"},
};

// Word wrap lets a long note break over lines within the dialog's width.
QLabel* note(const QString& text, QWidget* parent) {
    auto* label = new QLabel{text, parent};
    label->setWordWrap(true);
    return label;
}

} // namespace

DatabaseSettingsDialog::DatabaseSettingsDialog(QString settingFile, QString localFile,
                                               Dialogs& dialogs, QWidget* parent)
    : QDialog{parent}
    , m_settingFile{std::move(settingFile)}
    , m_localFile{std::move(localFile)}
    , m_dialogs{dialogs} {
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout{this};
    m_kind = new QComboBox{this};
    m_kind->addItems({QStringLiteral("Local — o arquivo deste computador"),
                      QStringLiteral("Servidor PostgreSQL — várias estações")});
    auto* kindRow = new QFormLayout;
    kindRow->addRow(QStringLiteral("Onde ficam os dados"), m_kind);
    layout->addLayout(kindRow);
    // The server fields sit in one widget so that kindChosen can enable or disable all of them at
    // once.
    layout->addWidget(buildServerFields());
    layout->addWidget(note(QStringLiteral("A alteração vale a partir do próximo início do "
                                          "programa."),
                           this));
    auto* buttons = new QDialogButtonBox{this};
    // ActionRole keeps this button from accepting or rejecting the dialog by itself.
    m_test = buttons->addButton(QStringLiteral("Testar conexão"), QDialogButtonBox::ActionRole);
    m_save = buttons->addButton(QStringLiteral("Salvar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(m_kind, &QComboBox::currentIndexChanged, this, &DatabaseSettingsDialog::kindChosen);
    connect(m_test, &QPushButton::clicked, this, &DatabaseSettingsDialog::testConnection);
    // Accept only through save(), which keeps the dialog open when the connection fails.
    connect(m_save, &QPushButton::clicked, this, &DatabaseSettingsDialog::save);
    // Only the box's rejected signal is routed to the dialog; accepted is left unconnected, so the
    // Salvar click reaches the dialog only through save.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Runs after every widget exists, since fill writes to all of them.
    loadStored();
}

QWidget* DatabaseSettingsDialog::buildServerFields() {
    m_serverFields = new QWidget{this};
    auto* form = new QFormLayout{m_serverFields};
    form->setContentsMargins(0, 0, 0, 0);
    m_host = new QLineEdit{m_serverFields};
    m_host->setPlaceholderText(QStringLiteral("nome ou endereço do servidor"));
    m_port = new QSpinBox{m_serverFields};
    // 1 to 65535 is the whole TCP port range; 5432, PostgreSQL's usual port, stays when the stored
    // setting has no server.
    m_port->setRange(1, 65535);
    m_port->setValue(5432);
    m_database = new QLineEdit{m_serverFields};
    m_user = new QLineEdit{m_serverFields};
    m_user->setPlaceholderText(QStringLiteral("o usuário do sistema"));
    m_tls = new QComboBox{m_serverFields};
    for (const TlsMode& tls : kTlsModes)
        m_tls->addItem(QString::fromUtf8(tls.caption), QString::fromLatin1(tls.mode));
    form->addRow(QStringLiteral("Servidor"), m_host);
    form->addRow(QStringLiteral("Porta"), m_port);
    form->addRow(QStringLiteral("Banco de dados"), m_database);
    form->addRow(QStringLiteral("Usuário"), m_user);
    form->addRow(QStringLiteral("Conexão segura (TLS)"), m_tls);
    form->addRow(note(QStringLiteral("A senha não é guardada pelo programa: o PostgreSQL a lê do "
                                     "arquivo de senhas do usuário (~/.pgpass, ou o arquivo que "
                                     "PGPASSFILE indicar, com permissão 0600), ou o servidor "
                                     "confia neste computador."),
                      m_serverFields));
    return m_serverFields;
}

void DatabaseSettingsDialog::loadStored() {
    try {
        fill(DatabaseSetting::read(m_settingFile));
    } catch (const DatabaseError& error) {
        // The dialog is the way to mend a broken setting, so it opens all the same.
        qWarning("%s", qUtf8Printable(error.message()));
        // fill then shows whatever a default-constructed setting holds; with no server the fields
        // keep their construction values.
        fill(DatabaseSetting{});
    }
}

void DatabaseSettingsDialog::fill(const DatabaseSetting& setting) {
    // Without a server the fields keep empty text, port 5432 and the first TLS row, so switching
    // to the server kind starts from those.
    if (setting.server) {
        m_host->setText(setting.server->host);
        m_port->setValue(setting.server->port);
        m_database->setText(setting.server->database);
        m_user->setText(setting.server->user);
        // findData gives -1 for a mode not in kTlsModes; std::max turns that into row 0, "prefer".
        m_tls->setCurrentIndex(std::max(0, m_tls->findData(setting.server->tlsMode)));
    }
    m_kind->setCurrentIndex(setting.isLocal() ? 0 : kServerIndex);
    // Called directly because setCurrentIndex emits no signal when the index is already the one
    // asked for, as with a local setting on the freshly built combo at row 0.
    kindChosen();
}

void DatabaseSettingsDialog::kindChosen() {
    m_serverFields->setEnabled(m_kind->currentIndex() == kServerIndex);
}

std::optional<DatabaseSetting> DatabaseSettingsDialog::typedSetting() {
    // With the local kind the server fields are ignored, even when filled; testConnection reads a
    // setting without a server as the local database.
    if (m_kind->currentIndex() != kServerIndex)
        return DatabaseSetting{};
    ServerAddress server;
    // Host, database and user are trimmed, so stray spaces neither pass the emptiness check nor
    // reach the stored setting.
    server.host = m_host->text().trimmed();
    server.port = m_port->value();
    server.database = m_database->text().trimmed();
    server.user = m_user->text().trimmed();
    server.tlsMode = m_tls->currentData().toString();
    // The user may stay empty; only host and database are required. The error is shown here, so
    // callers only stop on nullopt.
    if (server.host.isEmpty() || server.database.isEmpty()) {
        m_dialogs.error(QStringLiteral("Informe o servidor e o banco de dados."), kCaption);
        return std::nullopt;
    }
    return DatabaseSetting{server};
}

QString DatabaseSettingsDialog::tryOpen(const DatabaseSetting& setting) {
    // The wait cursor covers the blocking open and is restored after the try block on both the
    // success and the DatabaseError path.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    try {
        // The local file path is what open uses for a local setting; the connection is closed at
        // once since only whether it opens is tested.
        setting.open(m_localFile)->close();
    } catch (const DatabaseError& error) {
        failure = error.message();
    }
    QApplication::restoreOverrideCursor();
    // An empty string means the open succeeded.
    return failure;
}

bool DatabaseSettingsDialog::testConnection() {
    const std::optional<DatabaseSetting> setting = typedSetting();
    if (!setting)
        return false;
    const QString failure = tryOpen(*setting);
    if (!failure.isEmpty()) {
        m_dialogs.error(failure, kCaption);
        return false;
    }
    // A server is named through describe(); a local setting is reported as ready.
    m_dialogs.information(
        setting->server
            ? QStringLiteral("Conexão bem-sucedida com %1.").arg(setting->server->describe())
            : QStringLiteral("O banco de dados local está pronto."),
        kCaption);
    return true;
}

bool DatabaseSettingsDialog::save() {
    const std::optional<DatabaseSetting> setting = typedSetting();
    if (!setting)
        return false;
    // The connection is tried before writing, so a setting that cannot open is not stored; a write
    // failure joins the same error path.
    QString failure = tryOpen(*setting);
    if (failure.isEmpty()) {
        try {
            setting->write(m_settingFile);
        } catch (const DatabaseError& error) {
            failure = error.message();
        }
    }
    if (!failure.isEmpty()) {
        // Both an open failure and a write failure reach this box, which adds that the setting was
        // not saved.
        m_dialogs.error(failure + QStringLiteral("\n\nA configuração não foi salva."), kCaption);
        return false;
    }
    m_dialogs.information(QStringLiteral("A configuração do banco de dados foi salva. Ela vale a "
                                         "partir do próximo início do programa."),
                          kCaption);
    // Reached only after the open and the write succeeded, so the accepted signal means a new
    // setting is in the file.
    accept();
    return true;
}

} // namespace tulipax
