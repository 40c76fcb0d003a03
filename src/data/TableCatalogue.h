#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace tulipax {

// A table's CREATE statement in the Jet dialect: "CREATE TABLE <name> (" followed by the
// lines of its column definitions, the last one closing the list.
struct TableDefinition {
    QString name;
    QStringList lines;

    // Written out in the source as the statement reads, one line of text a line.
    static TableDefinition of(const char* name, std::initializer_list<const char*> lines);
    QString createStatement() const;
};

namespace TableCatalogue {

// Tables the program creates itself when a later version finds them missing.
const TableDefinition& configsGeral();
const TableDefinition& habilitasaida();
const TableDefinition& habilitarecursos();
const TableDefinition& envioestavel();
const TableDefinition& modelomsgs();
const TableDefinition& avaliacaoChatbot();
// The leases of the desks that share one database: who runs the chatbot, who sends a campaign.
const TableDefinition& lease();

// Columns a later version added to an installed table (the desk that took an attendance
// request: its computer and process), for the self-repair of an older file; the table's own
// definition already has them.
struct AddedColumn {
    QString table;
    QString name;
    QString type;
};
const QList<AddedColumn>& addedColumns();

// Tables that come with the installed database file.
const QList<TableDefinition>& installedTables();

} // namespace TableCatalogue
} // namespace tulipax
