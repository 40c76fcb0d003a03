#pragma once

#include "app/NavigationIcons.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QPushButton;

namespace tulipax {

// A vertical list of navigation buttons: 48 pixels high, bold caption beside a 48 x 48
// picture. One item at most is marked as the current one.
class CategoryButtons final : public QWidget {
    Q_OBJECT
public:
    explicit CategoryButtons(QWidget* parent = nullptr);

    void addItem(const QString& caption, NavigationIcon icon);
    int count() const;
    QPushButton* item(int index) const;
    QString caption(int index) const;
    // -1 marks none.
    void setCurrent(int index);
    int current() const;

signals:
    void itemClicked(int index);

private:
    QList<QPushButton*> m_items;
    QStringList m_captions;
    int m_current{-1};
};

} // namespace tulipax
