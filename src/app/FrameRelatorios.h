#pragma once

#include "app/PageFrame.h"

namespace tulipax {

// The attendance and rating reports page; its controls arrive with that feature.
class FrameRelatorios final : public PageFrame {
    Q_OBJECT
public:
    explicit FrameRelatorios(QWidget* parent = nullptr);
};

} // namespace tulipax
