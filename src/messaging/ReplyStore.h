#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace tulipax {

class Database;
class ResultSet;

// One row of the reply table.
struct ReplyEntry {
    QString Identificacao;
    QString Mensagem;
    bool EnviaArquivo{};
    QString CaminhoArquivo;
    bool SolicitaAtendimento{};
    bool AudioGravado{};
    QString TempoAudio;
};

// A reply entry with its key, as the editor's grid shows and edits it.
struct KeyedReplyEntry {
    qint64 Codigo{};
    ReplyEntry entry;
};

// The reply-table row `row` of a select over tab_chatbot's columns.
ReplyEntry replyEntryAt(const ResultSet& rows, int row);

// Every statement on the reply table (tab_chatbot), for all who read or write it: the
// chatbot's answers, the editor, the attendant's closing, the campaigns' identification and
// the settings page's texts. Each statement keeps the dialect and the text the table has
// always been read and written with, so a caller asks for the question it asks today. Also
// the setting that chooses how menus go out, which every sender of a menu reads. Missing rows
// read as empty values; a failing statement throws DatabaseError for the caller's boundary.
class ReplyStore {
public:
    explicit ReplyStore(Database& db);

    // The setting "Botoes" asks for menus as numbered text; the row is added when missing.
    bool numberedMenus();

    // The main menu; an empty entry when it is missing.
    ReplyEntry rootEntry();
    // The entries whose Identificacao satisfies `matches`, in table order. The table is read
    // afresh on every call, so an edit applies to the very next message; only the
    // identifiers are read for every entry, the other columns for the matching ones alone.
    QList<ReplyEntry> replies(const std::function<bool(const QString&)>& matches);
    // The Mensagem of the first entry named `identificacao`, empty when there is none.
    QString replyText(const QString& identificacao);
    QString exitText();
    // The attendant's closing message (FINALIZAAT), empty when the row is missing.
    QString closingText();

    // The Mensagem of the row the settings page edits; empty when the row is missing.
    QString mensagem(const QString& identificacao);
    enum class Saved { Inserted, Updated };
    // Adds the row when it is missing (no file, no attendance request), else rewrites its text.
    Saved saveMensagem(const QString& identificacao, const QString& text);

    QList<KeyedReplyEntry> entries();
    // Every identifier in table order, duplicates and reserved ones included.
    QStringList identifiers();
    // The first entry with this identifier and text; nullopt when there is none.
    std::optional<ReplyEntry> findEntry(const QString& identificacao, const QString& mensagem);
    void addEntry(const ReplyEntry& entry);
    // `column` must be one the caller has checked as editable: it becomes part of the SQL.
    void setEntryField(qint64 codigo, const QString& column, const QVariant& value);
    // Every entry with the old identifier and text takes the new values.
    void editEntry(const QString& identificacaoAntes, const QString& mensagemAntes,
                   const ReplyEntry& entry);
    void deleteEntry(qint64 codigo);
    // Deletes every entry whose identifier is not in `reservedList`, an SQL list literal.
    void deleteAllBut(const QString& reservedList);

private:
    QList<qint64> matchingCodes(const std::function<bool(const QString&)>& matches);

    Database& m_db;
};

} // namespace tulipax
