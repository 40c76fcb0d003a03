#include "data/TableCatalogue.h"

namespace tulipax {

QString TableDefinition::createStatement() const {
    return QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" (\n") +
           lines.join(QLatin1Char('\n'));
}

namespace TableCatalogue {
namespace {

TableDefinition table(const char* name, std::initializer_list<const char*> lines) {
    TableDefinition t{QString::fromUtf8(name), {}};
    for (const char* line : lines)
        t.lines.append(QString::fromUtf8(line));
    return t;
}

} // namespace

const TableDefinition& configsGeral() {
    static const TableDefinition t =
        table("tab_configsGeral", {
                                      "[Cod] AUTOINCREMENT PRIMARY KEY ,",
                                      "[TipoConfig] Char NOT NULL,",
                                      "[Config] Char NOT NULL);",
                                  });
    return t;
}

// The name has always been spelled with a capital T here; table names ignore case.
const TableDefinition& habilitasaida() {
    static const TableDefinition t = table("Tab_habilitasaida", {
                                                                    "[Codigo] INTEGER PRIMARY KEY,",
                                                                    "[Ligado] BIT NOT NULL);",
                                                                });
    return t;
}

const TableDefinition& habilitarecursos() {
    static const TableDefinition t =
        table("tab_habilitarecursos", {
                                          "[Recurso] Char NOT NULL,",
                                          "[Habilita] BIT NOT NULL,",
                                          "[mensagem] LONGTEXT NOT NULL);",
                                      });
    return t;
}

const TableDefinition& envioestavel() {
    static const TableDefinition t =
        table("tab_envioestavel", {
                                      "[Cod] AUTOINCREMENT PRIMARY KEY ,",
                                      "[Ativo] BIT NOT NULL, ",
                                      "[Mensagem] MEMO NOT NULL, ",
                                      "[NumEnvia] vARCHAR NOT NULL, ",
                                      "[TempoEnvio] INTEGER);",
                                  });
    return t;
}

const TableDefinition& modelomsgs() {
    static const TableDefinition t =
        table("tab_modelomsgs", {
                                    "[Cod] AUTOINCREMENT PRIMARY KEY ,",
                                    "[NomeMsg] CHAR NOT NULL, ",
                                    "[Mensagem] MEMO NOT NULL, ",
                                    "[DataMsgSalva] DateTime NOT NULL);",
                                });
    return t;
}

const TableDefinition& avaliacaoChatbot() {
    static const TableDefinition t =
        table("tab_avaliacaoChatbot", {
                                          "[Cod] AUTOINCREMENT PRIMARY KEY ,",
                                          "[NumFone] Char NOT NULL,",
                                          "[NomeCliente] Char NOT NULL,",
                                          "[DataNota] DateTime,",
                                          "[Nota] Char NOT NULL);",
                                      });
    return t;
}

// Columns the other modules insert without naming get Jet's defaults: a yes/no is false,
// a reply that is not a recorded audio has the recording time "0".
const QList<TableDefinition>& installedTables() {
    static const QList<TableDefinition> tables{
        table("tab_chatbot",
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
        table("tab_auxbotoes",
              {
                  "[IdentificaBotao] VARCHAR(255),",
                  "[Rotulo] VARCHAR(255));",
              }),
        table("tab_chatbotmsg",
              {
                  "[Codigo] AUTOINCREMENT PRIMARY KEY,",
                  "[MsgsInicio] VARCHAR(255));",
              }),
        table("tab_chatbotAtivo", {"[Ligado] BIT NOT NULL DEFAULT false);"}),
        table("tab_botoesAtivo", {"[Ligado] BIT NOT NULL DEFAULT false);"}),
        table("tab_numeronaoenvio",
              {
                  "[Codigo] AUTOINCREMENT PRIMARY KEY,",
                  "[Numero] VARCHAR(255));",
              }),
        table("tab_msgrecebidaschatbot",
              {
                  "[numrecebido] VARCHAR(255),",
                  "[idMsgDigitada] VARCHAR(255),",
                  "[horarecebido] VARCHAR(255),",
                  "[statusresposta] VARCHAR(255));",
              }),
        table("tab_solicitacaoAtendimentoChat",
              {
                  "[Codigo] AUTOINCREMENT PRIMARY KEY,",
                  "[Nome] VARCHAR(255),",
                  "[Data] DateTime,",
                  "[NumeroTelefone] VARCHAR(255),",
                  "[StatusAtendimento] BIT NOT NULL DEFAULT false);",
              }),
    };
    return tables;
}

} // namespace TableCatalogue
} // namespace tulipax
