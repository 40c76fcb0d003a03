/*
 * Turns phone numbers into chat ids and formats stored numbers for display. Settings and the last
 * result live behind one mutex. FormatIn works out the id with adjusted and throws when the result
 * is empty. Otherwise record keeps the result split into country, area and local parts, which the
 * Last getters return. FormatOut slices its input by the configured lengths and masks the local
 * part.
 */
#include "engine/protocol/AdjustNumber.h"

#include "engine/runtime/EngineException.h"
#include "engine/runtime/TranslatorInject.h"

namespace tulipax {
namespace {

// Keeps only ASCII digits, so "+55 (11) 1234-5678" becomes "551112345678".
QString digitsOf(const QString& text) {
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

// Edit masks "0000\-0000" and "0\.0000\-0000": the mask takes the first digits and
// drops what does not fit.
QString maskedLocal(const QString& local) {
    // More than eight digits use the nine-digit mask: "912345678" becomes "9.1234-5678". Shorter
    // input uses the eight-digit mask: "12345678" becomes "1234-5678", and "123" becomes "123-".
    if (local.size() > 8)
        return local.left(1) + u'.' + local.mid(1, 4) + u'-' + local.mid(5, 4);
    return local.left(4) + u'-' + local.mid(4, 4);
}

} // namespace

VOdezirAdjusteNumber::VOdezirAdjusteNumber(const Settings& settings)
    : m_settings{settings} {}

// With AutoAdjust false, adjusted returns any number unchanged. The lengths then matter only to
// record and FormatOut.
VOdezirAdjusteNumber::Settings VOdezirAdjusteNumber::mainWindowSettings() {
    Settings s;
    s.AutoAdjust = false;
    s.LengthPhone = 8;
    s.AllowOneDigitMore = false;
    s.DDIDefault = 55;
    return s;
}

VOdezirAdjusteNumber::Settings VOdezirAdjusteNumber::settings() const {
    QMutexLocker lock{&m_mutex};
    return m_settings;
}

void VOdezirAdjusteNumber::setSettings(const Settings& settings) {
    QMutexLocker lock{&m_mutex};
    m_settings = settings;
}

QString VOdezirAdjusteNumber::adjusted(const QString& number, const Settings& s) const {
    if (!s.AutoAdjust)
        return number;
    const QString digits = digitsOf(number);
    const int length = static_cast<int>(digits.size());
    const int extra = s.AllowOneDigitMore ? 1 : 0;
    if (length < s.LengthDDD + s.LengthPhone)
        return {};
    if (length > s.LengthDDI + s.LengthDDD + s.LengthPhone + extra + 1)
        return number;
    if (length > s.LengthDDD + s.LengthPhone + extra)
        return number;
    const QString country = QString::number(s.DDIDefault);
    const QString complete = digits.left(s.LengthDDI) == country ? digits : country + digits;
    return complete + QStringLiteral("@c.us");
}

void VOdezirAdjusteNumber::record(const QString& result, const Settings& s) {
    m_lastAdjuste = result;
    m_lastAdjustDt = QDateTime::currentDateTime();
    m_lastDDI.clear();
    m_lastDDD.clear();
    m_lastNumber.clear();
    if (result.contains(QStringLiteral("@g.us"))) {
        m_lastType = TTypeNumber::TypGroup;
    } else if (result.size() == s.LengthDDI + s.LengthDDD + s.LengthPhone + 5) {
        m_lastType = TTypeNumber::TypContact;
        m_lastDDI = result.left(s.LengthDDI);
        m_lastDDD = result.mid(s.LengthDDI, s.LengthDDD);
        m_lastNumber = result.mid(s.LengthDDI + s.LengthDDD, s.LengthPhone);
    } else {
        m_lastType = TTypeNumber::TypUndefined;
    }
}

QString VOdezirAdjusteNumber::FormatIn(const QString& PNum) {
    QMutexLocker lock{&m_mutex};
    const QString result = adjusted(PNum, m_settings);
    // Throwing before record keeps the previous successful result in the Last getters.
    if (result.isEmpty())
        throw EngineException{engineText(EngineText::InvalidNumber)};
    record(result, m_settings);
    return result;
}

// Copies the settings under the lock, then formats without it: "5511912345678" becomes "+55 (11)
// 9.1234-5678". The input is not checked.
QString VOdezirAdjusteNumber::FormatOut(const QString& PNum) const {
    const Settings s = settings();
    const QString country = PNum.left(s.LengthDDI);
    const QString area = PNum.mid(s.LengthDDI, s.LengthDDD);
    const QString local = PNum.mid(s.LengthDDI + s.LengthDDD);
    return u'+' + country + QStringLiteral(" (") + area + QStringLiteral(") ") + maskedLocal(local);
}

// Each getter locks on its own, so values read in separate calls may come from different FormatIn
// calls.
QString VOdezirAdjusteNumber::LastAdjuste() const {
    QMutexLocker lock{&m_mutex};
    return m_lastAdjuste;
}

QDateTime VOdezirAdjusteNumber::LastAdjustDt() const {
    QMutexLocker lock{&m_mutex};
    return m_lastAdjustDt;
}

TTypeNumber VOdezirAdjusteNumber::LastType() const {
    QMutexLocker lock{&m_mutex};
    return m_lastType;
}

QString VOdezirAdjusteNumber::LastDDI() const {
    QMutexLocker lock{&m_mutex};
    return m_lastDDI;
}

QString VOdezirAdjusteNumber::LastDDD() const {
    QMutexLocker lock{&m_mutex};
    return m_lastDDD;
}

QString VOdezirAdjusteNumber::LastNumber() const {
    QMutexLocker lock{&m_mutex};
    return m_lastNumber;
}

} // namespace tulipax
