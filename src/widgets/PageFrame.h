#pragma once

#include <QWidget>

class QLabel;
class QTabWidget;
class QVBoxLayout;

namespace tulipax {

// A page of the main window's content area: a heading over the page's own controls,
// optionally arranged in tabs.
class PageFrame : public QWidget {
    Q_OBJECT
public:
    explicit PageFrame(const QString& heading, QWidget* parent = nullptr);

    QString heading() const;
    // -1 when the page has no tabs.
    int currentTab() const;
    void showFirstTab();

protected:
    QVBoxLayout* body() const { return m_body; }
    // Adds the tabs in order; each gets an empty page that the returned widget holds.
    QTabWidget* addTabs(const QStringList& captions);

private:
    QLabel* m_heading{};
    QVBoxLayout* m_body{};
    QTabWidget* m_tabs{};
};

} // namespace tulipax
