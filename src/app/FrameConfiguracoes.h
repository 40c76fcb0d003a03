#pragma once

#include "app/PageFrame.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace tulipax {

class SelfRepair;
class ShellSettings;

// The settings page. This build holds the controls that the main window fills when it is
// shown (chatbot mode and inactivity time, the stability notice) and the loading step that
// checks the exit-list switches; the editing handlers arrive with the full page.
class FrameConfiguracoes final : public PageFrame {
    Q_OBJECT
public:
    FrameConfiguracoes(ShellSettings& settings, SelfRepair& repair, QWidget* parent = nullptr);

    // Reads what the page shows each time it is opened. False when a missing table had to
    // be created: the page is then not opened and the user chooses it again.
    bool load();

    QCheckBox* CheckBox8() const { return m_timedChatbot; }
    QCheckBox* CheckBox9() const { return m_noticeActive; }
    QPlainTextEdit* Memo10() const { return m_noticeText; }
    QLineEdit* Edit6() const { return m_noticeNumber; }
    QLineEdit* cxTimeEdit4() const { return m_inactivityTime; }
    QLineEdit* cxTimeEdit5() const { return m_noticeInterval; }

signals:
    // Exit-list row 1 is on: the chatbot has to answer the exit word.
    void exitListEnabled();

private:
    void buildChatbotTab(QWidget* tab);
    void buildNoticeTab(QWidget* tab);
    bool loadExitListSwitches();

    ShellSettings& m_store;
    SelfRepair& m_repair;
    QCheckBox* m_timedChatbot{};
    QCheckBox* m_noticeActive{};
    QPlainTextEdit* m_noticeText{};
    QLineEdit* m_noticeNumber{};
    QLineEdit* m_inactivityTime{};
    QLineEdit* m_noticeInterval{};
};

} // namespace tulipax
