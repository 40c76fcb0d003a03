/*
 * Attachment panel for a campaign tab: the chosen file lives in m_file, shown as a scaled picture
 * or, for other files, by its path, and choosing one ticks the send box. Inserir appends m_file to
 * the extra-file grid and then resets the picture side, so the same controls choose the next file,
 * and extraFiles() later reads the paths back from the grid's second column. Messages go through
 * the shared Dialogs object, and messageFocusRequested asks the owner to put focus back on the
 * message.
 */
#include "campaigns/widgets/AttachmentPanel.h"

#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace tulipax {

namespace {

constexpr QSize kPictureSize{150, 96};

// A framed landscape sign, drawn rather than shipped so the library needs no resources.
QPixmap placeholderPicture() {
    QPixmap picture{kPictureSize};
    picture.fill(QColor{0xf2, 0xf4, 0xf5});
    QPainter painter{&picture};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen{QColor{0xb0, 0xb8, 0xbc}, 2});
    // The 2-pixel pen is centred on the outline, so insetting the rectangle by one pixel on each
    // side keeps the whole frame inside the pixmap.
    painter.drawRect(QRect{QPoint{1, 1}, kPictureSize - QSize{2, 2}});
    painter.setBrush(QColor{0xc8, 0xd0, 0xd4});
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint{100, 32}, 10, 10);
    const QPoint hills[] = {{30, 78}, {62, 40}, {86, 66}, {100, 54}, {124, 78}};
    painter.drawPolygon(hills, 5);
    return picture;
}

} // namespace

AttachmentPanel::AttachmentPanel(Dialogs& dialogs, const ListColumns& columns, QWidget* parent)
    : QWidget{parent}
    , m_dialogs{dialogs}
    , m_sendAsCheckBox{columns.sendAsCheckBox} {
    auto* layout = new QVBoxLayout{this};
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildPicture());
    // Stretch factor 1 gives the extra-file list all the height the picture part does not take.
    layout->addWidget(buildExtraFiles(columns), 1);
}

QWidget* AttachmentPanel::buildPicture() {
    auto* box = new QWidget{this};
    auto* layout = new QVBoxLayout{box};
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* caption = new QLabel{QStringLiteral("Sua Imagem (duplo clique para anexar)"), box};
    caption->setWordWrap(true);
    layout->addWidget(caption);
    m_picture = new QLabel{box};
    m_picture->setObjectName(QStringLiteral("pictureBox"));
    m_picture->setFixedSize(kPictureSize);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setPixmap(placeholderPicture());
    // QLabel has no double-click signal, so the panel filters the label's events in eventFilter().
    m_picture->installEventFilter(this);
    layout->addWidget(m_picture);
    m_send = new QCheckBox{QStringLiteral("Enviar imagem ou arquivo?"), box};
    connect(m_send, &QCheckBox::clicked, this, &AttachmentPanel::sendClicked);
    layout->addWidget(m_send);
    m_fileName = new QLineEdit{box};
    m_fileName->setReadOnly(true);
    m_fileName->hide();
    layout->addWidget(m_fileName);
    return box;
}

QWidget* AttachmentPanel::buildExtraFiles(const ListColumns& columns) {
    auto* box = new QWidget{this};
    auto* layout = new QVBoxLayout{box};
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(new QLabel{QStringLiteral("Enviar mais imagens ou arquivos?"), box});
    m_extra = new QTableWidget{0, 2, box};
    m_extra->setHorizontalHeaderLabels({columns.sendTitle, columns.pathTitle});
    m_extra->horizontalHeader()->setStretchLastSection(true);
    m_extra->verticalHeader()->hide();
    m_extra->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_extra->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_extra->setSelectionMode(QAbstractItemView::SingleSelection);
    m_extra->setMinimumHeight(70);
    layout->addWidget(m_extra, 1);
    auto* buttons = new QHBoxLayout;
    m_insert = new QPushButton{QStringLiteral("Inserir"), box};
    m_remove = new QPushButton{QStringLiteral("Remover"), box};
    connect(m_insert, &QPushButton::clicked, this, &AttachmentPanel::insertFile);
    connect(m_remove, &QPushButton::clicked, this, &AttachmentPanel::removeFile);
    buttons->addWidget(m_insert);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return box;
}

bool AttachmentPanel::sendAttachment() const {
    return m_send->isChecked();
}

QStringList AttachmentPanel::extraFiles() const {
    QStringList files;
    for (int row = 0; row < m_extra->rowCount(); ++row)
        files.append(m_extra->item(row, 1)->text());
    return files;
}

bool AttachmentPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_picture && event->type() == QEvent::MouseButtonDblClick) {
        chooseFile();
        // Returning true consumes the double click; any other event goes on to the base filter.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AttachmentPanel::chooseFile() {
    const QString chosen =
        m_dialogs.openFileName(QStringLiteral("Abrir"), QStringLiteral("Todos os arquivos (*)"));
    // An empty name means the dialog was cancelled, and the earlier file and picture stay as they
    // were.
    if (chosen.isEmpty())
        return;
    m_file = chosen;
    const QPixmap picture{chosen};
    // A file that does not load as a picture is still kept for sending, with its path shown in the
    // field.
    if (picture.isNull()) {
        m_dialogs.information(QStringLiteral("Você selecionou um arquivo que não é uma imagem. "
                                             "Mesmo assim, podemos envia-lo"));
        m_fileName->setText(chosen);
        m_fileName->show();
    } else {
        m_picture->setPixmap(
            picture.scaled(kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_fileName->hide();
    }
    // setChecked does not emit clicked, so sendClicked() does not run here.
    m_send->setChecked(true);
}

// Ticking the box without a file would send an empty path to every recipient.
void AttachmentPanel::sendClicked(bool checked) {
    // Only a user's click reaches here; unticking, or ticking with a file already chosen, needs no
    // check.
    if (!checked || !m_file.isEmpty())
        return;
    m_dialogs.information(QStringLiteral("Você precisa selecionar uma foto ou arquivo"));
    m_send->setChecked(false);
}

void AttachmentPanel::insertFile() {
    if (!m_send->isChecked()) {
        m_dialogs.error(QStringLiteral("Você precisa anexar o arquivo primeiro"));
        emit messageFocusRequested();
        return;
    }
    // The new row always goes at the end, so files are listed in the order they were inserted.
    const int row = m_extra->rowCount();
    m_extra->insertRow(row);
    auto send = std::make_unique<QTableWidgetItem>();
    if (m_sendAsCheckBox)
        send->setCheckState(Qt::Checked);
    else
        send->setText(QStringLiteral("True"));
    // release() hands each item to the table, which owns it from then on.
    m_extra->setItem(row, 0, send.release());
    m_extra->setItem(row, 1, std::make_unique<QTableWidgetItem>(m_file).release());
    m_extra->setCurrentCell(row, 1);
    // Clearing the picture side after the copy lets the user choose the next file, since the path
    // already sits in the grid.
    reset();
    emit messageFocusRequested();
}

void AttachmentPanel::removeFile() {
    if (m_extra->rowCount() == 0)
        return;
    const int row = m_extra->currentRow();
    // With no row selected, the last row is removed.
    m_extra->removeRow(row >= 0 ? row : m_extra->rowCount() - 1);
}

void AttachmentPanel::reset() {
    m_file.clear();
    m_picture->setPixmap(placeholderPicture());
    m_send->setChecked(false);
    m_fileName->clear();
    m_fileName->hide();
}

void AttachmentPanel::clearExtraFiles() {
    m_extra->setRowCount(0);
}

} // namespace tulipax
