#include "campaigns/JournalTables.h"

#include "data/Database.h"

namespace tulipax::JournalTables {
namespace {

bool exists(Database& db, const TableDefinition& t) {
    try {
        db.select(QStringLiteral("select top 1 * from ") + t.name);
        return true;
    } catch (const DatabaseError& error) {
        qInfo("Tabela %s ausente: %s", qUtf8Printable(t.name), qUtf8Printable(error.message()));
        return false;
    }
}

// Two connections (the window's and a worker's) may both find the table missing; the one
// whose CREATE comes second fails, and finds the table there after all.
void create(Database& db, const TableDefinition& t) {
    try {
        db.execute(t.createStatement());
        qInfo("Tabela %s criada para o registro das campanhas", qUtf8Printable(t.name));
    } catch (const DatabaseError& error) {
        if (!exists(db, t))
            throw;
        qInfo("Tabela %s já criada por outra conexão: %s", qUtf8Printable(t.name),
              qUtf8Printable(error.message()));
    }
}

} // namespace

const TableDefinition& campanha() {
    static const TableDefinition t =
        TableDefinition::of("tab_campanha", {
                                                "[Cod] AUTOINCREMENT PRIMARY KEY ,",
                                                "[Tipo] Char NOT NULL,",
                                                "[Inicio] DateTime NOT NULL,",
                                                "[Mensagem] MEMO NOT NULL,",
                                                "[Anexo] MEMO NOT NULL,",
                                                "[TipoBotao] Char NOT NULL,",
                                                "[Rotulo] MEMO NOT NULL,",
                                                "[Link] MEMO NOT NULL,",
                                                "[Preview] BIT NOT NULL,",
                                                "[ArquivosExtras] MEMO NOT NULL,",
                                                "[Planilha] MEMO NOT NULL,",
                                                "[Situacao] Char NOT NULL,",
                                                "[Processo] INTEGER NOT NULL,",
                                                "[InicioProcesso] INTEGER NOT NULL,",
                                                "[Fim] DateTime);",
                                            });
    return t;
}

// Rows are addressed by campaign and grid row, once per mark: the key is that pair.
// Horario holds the moment of the last mark in the dialect's sortable stored form
// ("yyyy-MM-dd hh:mm:ss"), written so by the journal itself: as a DateTime column it would
// run the connection's date conversion on every mark, which costs more than the mark.
const TableDefinition& campanhaDestinatario() {
    static const TableDefinition t = TableDefinition::of(
        "tab_campanhadestinatario",
        {
            "[Campanha] INTEGER NOT NULL,",
            "[Linha] INTEGER NOT NULL,",
            "[Numero] Char NOT NULL,",
            "[Mensagem] MEMO NOT NULL,",
            "[Situacao] Char NOT NULL,",
            "[Motivo] MEMO NOT NULL,",
            "[Horario] Char,",
            "CONSTRAINT [pk_campanhadestinatario] PRIMARY KEY ([Campanha], [Linha]));",
        });
    return t;
}

void ensure(Database& db) {
    for (const TableDefinition* t : {&campanha(), &campanhaDestinatario()}) {
        if (!exists(db, *t))
            create(db, *t);
    }
}

} // namespace tulipax::JournalTables
