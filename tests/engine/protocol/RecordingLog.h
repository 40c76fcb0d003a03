/*
 * Provides a ProtocolLog for tests that reports itself always enabled. It appends each written
 * caption and text pair in order, so tests can inspect what parsing logged and under which
 * caption.
 */
#pragma once

#include "engine/protocol/ProtocolLog.h"

#include <QList>
#include <QPair>

namespace tulipax {

class RecordingLog final : public ProtocolLog {
public:
    bool enabled() const override { return true; }
    void write(const QString& caption, const QString& text) override {
        entries.append({caption, text});
    }
    QStringList captions() const {
        QStringList result;
        for (const auto& entry : entries)
            result.append(entry.first);
        return result;
    }
    QList<QPair<QString, QString>> entries;
};

} // namespace tulipax
