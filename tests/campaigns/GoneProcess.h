#pragma once

#include "campaigns/JournalProcess.h"

namespace tulipax::testing {

// The owner of a campaign whose program has died: no process ever has this id, the system's
// limit is far below it.
inline const ProcessStamp goneProcess{0x7fffffff, 1};

} // namespace tulipax::testing
