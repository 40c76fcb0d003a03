#pragma once

#include <QWidget>

namespace tulipax {

// The modem window of the SMS campaigns, shown beside the SMS page.
class FormAtivaSMS final : public QWidget {
    Q_OBJECT
public:
    explicit FormAtivaSMS(QWidget* parent = nullptr);
};

} // namespace tulipax
