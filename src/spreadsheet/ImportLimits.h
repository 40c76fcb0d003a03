#pragma once

#include <cstdint>

namespace tulipax {

// What a campaign list may need, so that a damaged or hostile file cannot exhaust the
// memory or keep the window busy: every bound is checked while the file is read, and a
// file that passes one is refused with "a planilha é grande demais".
struct ImportLimits {
    // Rows × columns of the resulting grid, the ten working columns included: every grid
    // cell costs memory even when empty (some 120 MB at the bound). That is 450,000 rows of
    // one column or 250,000 of ten, more than a campaign sends in months of pauses.
    std::int64_t maxCells{5'000'000};
    // Cells that hold a value, and the texts a workbook keeps apart for its cells to share.
    std::int64_t maxValues{2'000'000};
    // Characters of all those values and texts together.
    std::int64_t maxTextChars{64LL * 1024 * 1024};
    // Characters of one cell: no WhatsApp message may be longer.
    std::int64_t maxCellChars{65536};
    std::int64_t maxFileBytes{128LL * 1024 * 1024};
    // What one part of a zip package may inflate to; the sheet itself is read in pieces,
    // so this bounds the time, not the memory.
    std::int64_t maxPartBytes{512LL * 1024 * 1024};
};

} // namespace tulipax
