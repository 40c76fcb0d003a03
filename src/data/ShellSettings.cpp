/*
 * Reads and writes the shell's settings rows through a Database it only references, so that
 * Database must outlive it. Reads use the first row of a result, and a missing row reads as empty
 * text or as off. The seeded reads insert a missing row before answering. The setters are plain
 * UPDATEs that change nothing when their row is absent, which is why setMenuStyle reads the style
 * first. Values are bound as parameters, except the config key, which is spliced in through
 * jetLiteral, and the exit code, which is an int.
 */
#include "data/ShellSettings.h"

#include "data/Database.h"
#include "data/DatabaseMessages.h"

#include <QRegularExpression>

namespace tulipax {
namespace {

const QString kLigado = QStringLiteral("Ligado");

// The key is quoted by jetLiteral because it becomes part of the statement text rather than a
// bound value.
QString configQuery(const QString& tipoConfig) {
    return QStringLiteral("select Config from tab_configsGeral where TipoConfig = ") +
           jetLiteral(tipoConfig);
}

// An empty result gives a null QString. Otherwise the first row's Config is trimmed, so " Texto
// numerado " compares equal to MenuStyle::numbered.
QString trimmedConfig(const ResultSet& rows) {
    return rows.isEmpty() ? QString{} : rows.text(0, QStringLiteral("Config")).trimmed();
}

// Only the first row is consulted; further rows, such as duplicate rows for the same key, are
// ignored.
bool firstRowOn(const ResultSet& rows) {
    return !rows.isEmpty() && rows.flag(0, kLigado);
}

QString exitSwitchQuery(int codigo) {
    return QStringLiteral("select Ligado from tab_habilitasaida where Codigo = %1").arg(codigo);
}

// The notice's columns refuse null, so an empty control is stored as empty text.
QString stored(const QString& text) {
    // Turns a null QString into a non-null empty one. An untouched field therefore binds as ''
    // rather than NULL.
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

ShellSettings::ShellSettings(Database& db)
    : m_db{db} {}

QString ShellSettings::config(const QString& tipoConfig) {
    return trimmedConfig(m_db.select(configQuery(tipoConfig)));
}

QString ShellSettings::configSeeded(const QString& tipoConfig, const QString& valueParameter,
                                    const QString& seed) {
    // The parameter name becomes part of the statement, so only a plain name is accepted.
    static const QRegularExpression parameterName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // "SConfig" passes. A name with a space, a parenthesis or a leading digit is rejected before
    // any query runs.
    if (!parameterName.match(valueParameter).hasMatch())
        throw DatabaseError(DatabaseMessages::missingParameter(valueParameter));
    const ResultSet rows = m_db.select(configQuery(tipoConfig));
    if (!rows.isEmpty())
        return trimmedConfig(rows);
    // After inserting, the value is read back through config, so the caller gets what the table
    // holds, trimmed the same way as the existing-row path.
    m_db.execute(QStringLiteral("insert into tab_configsGeral  (TipoConfig, Config) values "
                                "(:STipoConfig, :") +
                     valueParameter + QLatin1Char(')'),
                 {{QStringLiteral("STipoConfig"), tipoConfig}, {valueParameter, seed}});
    return config(tipoConfig);
}

QString ShellSettings::menuStyle() {
    return configSeeded(MenuStyle::setting, QStringLiteral("SConfig"), MenuStyle::interactive);
}

// Any value other than exactly MenuStyle::numbered, custom text included, counts as not numbered.
bool ShellSettings::numberedMenus() {
    return menuStyle() == MenuStyle::numbered;
}

void ShellSettings::setMenuStyle(const QString& style) {
    // Called only for its side effect. It inserts the "Botoes" row when missing, so the UPDATE in
    // setConfig has a row to change.
    menuStyle();
    setConfig(MenuStyle::setting, style);
}

std::optional<StabilityNotice> ShellSettings::stabilityNotice() {
    // No order is given, so "first" is whichever row the server returns first. The table is
    // expected to hold one row.
    const ResultSet rows = m_db.select(QStringLiteral("select * from tab_envioestavel"));
    if (rows.isEmpty())
        return std::nullopt;
    return StabilityNotice{
        rows.flag(0, QStringLiteral("Ativo")), rows.integer(0, QStringLiteral("TempoEnvio")),
        rows.text(0, QStringLiteral("Mensagem")), rows.text(0, QStringLiteral("NumEnvia"))};
}

bool ShellSettings::exitSwitch(int codigo) {
    return firstRowOn(m_db.select(exitSwitchQuery(codigo)));
}

bool ShellSettings::exitSwitchSeeded(int codigo) {
    const ResultSet rows = m_db.select(exitSwitchQuery(codigo));
    if (!rows.isEmpty())
        return rows.flag(0, kLigado);
    // The missing row is added switched off, and false is returned without reading it back.
    m_db.execute(
        QStringLiteral("insert into tab_habilitasaida (Codigo, Ligado)"
                       " values (:SCod, :bLigado)"),
        {{QStringLiteral("SCod"), QString::number(codigo)}, {QStringLiteral("bLigado"), false}});
    return false;
}

void ShellSettings::setExitSwitch(int codigo, bool on) {
    // No row for codigo means nothing changes; unlike exitSwitchSeeded, nothing is inserted.
    m_db.execute(
        QStringLiteral("update tab_habilitasaida set Ligado = :bLigado where Codigo = :ICod"),
        {{QStringLiteral("bLigado"), on}, {QStringLiteral("ICod"), codigo}});
}

void ShellSettings::setConfig(const QString& tipoConfig, const QString& value) {
    m_db.execute(QStringLiteral("update tab_configsGeral Set Config = :SConfig where TipoConfig = "
                                ":STipoConfig "),
                 {{QStringLiteral("SConfig"), value}, {QStringLiteral("STipoConfig"), tipoConfig}});
}

void ShellSettings::saveStabilityNotice(const StabilityNotice& notice) {
    // There is no WHERE clause, so every row of the table is rewritten. An empty table stays
    // empty.
    m_db.execute(QStringLiteral("update tab_envioEstavel set TempoEnvio = :SConfig, NumEnvia = "
                                ":SNum, Mensagem = :Smsg, Ativo = :bAtivo "),
                 {{QStringLiteral("SConfig"), QString::number(notice.tempoEnvio)},
                  {QStringLiteral("SNum"), stored(notice.numEnvia)},
                  {QStringLiteral("Smsg"), stored(notice.mensagem)},
                  {QStringLiteral("bAtivo"), notice.ativo}});
}

bool ShellSettings::chatbotOn() {
    return firstRowOn(m_db.select(QStringLiteral("select * from tab_chatbotAtivo")));
}

bool ShellSettings::buttonsOn() {
    return firstRowOn(m_db.select(QStringLiteral("select * from tab_botoesAtivo")));
}

void ShellSettings::setChatbotOn(bool on) {
    // Updates every row. On an empty table nothing is stored, and chatbotOn still reads off.
    m_db.execute(on ? QStringLiteral("update tab_ChatBotAtivo set Ligado = true")
                    : QStringLiteral("update tab_ChatBotAtivo set Ligado = false"));
}

void ShellSettings::setButtonsOn(bool on) {
    m_db.execute(on ? QStringLiteral("update tab_botoesAtivo set Ligado = true")
                    : QStringLiteral("update tab_botoesAtivo set Ligado = false"));
}

} // namespace tulipax
