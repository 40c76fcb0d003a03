#include "sms/SmsText.h"

#include "spreadsheet/SpreadsheetGrid.h"

namespace tulipax::SmsText {
namespace {

// Each accented letter above becomes the letter at the same position below.
const QString kAccented = QStringLiteral("áäàãâÁÄÀÃÂéëèêÉËÈÊíïìîÍÏÌÎóöòõôÓÖÒÕÔúüùûÚÜÙÛçÇ");
const QString kPlain = QStringLiteral("aaaaaAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUcC");

QString composeRow(const QString& message, const QStringList& tags, SpreadsheetGrid& grid,
                   int row) {
    QString composed = message;
    for (int i = 1; i <= tags.size(); ++i) {
        const QString value = grid.cell(row, i).trimmed();
        grid.setCell(row, kMessageColumn + i, value);
        composed.replace(tags[i - 1], value);
    }
    return composed;
}

} // namespace

QString counterText(const QString& message) {
    return QStringLiteral("Caracteres restantes ") +
           QString::number(kCounterLimit - message.size());
}

QString withoutAccents(const QString& text) {
    QString plain = text;
    for (QChar& c : plain) {
        if (const qsizetype at = kAccented.indexOf(c); at >= 0)
            c = kPlain[at];
    }
    return plain;
}

QString tagRefusal(const QString& name, int tagCount) {
    if (name.isEmpty())
        return QStringLiteral("Você deve inserir o nome da tag antes de inseri-lá");
    if (tagCount >= kMaxTags)
        return QStringLiteral("É possível usar no máximo %1 tags: a tag 1 usa a coluna B da "
                              "lista, a tag 2 a coluna C e assim por diante.")
            .arg(kMaxTags);
    return {};
}

void composeMessages(const QString& message, const QStringList& tags, SpreadsheetGrid& grid) {
    for (int row = 1; row < grid.rowCount(); ++row)
        grid.setCell(row, kMessageColumn, composeRow(message, tags, grid, row));
}

} // namespace tulipax::SmsText
