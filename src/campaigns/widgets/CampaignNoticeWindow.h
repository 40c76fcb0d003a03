#pragma once

#include "campaigns/CampaignTab.h"

#include <QDialog>

class QLabel;

namespace tulipax {

// The window "Atenção!" that tells the user why a recipient failed while the campaign goes
// on: it does not wait for a click, the campaign closes it after a few seconds.
class CampaignNoticeWindow final : public QDialog, public CampaignNotice {
    Q_OBJECT
public:
    explicit CampaignNoticeWindow(QWidget* parent = nullptr);

    void showNotice(const QString& text) override;
    void closeNotice() override;

    QLabel* textLabel() const { return m_text; }

private:
    QLabel* m_text{};
};

} // namespace tulipax
