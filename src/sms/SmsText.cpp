/*
 * Holds the SMS page's text rules: counter text, accent stripping, tag and number checks,
 * detection of characters the modem cannot carry, per-row message composition and the campaign
 * summary. The functions keep no state. Each refusal returns an empty string for accepted input,
 * so callers test isEmpty() and show any other text as it stands.
 */
#include "sms/SmsText.h"

#include "spreadsheet/SpreadsheetGrid.h"

#include <algorithm>

namespace tulipax::SmsText {
namespace {

// Each accented letter above becomes the letter at the same position below.
const QString kAccented = QStringLiteral("áäàãâÁÄÀÃÂéëèêÉËÈÊíïìîÍÏÌÎóöòõôÓÖÒÕÔúüùûÚÜÙÛçÇ");
const QString kPlain = QStringLiteral("aaaaaAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUcC");

// Tag i's value comes from column i of the row and is also stored in column kMessageColumn + i, so
// three tags fill columns 8 to 10.
QString composeRow(const QString& message, const QStringList& tags, SpreadsheetGrid& grid,
                   int row) {
    QString composed = message;
    for (int i = 1; i <= tags.size(); ++i) {
        const QString value = withoutAccents(grid.cell(row, i).trimmed());
        grid.setCell(row, kMessageColumn + i, value);
        // replace swaps every occurrence, in tag order, so text put in by an earlier tag is
        // searched for later tag names too.
        composed.replace(tags[i - 1], value);
    }
    return composed;
}

// A character as the user can find it in the message: itself, or its code when it shows
// nothing.
QString characterName(char32_t character) {
    const QString text = QString::fromUcs4(&character, 1);
    if (QChar::isPrint(character) && !QChar::isSpace(character))
        return text;
    // A no-break space gives "U+00A0"; wider code points keep all their digits, as "U+1F600".
    return QStringLiteral("U+%1").arg(static_cast<uint>(character), 4, 16, QChar{u'0'}).toUpper();
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

// size() counts UTF-16 units: "olá" leaves 141, and an emoji takes two.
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
    // tagCount is the number of tags already added, so the seventh tag is refused.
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

bool modemCarries(char32_t character) {
    return character >= 0x20 && character <= 0x7E;
}

QStringList uncarriedCharacters(const QString& text) {
    QStringList found;
    // toUcs4 joins surrogate pairs, so an emoji is tested and named once rather than as two
    // halves.
    for (const char32_t character : text.toUcs4()) {
        if (modemCarries(character))
            continue;
        const QString name = characterName(character);
        if (!found.contains(name))
            found << name;
    }
    return found;
}

QString uncarriedNotice(const QString& message) {
    // Accents are stripped first because the page strips them before sending, so "á" is never
    // reported.
    const QStringList found = uncarriedCharacters(withoutAccents(message));
    if (found.isEmpty())
        return {};
    return QStringLiteral("O SMS não envia estes caracteres: %1. Remova-os ou troque-os antes de "
                          "enviar.")
        .arg(found.join(u' '));
}

QString numberRefusal(const QString& numero) {
    if (numero.isEmpty())
        return QStringLiteral("O número de destino está vazio.");
    // A "+" alone leaves no digits and is refused, as are spaces, dashes and a second "+".
    const QStringView digits = numero.startsWith(u'+') ? QStringView{numero}.mid(1) : numero;
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isDigit))
        return QStringLiteral("O número \"%1\" não é válido: um número de SMS tem só algarismos, "
                              "com um \"+\" no início se for preciso.")
            .arg(numero);
    return {};
}

CampaignSummary campaignSummary(int sent, int failed, int skipped) {
    if (failed == 0 && skipped == 0)
        return {true, QStringLiteral("Mensagens enviadas com sucesso!")};
    // Example: 8 sent, 1 failed and 2 skipped gives "8 de 11", then the error sentence and the
    // plural skipped sentence.
    QString text = QStringLiteral("Envio concluído: %1 de %2 mensagens enviadas.")
                       .arg(sent)
                       .arg(sent + failed + skipped);
    if (failed > 0)
        text += QStringLiteral(" As mensagens com erro não foram enviadas.");
    if (skipped == 1)
        text += QStringLiteral(" 1 linha sem número foi pulada.");
    else if (skipped > 1)
        text += QStringLiteral(" %1 linhas sem número foram puladas.").arg(skipped);
    return {false, text};
}

} // namespace tulipax::SmsText
