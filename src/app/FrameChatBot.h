#pragma once

#include "app/PageFrame.h"

class QCheckBox;

namespace tulipax {

class Database;

// The chatbot editor page. For now it holds the two switches of the chatbot: "Habilitar
// Chatbot?" (CheckBox1) and the hidden buttons switch (CheckBox2). Each switch writes its
// table as soon as it changes and reports the header text the main window shows for it.
class FrameChatBot final : public PageFrame {
    Q_OBJECT
public:
    explicit FrameChatBot(Database& db, QWidget* parent = nullptr);

    QCheckBox* CheckBox1() const { return m_chatbot; }
    QCheckBox* CheckBox2() const { return m_buttons; }
    // Reopens the page's data sets (keywords, buttons, start words).
    void reloadData();

signals:
    // The chatbot state line of the main window header; empty text hides it.
    void chatbotStateChanged(const QString& text);

private:
    void chatbotToggled(bool on);
    void buttonsToggled(bool on);

    Database& m_db;
    QCheckBox* m_chatbot{};
    QCheckBox* m_buttons{};
};

} // namespace tulipax
