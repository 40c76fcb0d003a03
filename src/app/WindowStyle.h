#pragma once

#include <QString>

namespace tulipax {

// Colours and spacing of the main window and its pages, kept in one place.
QString mainWindowStyleSheet();

} // namespace tulipax
