#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace tulipax {

class Database;

// One saved campaign text of tab_modelomsgs; `data` is the day it was saved, day-first.
struct MessageTemplate {
    QString nome;
    QString mensagem;
    QString data;
};

// The message templates' rows: the save dialog's name check and insert, the search
// dialog's listing, search and delete. The dialogs show and edit; this class holds the SQL.
// Database failures propagate as DatabaseError to the caller's action boundary.
class TemplateStore final {
public:
    explicit TemplateStore(Database& db);

    // Names are compared as the database compares text: letter case does not matter.
    bool nameExists(const QString& nome);
    void save(const QString& nome, const QString& mensagem, const QDate& day);
    QList<MessageTemplate> all();
    // Templates whose name contains `text` (any letter case).
    QList<MessageTemplate> search(const QString& text);
    // Removes every template of that name.
    void remove(const QString& nome);

private:
    QList<MessageTemplate> read(const QString& sql, const QVariantMap& params = {});

    Database& m_db;
};

} // namespace tulipax
