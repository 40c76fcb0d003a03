#pragma once

#include "engine/protocol/TypeHeader.h"

#include <QDateTime>
#include <QMutex>
#include <QString>

namespace tulipax {

// Turns what a user typed into a chat id ("<country><area><local>@c.us") and an id back
// into a readable number. Brazilian numbering by default. Safe to call from the campaign
// workers: the recorded last values are guarded.
class VOdezirAdjusteNumber final {
public:
    struct Settings {
        bool AutoAdjust{true};
        int DDIDefault{55};
        int LengthDDI{2};
        int LengthDDD{2};
        int LengthPhone{8};
        bool AllowOneDigitMore{true};
    };

    VOdezirAdjusteNumber() = default;
    explicit VOdezirAdjusteNumber(const Settings& settings);
    // The values the main window stores: no automatic adjustment, no extra digit.
    static Settings mainWindowSettings();

    Settings settings() const;
    void setSettings(const Settings& settings);

    // Throws EngineException with the "Número inválido" text when the result would be empty.
    QString FormatIn(const QString& PNum);
    QString FormatOut(const QString& PNum) const;

    QString LastAdjuste() const;
    QDateTime LastAdjustDt() const;
    TTypeNumber LastType() const;
    QString LastDDI() const;
    QString LastDDD() const;
    QString LastNumber() const;

private:
    QString adjusted(const QString& number, const Settings& s) const;
    void record(const QString& result, const Settings& s);

    mutable QMutex m_mutex;
    Settings m_settings;
    QString m_lastAdjuste;
    QDateTime m_lastAdjustDt;
    TTypeNumber m_lastType{TTypeNumber::TypUndefined};
    QString m_lastDDI;
    QString m_lastDDD;
    QString m_lastNumber;
};

} // namespace tulipax
