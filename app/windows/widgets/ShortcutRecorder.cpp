/*
 * Turns a button into a two-state recorder for one named global shortcut. A click or
 * startRecording sets the shared GlobalShortcuts to recording and takes focus, then keyPressEvent
 * cancels, clears, refuses or stores the pressed combination. Every change of state ends in
 * refresh, which rebuilds text, tool tip and width from m_recording, m_refusal and the stored
 * shortcut. Because GlobalShortcuts is shared, every way out of recording (stopRecording, focus
 * loss, destruction) turns its recording flag off again.
 */
#include "app/windows/widgets/ShortcutRecorder.h"

#include "app/platform/GlobalShortcuts.h"
#include "app/platform/KeyCodeTable.h"

#include <QKeyEvent>
#include <algorithm>

namespace zv {

namespace {

// Qt numbers F1 to F35 consecutively, so one range test covers them all.
bool isFunctionKey(int qtKey) {
    return qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35;
}

} // namespace

ShortcutRecorder::ShortcutRecorder(GlobalShortcuts& shortcuts, QString name, QWidget* parent)
    : QPushButton(parent), m_shortcuts(shortcuts), m_name(std::move(name)) {
    setFocusPolicy(Qt::StrongFocus);
    // Every recorder hears every change; only a change to this button's own name redraws it.
    connect(&m_shortcuts, &GlobalShortcuts::shortcutChanged, this, [this](const QString& changed) {
        if (changed == m_name) {
            refresh();
        }
    });
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_recording) {
            stopRecording();
        } else {
            startRecording();
        }
    });
    refresh();
}

ShortcutRecorder::~ShortcutRecorder() {
    if (m_recording) {
        m_shortcuts.setRecording(false);
    }
}

void ShortcutRecorder::setRestingWidth(int width) {
    m_restingWidth = width;
    refresh();
}

void ShortcutRecorder::startRecording() {
    m_recording = true;
    m_refusal.clear();
    m_shortcuts.setRecording(true);
    setFocus(Qt::MouseFocusReason);
    refresh();
}

void ShortcutRecorder::stopRecording() {
    // focusOutEvent calls this on every focus loss, so the guard keeps a resting button from
    // switching off recording that another recorder started.
    if (!m_recording) {
        return;
    }
    m_recording = false;
    m_refusal.clear();
    m_shortcuts.setRecording(false);
    refresh();
}

void ShortcutRecorder::keyPressEvent(QKeyEvent* event) {
    if (!m_recording) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // Accepted on every path, so no key typed while listening reaches a parent widget.
    event->accept();
    const int key = event->key();
    switch (key) {
    case Qt::Key_Escape:
        stopRecording();
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        stopRecording();
        m_shortcuts.setShortcut(m_name, std::nullopt);
        return;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return; // a modifier alone: wait for the key
    default:
        break;
    }
    const std::optional<int> keyCode = keyCodeForQtKey(key);
    const int modifiers = carbonModifiersForQt(event->modifiers());
    const bool held = modifiers & (carbon::command | carbon::control | carbon::option);
    // Example: plain A is ignored, F5 alone or Ctrl+A is taken, and a key without a code is
    // ignored whatever is held.
    if (!keyCode || (!held && !isFunctionKey(key))) {
        return; // not a shortcut: keep listening
    }
    const Shortcut recorded{*keyCode, modifiers};
    if (const std::optional<QString> holder = m_shortcuts.heldByAnother(recorded, m_name)) {
        m_refusal = tr("Already used by %1").arg(*holder);
        refresh();
        return; // keep listening for another combination
    }
    // Recording ends before the store, so a refresh set off by the change shows the new shortcut
    // rather than "Type Shortcut".
    stopRecording();
    m_shortcuts.setShortcut(m_name, recorded);
}

void ShortcutRecorder::focusOutEvent(QFocusEvent* event) {
    stopRecording();
    QPushButton::focusOutEvent(event);
}

void ShortcutRecorder::refresh() {
    setToolTip(m_refusal);
    if (m_restingWidth > 0) {
        // Room for the refusal's words beside the button's own margins.
        const int refusalWidth =
            m_refusal.isEmpty() ? 0 : fontMetrics().horizontalAdvance(m_refusal) + 16;
        // Example: resting 120 with a refusal 150 pixels wide gives 166.
        setFixedWidth(std::max(m_restingWidth, refusalWidth));
    }
    if (m_recording) {
        setText(m_refusal.isEmpty() ? tr("Type Shortcut") : m_refusal);
        return;
    }
    const auto current = m_shortcuts.shortcut(m_name);
    setText(current ? GlobalShortcuts::displayText(*current) : tr("Record Shortcut"));
}

} // namespace zv
