#pragma once

#include "platform/ActionRunner.h"

namespace tulipax {

class Clock;
class Dialogs;
class TemplateStore;

// What the two template dialogs work with; everything must outlive the dialogs.
struct TemplateDialogServices {
    TemplateStore& store;
    Dialogs& dialogs;
    Clock& clock;
    ActionRunner run;
};

} // namespace tulipax
