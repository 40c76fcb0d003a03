// bench_import generate FILE ROWS: writes a contact list workbook (phone numbers as numbers,
//                                   names and texts as shared strings, a date column).
// bench_import read FILE:           imports it into the grid model, prints the best time of
//                                   three runs in ms and the peak resident memory.
#include "spreadsheet/SpreadsheetError.h"
#include "spreadsheet/SpreadsheetImporter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sys/resource.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

int generate(const char* path, int rows) {
    static const char* const kNames[] = {"Ana",   "João",    "Conceição", "Marcos", "Luíza",
                                         "Pedro", "Beatriz", "Raimundo",  "Fátima", "Tiago"};
    static const char* const kCities[] = {"São Paulo", "Belém", "Curitiba", "Recife", "Goiânia"};
    lxw_workbook* workbook = workbook_new(path);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Contatos");
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "dd/mm/yyyy");
    const char* titles[] = {"Telefone", "Nome", "Sobrenome", "Cidade", "Pedido", "Data", "Obs"};
    for (int c = 0; c < 7; ++c)
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), titles[c], nullptr);
    for (int r = 1; r <= rows; ++r) {
        const auto row = static_cast<lxw_row_t>(r);
        worksheet_write_number(sheet, row, 0, 5511900000000.0 + r * 7919 % 99999999, nullptr);
        worksheet_write_string(sheet, row, 1, kNames[r % 10], nullptr);
        const std::string surname = "Silva " + std::to_string(r);
        worksheet_write_string(sheet, row, 2, surname.c_str(), nullptr);
        worksheet_write_string(sheet, row, 3, kCities[r % 5], nullptr);
        worksheet_write_number(sheet, row, 4, r * 1.25, nullptr);
        worksheet_write_number(sheet, row, 5, 45000 + r % 700, date);
        worksheet_write_string(sheet, row, 6, r % 3 == 0 ? "cliente antigo" : "novo", nullptr);
    }
    return workbook_close(workbook) == LXW_NO_ERROR ? 0 : 1;
}

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int read(const QString& path) {
    const tulipax::SpreadsheetImporter importer;
    qint64 best = -1;
    tulipax::SpreadsheetGrid grid;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        grid = importer.importFile(path);
        const qint64 elapsed = timer.elapsed();
        best = best < 0 ? elapsed : std::min(best, elapsed);
    }
    std::printf("tulipax: %lld ms, %d rows x %d columns, peak memory %ld MB\n",
                static_cast<long long>(best), grid.rowCount(), grid.columnCount(),
                peakResidentKb() / 1024);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app{argc, argv};
    const std::string mode = argc > 2 ? argv[1] : "";
    try {
        if (mode == "generate" && argc > 3)
            return generate(argv[2], std::atoi(argv[3]));
        if (mode == "read")
            return read(QString::fromLocal8Bit(argv[2]));
    } catch (const tulipax::SpreadsheetError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: bench_import generate FILE ROWS | read FILE\n");
    return 2;
}
