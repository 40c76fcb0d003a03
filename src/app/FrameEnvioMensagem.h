#pragma once

#include "app/PageFrame.h"

namespace tulipax {

// The campaign composer: numbers and groups page; its controls arrive with that feature.
class FrameEnvioMensagem final : public PageFrame {
    Q_OBJECT
public:
    explicit FrameEnvioMensagem(QWidget* parent = nullptr);
};

} // namespace tulipax
