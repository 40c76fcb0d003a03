#pragma once

#include "app/PageFrame.h"

#include <QUrl>

class QLabel;

namespace tulipax {

// The start page: the maker's blog, or on request the online manual. The embedded
// browser takes the place of the address line once the start-page browser is built.
class FrameInicio final : public PageFrame {
    Q_OBJECT
public:
    explicit FrameInicio(QWidget* parent = nullptr);

    void load(const QUrl& address);
    QUrl currentUrl() const;

private:
    QUrl m_url;
    QLabel* m_address{};
};

} // namespace tulipax
