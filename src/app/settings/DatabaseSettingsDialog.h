#pragma once

#include "data/DatabaseSetting.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tulipax {

class Dialogs;

// Edits the data root's database setting: the local file of this computer, or a database on a
// PostgreSQL server shared by several desks (server, port, database, user, TLS mode; never a
// password). A server is tried before the setting is saved, and a refusal is said in
// Portuguese (not reachable, password, database missing or not prepared, TLS). The program
// opens its database once, at start, so a saved change applies from the next start.
class DatabaseSettingsDialog final : public QDialog {
    Q_OBJECT
public:
    // `settingFile` is DatabaseSetting::fileIn(data root); `localFile` the local BD.mdb, which
    // the test opens when "local" is chosen.
    DatabaseSettingsDialog(QString settingFile, QString localFile, Dialogs& dialogs,
                           QWidget* parent = nullptr);

    // What the fields say now; null with the reason shown when a server lacks its address.
    std::optional<DatabaseSetting> typedSetting();
    // "Testar conexão": says whether the database the fields name opens.
    bool testConnection();
    // "Salvar": tries the connection, then writes the setting and closes; the dialog stays
    // open, nothing written, when the connection fails.
    bool save();

    QComboBox* kindBox() const { return m_kind; }
    QLineEdit* hostEdit() const { return m_host; }
    QSpinBox* portBox() const { return m_port; }
    QLineEdit* databaseEdit() const { return m_database; }
    QLineEdit* userEdit() const { return m_user; }
    QComboBox* tlsBox() const { return m_tls; }
    QPushButton* testButton() const { return m_test; }
    QPushButton* saveButton() const { return m_save; }

private:
    QWidget* buildServerFields();
    void fill(const DatabaseSetting& setting);
    void loadStored();
    void kindChosen();
    // Opens and closes the database the fields name; the failure's message when it fails.
    QString tryOpen(const DatabaseSetting& setting);

    QString m_settingFile;
    QString m_localFile;
    Dialogs& m_dialogs;

    QComboBox* m_kind{};
    QWidget* m_serverFields{};
    QLineEdit* m_host{};
    QSpinBox* m_port{};
    QLineEdit* m_database{};
    QLineEdit* m_user{};
    QComboBox* m_tls{};
    QPushButton* m_test{};
    QPushButton* m_save{};
};

} // namespace tulipax
