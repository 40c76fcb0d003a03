#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Well-formed containers around fuzzer bytes, so the bytes reach the sheet readers instead
// of stopping at the container's own checks.
namespace tulipax::fuzzing {

// The parts of an .xlsx a fuzzer can fill; the others stay as a spreadsheet writes them.
enum class XlsxPart { Sheet, SharedStrings, Styles, Workbook, WorkbookRelationships, Count };

QByteArray xlsxWith(XlsxPart part, const QByteArray& content);
QByteArray odsWith(const QByteArray& content);
// A legacy compound document whose "Workbook" stream is `stream`.
QByteArray compoundFileWith(const QByteArray& stream);

// The fuzzer's bytes as a QByteArray without copying them.
QByteArray view(const uint8_t* data, size_t size);
// Reads the workbook with bounds small enough to keep each run fast; a SpreadsheetError is
// the expected answer to most inputs, anything else is a finding.
void import(const QByteArray& bytes);

} // namespace tulipax::fuzzing
