#pragma once

#include "app/PageFrame.h"

namespace tulipax {

// The contacts and groups of the connected account page; its controls arrive with that feature.
class FrameContatos final : public PageFrame {
    Q_OBJECT
public:
    explicit FrameContatos(QWidget* parent = nullptr);
};

} // namespace tulipax
