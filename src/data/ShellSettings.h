#pragma once

#include <QString>

#include <optional>

namespace tulipax {

class Database;

// The one row of tab_envioestavel: a message sent every `tempoEnvio` ms to one number, so
// the business sees that the program is alive.
struct StabilityNotice {
    bool ativo{};
    qint64 tempoEnvio{};
    QString mensagem;
    QString numEnvia;
};

// How menus reach the customer, the general setting "Botoes": as interactive buttons and
// list messages, or as one plain text with numbered options, which every account shows.
namespace MenuStyle {
inline const QString setting = QStringLiteral("Botoes");
inline const QString interactive = QStringLiteral("Interativos");
inline const QString numbered = QStringLiteral("Texto numerado");
} // namespace MenuStyle

// The application shell's settings rows as the main window and its pages read and write
// them: general settings, the stability notice, the exit-list switches and the chatbot's
// on/off switches. Pages show and edit; this class holds their SQL.
class ShellSettings final {
public:
    explicit ShellSettings(Database& db);

    // tab_configsGeral's Config for `tipoConfig`, trimmed; empty when there is no row.
    QString config(const QString& tipoConfig);
    // The same, after adding the row with `seed` (bound to :`valueParameter`) when it is
    // missing. An existing row is never overwritten.
    QString configSeeded(const QString& tipoConfig, const QString& valueParameter,
                         const QString& seed);

    // The setting "Botoes", added as MenuStyle::interactive when it is missing.
    QString menuStyle();
    bool numberedMenus();
    // Writes the setting "Botoes", adding the row first when it is missing.
    void setMenuStyle(const QString& style);

    // The first row of tab_envioestavel; empty when the table has no row.
    std::optional<StabilityNotice> stabilityNotice();

    // A switch of the exit list (Codigo 1: the list, 2: its button); a missing row reads
    // as off. The seeded form adds a missing row switched off.
    bool exitSwitch(int codigo);
    bool exitSwitchSeeded(int codigo);
    void setExitSwitch(int codigo, bool on);

    // Rewrites an existing tab_configsGeral row; the window adds the rows at first show.
    void setConfig(const QString& tipoConfig, const QString& value);
    // Rewrites the one row of tab_envioestavel.
    void saveStabilityNotice(const StabilityNotice& notice);

    bool chatbotOn();
    bool buttonsOn();
    void setChatbotOn(bool on);
    void setButtonsOn(bool on);

private:
    Database& m_db;
};

} // namespace tulipax
