/*
 * Holds the Jet-dialect CREATE TABLE text for the program's tables. Each one is built once, in a
 * function-local static on its first call, and returned by reference for the rest of the run.
 * TableDefinition::of turns C strings into a name and lines. createStatement places the lines
 * after "CREATE TABLE name (", so the last line must carry the closing ");". TableCreation fetches
 * the single tables one by one. installedTables lists the tables that come with the installed
 * file, and addedColumns repeats columns that one of those definitions already holds.
 */
#include "data/TableCatalogue.h"

namespace tulipax {

// Lines are converted from UTF-8 and kept in the order given; an empty list yields a statement
// with no columns.
TableDefinition TableDefinition::of(const char* name, std::initializer_list<const char*> lines) {
    TableDefinition t{QString::fromUtf8(name), {}};
    for (const char* line : lines)
        t.lines.append(QString::fromUtf8(line));
    return t;
}

// The lines are joined with newlines and no trailing one. configsGeral gives "CREATE TABLE
// tab_configsGeral (\n[Cod] AUTOINCREMENT PRIMARY KEY ,\n[TipoConfig] Char NOT NULL,\n[Config]
// Char NOT NULL);".
QString TableDefinition::createStatement() const {
    return QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" (\n") +
           lines.join(QLatin1Char('\n'));
}

namespace TableCatalogue {

const TableDefinition& configsGeral() {
    // Nothing in this definition keeps TipoConfig unique. Readers in ShellSettings use only the
    // first matching row.
    static const TableDefinition t =
        TableDefinition::of("tab_configsGeral", {
                                                    "[Cod] AUTOINCREMENT PRIMARY KEY ,",
                                                    "[TipoConfig] Char NOT NULL,",
                                                    "[Config] Char NOT NULL);",
                                                });
    return t;
}

// The name has always been spelled with a capital T here; table names ignore case.
const TableDefinition& habilitasaida() {
    // Codigo is the primary key, so each switch code can have one row. TableCreation seeds codes 1
    // and 2.
    static const TableDefinition t =
        TableDefinition::of("Tab_habilitasaida", {
                                                     "[Codigo] INTEGER PRIMARY KEY,",
                                                     "[Ligado] BIT NOT NULL);",
                                                 });
    return t;
}

const TableDefinition& habilitarecursos() {
    // This table has no key. Rows are told apart only by Recurso, and TableCreation seeds one of
    // them.
    static const TableDefinition t =
        TableDefinition::of("tab_habilitarecursos", {
                                                        "[Recurso] Char NOT NULL,",
                                                        "[Habilita] BIT NOT NULL,",
                                                        "[mensagem] LONGTEXT NOT NULL);",
                                                    });
    return t;
}

const TableDefinition& envioestavel() {
    // TempoEnvio is the one column that accepts null; every other column except the autoincrement
    // key must be given on insert.
    static const TableDefinition t =
        TableDefinition::of("tab_envioestavel", {
                                                    "[Cod] AUTOINCREMENT PRIMARY KEY ,",
                                                    "[Ativo] BIT NOT NULL, ",
                                                    "[Mensagem] MEMO NOT NULL, ",
                                                    "[NumEnvia] vARCHAR NOT NULL, ",
                                                    "[TempoEnvio] INTEGER);",
                                                });
    return t;
}

const TableDefinition& modelomsgs() {
    // All three data columns are required, so a saved model needs a name, a text and a save time.
    static const TableDefinition t =
        TableDefinition::of("tab_modelomsgs", {
                                                  "[Cod] AUTOINCREMENT PRIMARY KEY ,",
                                                  "[NomeMsg] CHAR NOT NULL, ",
                                                  "[Mensagem] MEMO NOT NULL, ",
                                                  "[DataMsgSalva] DateTime NOT NULL);",
                                              });
    return t;
}

const TableDefinition& avaliacaoChatbot() {
    // The grade and the customer's number and name are required, while the grade's date may be
    // null.
    static const TableDefinition t =
        TableDefinition::of("tab_avaliacaoChatbot", {
                                                        "[Cod] AUTOINCREMENT PRIMARY KEY ,",
                                                        "[NumFone] Char NOT NULL,",
                                                        "[NomeCliente] Char NOT NULL,",
                                                        "[DataNota] DateTime,",
                                                        "[Nota] Char NOT NULL);",
                                                    });
    return t;
}

const TableDefinition& lease() {
    // Nome is the primary key, so each lease name has at most one row. Computador and Processo
    // identify the desk holding it, and both timestamps are required.
    static const TableDefinition t =
        TableDefinition::of("tab_lease", {
                                             "[Nome] VARCHAR(255) PRIMARY KEY,",
                                             "[Computador] VARCHAR(255) NOT NULL,",
                                             "[Processo] INTEGER NOT NULL,",
                                             "[Desde] DateTime NOT NULL,",
                                             "[Renovado] DateTime NOT NULL);",
                                         });
    return t;
}

const QList<AddedColumn>& addedColumns() {
    // The types repeat those in the table's definition in installedTables. Because of NOT NULL
    // with a DEFAULT, each column can be added to a table that already has rows: existing rows get
    // '' and 0.
    static const QList<AddedColumn> columns{
        {QStringLiteral("tab_solicitacaoAtendimentoChat"), QStringLiteral("Estacao"),
         QStringLiteral("VARCHAR(255) NOT NULL DEFAULT ''")},
        {QStringLiteral("tab_solicitacaoAtendimentoChat"), QStringLiteral("EstacaoProcesso"),
         QStringLiteral("INTEGER NOT NULL DEFAULT 0")},
    };
    return columns;
}

// Columns the other modules insert without naming get Jet's defaults: a yes/no is false,
// a reply that is not a recorded audio has the recording time "0".
const QList<TableDefinition>& installedTables() {
    // tab_chatbotAtivo and tab_botoesAtivo are one column with no key. ShellSettings reads their
    // first row and updates all rows, so both expect a single row. tab_auxbotoes and
    // tab_msgrecebidaschatbot also have no key. TempoAudio is text, so its default is the string
    // '0', not a number. tab_solicitacaoAtendimentoChat already includes Estacao and
    // EstacaoProcesso, matching addedColumns.
    static const QList<TableDefinition> tables{
        TableDefinition::of("tab_chatbot",
                            {
                                "[Codigo] AUTOINCREMENT PRIMARY KEY,",
                                "[Identificacao] VARCHAR(255),",
                                "[Mensagem] MEMO,",
                                "[EnviaArquivo] BIT NOT NULL DEFAULT false,",
                                "[CaminhoArquivo] VARCHAR(255),",
                                "[SolicitaAtendimento] BIT NOT NULL DEFAULT false,",
                                "[AudioGravado] BIT NOT NULL DEFAULT false,",
                                "[TempoAudio] VARCHAR(255) DEFAULT '0');",
                            }),
        TableDefinition::of("tab_auxbotoes",
                            {
                                "[IdentificaBotao] VARCHAR(255),",
                                "[Rotulo] VARCHAR(255));",
                            }),
        TableDefinition::of("tab_chatbotmsg",
                            {
                                "[Codigo] AUTOINCREMENT PRIMARY KEY,",
                                "[MsgsInicio] VARCHAR(255));",
                            }),
        TableDefinition::of("tab_chatbotAtivo", {"[Ligado] BIT NOT NULL DEFAULT false);"}),
        TableDefinition::of("tab_botoesAtivo", {"[Ligado] BIT NOT NULL DEFAULT false);"}),
        TableDefinition::of("tab_numeronaoenvio",
                            {
                                "[Codigo] AUTOINCREMENT PRIMARY KEY,",
                                "[Numero] VARCHAR(255));",
                            }),
        TableDefinition::of("tab_msgrecebidaschatbot",
                            {
                                "[numrecebido] VARCHAR(255),",
                                "[idMsgDigitada] VARCHAR(255),",
                                "[horarecebido] VARCHAR(255),",
                                "[statusresposta] VARCHAR(255));",
                            }),
        TableDefinition::of("tab_solicitacaoAtendimentoChat",
                            {
                                "[Codigo] AUTOINCREMENT PRIMARY KEY,",
                                "[Nome] VARCHAR(255),",
                                "[Data] DateTime,",
                                "[NumeroTelefone] VARCHAR(255),",
                                "[StatusAtendimento] BIT NOT NULL DEFAULT false,",
                                "[Estacao] VARCHAR(255) NOT NULL DEFAULT '',",
                                "[EstacaoProcesso] INTEGER NOT NULL DEFAULT 0);",
                            }),
    };
    return tables;
}

} // namespace TableCatalogue
} // namespace tulipax
