#pragma once

#include <QMetaType>
#include <QString>

// Where the current or last capture stands, as the views show it. Three cases carry a message:
// the file written, the plug-in's warning, or the failure's text.
namespace zv {

class CaptureState {
public:
    enum class Kind { success, warning, error, idle, capturing };

    CaptureState() = default; // idle

    static CaptureState success(QString message) { return {Kind::success, std::move(message)}; }
    static CaptureState warning(QString message) { return {Kind::warning, std::move(message)}; }
    static CaptureState error(QString message) { return {Kind::error, std::move(message)}; }
    static CaptureState idle() { return {}; }
    static CaptureState capturing() { return {Kind::capturing, {}}; }

    Kind kind() const { return m_kind; }
    // Empty for idle and capturing.
    const QString& message() const { return m_message; }

    // Same case and, where there is one, the same message.
    bool operator==(const CaptureState&) const = default;

private:
    CaptureState(Kind kind, QString message) : m_kind(kind), m_message(std::move(message)) {}

    Kind m_kind = Kind::idle;
    QString m_message;
};

} // namespace zv

Q_DECLARE_METATYPE(zv::CaptureState)
