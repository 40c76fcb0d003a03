/*
 * Reads separator-delimited text, from a string or a UTF-8 file, into a CsvTable. Both entry
 * points clear the state, split the text into lines and run ProcessarCriacaoCSV. That method
 * builds the fields from the first line with CriarCampos and one record per later line with
 * CriarValor. Any failure clears lines and table again, so a failed import through either entry
 * point leaves both empty.
 */
#include "engine/runtime/CsvImport.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace tulipax {

qsizetype CsvTable::fieldIndex(const QString& name) const {
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString CsvTable::value(qsizetype record, qsizetype field) const {
    if (record < 0 || record >= m_records.size())
        return {};
    // QList::value returns an empty string for a field index the record does not reach, including
    // a negative one.
    return m_records[record].value(field);
}

// A table cannot hold two fields of one name.
bool CsvTable::addField(const QString& name) {
    if (fieldIndex(name) >= 0)
        return false;
    m_fields.append(name);
    return true;
}

void CsvTable::appendRecord(const QStringList& values) {
    QStringList record;
    // Values past the last field are dropped, and each kept value is cut to kFieldSize (100)
    // characters. A line with fewer values gives a shorter record.
    for (qsizetype i = 0; i < m_fields.size() && i < values.size(); ++i)
        record.append(values[i].left(kFieldSize));
    m_records.append(record);
}

QStringList splitTextLines(const QString& text) {
    // CRLF is listed first so it counts as one break, not two: "a\r\nb\n" gives ["a", "b"], and an
    // empty text gives no line at all.
    static const QRegularExpression lineBreak{QStringLiteral("\r\n|\n|\r")};
    QStringList lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void CsvImport::ZerarTudo() {
    m_lines = {};
    m_table = {};
}

bool CsvImport::ImportarCSV_viaTexto(const QString& PConteudo) {
    ZerarTudo();
    m_lines = splitTextLines(PConteudo);
    return ProcessarCriacaoCSV();
}

bool CsvImport::ImportarCSV_viaArquivo(const QString& PArquivo) {
    ZerarTudo();
    QFile file{PArquivo};
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    QStringDecoder decoder{QStringDecoder::Utf8};
    const QString text = decoder.decode(file.readAll());
    if (decoder.hasError())
        return false;
    m_lines = splitTextLines(text);
    return ProcessarCriacaoCSV();
}

bool CsvImport::ProcessarCriacaoCSV() {
    if (m_lines.isEmpty())
        return false;
    if (!CriarCampos()) {
        ZerarTudo();
        return false;
    }
    for (qsizetype i = 1; i < m_lines.size(); ++i) {
        if (!CriarValor(m_lines[i])) {
            ZerarTudo();
            return false;
        }
    }
    return true;
}

bool CsvImport::CriarCampos() {
    bool any = false;
    // Blank names are skipped. A name already present (ignoring case) fails the import, and so
    // does a header with no name at all.
    for (const QString& part : m_lines.value(0).split(Separador)) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        if (!m_table.addField(name))
            return false;
        any = true;
    }
    return any;
}

bool CsvImport::CriarValor(const QString& PLinha) {
    QString line = PLinha;
    const QString doubled = QString{Separador} + Separador;
    const QString padded = QString{Separador} + QLatin1Char(' ') + Separador;
    // With a blank as separator the padding would never end; blanks are trimmed anyway.
    while (!Separador.isSpace() && line.contains(doubled))
        line.replace(doubled, padded);
    QStringList values = line.split(Separador);
    for (QString& value : values)
        value = value.trimmed();
    m_table.appendRecord(values);
    return true;
}

} // namespace tulipax
