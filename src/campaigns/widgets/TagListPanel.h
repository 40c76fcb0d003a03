#pragma once

#include "campaigns/CampaignTab.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tulipax {

class Dialogs;

// The merge tags of the contacts tab, in creation order; both tabs' campaigns read them.
// Once a file tag is in the list no further tag can be added, so the file's column stays
// the last one the merge reads.
class TagListPanel final : public QWidget {
    Q_OBJECT
public:
    explicit TagListPanel(Dialogs& dialogs, QWidget* parent = nullptr);

    QList<CampaignTag> tags() const;
    void clear();

    QLineEdit* nameField() const { return m_name; }
    QPushButton* criarTag() const { return m_create; }
    QCheckBox* tagArquivo() const { return m_fileTag; }
    QPushButton* removerTag() const { return m_remove; }
    QTableWidget* grid() const { return m_grid; }

private:
    void createTag();
    void removeTag();
    bool hasFileTag() const;

    Dialogs& m_dialogs;
    QLineEdit* m_name{};
    QPushButton* m_create{};
    QCheckBox* m_fileTag{};
    QPushButton* m_remove{};
    QTableWidget* m_grid{};
};

} // namespace tulipax
