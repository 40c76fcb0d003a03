/*
 * Builds a vertical column of navigation buttons, each a bold caption beside a picture, and
 * reports clicks by position. addItem appends a button and its unbroken caption together, so one
 * index names the same item in item(), caption() and itemClicked. setCurrent marks an item through
 * a "current" property the style sheet reads.
 */
#include "app/CategoryButtons.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tulipax {
namespace {
constexpr int kButtonHeight = 48;
constexpr int kIconSize = 48;
const QColor kIconColor{0xe8, 0xf1, 0xee};
// Room left for the caption beside the picture in the side panel.
constexpr int kCaptionWidth = 170;

// A caption too wide for one line is broken at the space nearest its middle.
QString fitted(const QString& caption, const QFont& font) {
    // Measured with the bold font the button will use. Example: "ab cdef gh" too wide has middle
    // 5, space before at 2 and after at 7; distances 3 and 2, so the later space breaks; ties go
    // to the earlier one.
    if (QFontMetrics{font}.horizontalAdvance(caption) <= kCaptionWidth)
        return caption;
    const qsizetype middle = caption.size() / 2;
    const qsizetype before = caption.lastIndexOf(QLatin1Char(' '), middle);
    const qsizetype after = caption.indexOf(QLatin1Char(' '), middle);
    const qsizetype at = before < 0  ? after
                         : after < 0 ? before
                                     : (middle - before <= after - middle ? before : after);
    // With no space at all the caption stays on one line, however wide.
    if (at < 0)
        return caption;
    QString text = caption;
    text[at] = QLatin1Char('\n');
    return text;
}
} // namespace

CategoryButtons::CategoryButtons(QWidget* parent)
    : QWidget{parent} {
    auto* layout = new QVBoxLayout{this};
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
}

void CategoryButtons::addItem(const QString& caption, NavigationIcon icon) {
    auto* button = new QPushButton{this};
    button->setObjectName(QStringLiteral("categoryButton"));
    button->setIcon(navigationIcon(icon, kIconColor));
    button->setIconSize({kIconSize, kIconSize});
    button->setFixedHeight(kButtonHeight);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    button->setText(fitted(caption, font));
    // The accessible name keeps the caption without the inserted line break.
    button->setAccessibleName(caption);
    // Taken before the append, so it equals the new button's position.
    const int index = static_cast<int>(m_items.size());
    connect(button, &QPushButton::clicked, this, [this, index] { emit itemClicked(index); });
    layout()->addWidget(button);
    m_items.append(button);
    m_captions.append(caption);
}

int CategoryButtons::count() const {
    return static_cast<int>(m_items.size());
}

QPushButton* CategoryButtons::item(int index) const {
    return m_items.at(index);
}

QString CategoryButtons::caption(int index) const {
    return m_captions.at(index);
}

void CategoryButtons::setCurrent(int index) {
    m_current = index;
    for (int position = 0; position < count(); ++position) {
        QPushButton* button = m_items.at(position);
        // An index outside 0..count()-1, such as -1, leaves every button unmarked.
        button->setProperty("current", position == index);
        // The style sheet reads the property only when the widget is polished again.
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
}

int CategoryButtons::current() const {
    return m_current;
}

} // namespace tulipax
