#pragma once

#include <QColor>
#include <QIcon>

namespace tulipax {

// The pictures of the side navigation, drawn as simple line art so they stay sharp at any
// scale and follow the panel's colours.
enum class NavigationIcon {
    Home,
    Send,
    Chatbot,
    Calendar,
    Contacts,
    Reports,
    Sms,
    Attendance,
    Training,
    Support,
    Settings,
};

QIcon navigationIcon(NavigationIcon kind, const QColor& color);
// The program's logo: a stylised flower in a rounded square.
QPixmap logoPixmap(int height);

} // namespace tulipax
