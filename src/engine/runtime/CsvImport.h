#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace tulipax {

// The in-memory table a CSV import fills: named text fields, one record per data line.
class CsvTable final {
public:
    static constexpr int kFieldSize = 100;

    const QStringList& fields() const { return m_fields; }
    qsizetype recordCount() const { return m_records.size(); }
    // -1 when there is no field of that name (ignoring case).
    qsizetype fieldIndex(const QString& name) const;
    // The value of a field in a record; empty for a field the record left unset.
    QString value(qsizetype record, qsizetype field) const;

    bool addField(const QString& name);
    void appendRecord(const QStringList& values);

private:
    QStringList m_fields;
    QList<QStringList> m_records;
};

// A separator-delimited text reader: line 1 names the fields, every further line is a
// record. Empty values between two separators keep their place.
class CsvImport final {
public:
    QChar Separador{QLatin1Char(';')};

    bool ImportarCSV_viaTexto(const QString& PConteudo);
    // False when the file does not exist or is not valid UTF-8.
    bool ImportarCSV_viaArquivo(const QString& PArquivo);
    bool ProcessarCriacaoCSV();
    bool CriarCampos();
    bool CriarValor(const QString& PLinha);
    void ZerarTudo();

    const CsvTable& Registros() const { return m_table; }
    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
    CsvTable m_table;
};

// Splits a text into lines the way a line list does: "\r\n", "\n" and "\r" all end a line,
// and a final line break adds no empty line.
QStringList splitTextLines(const QString& text);

} // namespace tulipax
