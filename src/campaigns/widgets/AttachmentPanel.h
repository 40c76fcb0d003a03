#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tulipax {

class Dialogs;

// A tab's attachment: the picture box that shows the chosen picture (double click chooses
// the file), "Enviar imagem ou arquivo?", the file-name field for files that are not
// pictures, and the list of further files sent after the message ("Inserir" moves the
// current attachment into it, so the next file can be chosen).
class AttachmentPanel final : public QWidget {
    Q_OBJECT
public:
    // The extra-file grid's two column titles, and whether its first column shows a check
    // box (the contacts tab) or the text "True" (the group tab).
    struct ListColumns {
        QString sendTitle;
        QString pathTitle;
        bool sendAsCheckBox{};
    };

    AttachmentPanel(Dialogs& dialogs, const ListColumns& columns, QWidget* parent = nullptr);

    bool sendAttachment() const;
    QString attachmentPath() const { return m_file; }
    QStringList extraFiles() const;

    // Runs the picture box's double click: choose a file and attach it.
    void chooseFile();
    // The placeholder picture back, the box unticked, the file forgotten and its name hidden.
    void reset();
    void clearExtraFiles();

    QLabel* pictureBox() const { return m_picture; }
    QCheckBox* sendBox() const { return m_send; }
    QLineEdit* fileNameField() const { return m_fileName; }
    QTableWidget* extraFilesGrid() const { return m_extra; }
    QPushButton* inserir() const { return m_insert; }
    QPushButton* remover() const { return m_remove; }

signals:
    // After "Inserir", refused or done, the user goes on writing the message.
    void messageFocusRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildPicture();
    QWidget* buildExtraFiles(const ListColumns& columns);
    void sendClicked(bool checked);
    void insertFile();
    void removeFile();

    Dialogs& m_dialogs;
    bool m_sendAsCheckBox{};
    QString m_file;
    QLabel* m_picture{};
    QCheckBox* m_send{};
    QLineEdit* m_fileName{};
    QTableWidget* m_extra{};
    QPushButton* m_insert{};
    QPushButton* m_remove{};
};

} // namespace tulipax
