#pragma once

#include <QPushButton>
#include <QString>

// A button that shows a named global shortcut in this platform's words and records a new one:
// click, then press the keys; Escape cancels, Backspace or Delete clears. A key needs Ctrl, Alt
// or Super with it (a function key may stand alone), so typing cannot take a plain letter from
// every other program. A combination another shortcut already holds is refused, saying which one
// holds it, and the recorder keeps listening. Leaving the button cancels too.
namespace zv {

class GlobalShortcuts;

class ShortcutRecorder : public QPushButton {
    Q_OBJECT
public:
    ShortcutRecorder(GlobalShortcuts& shortcuts, QString name, QWidget* parent = nullptr);
    ~ShortcutRecorder() override;

    const QString& shortcutName() const { return m_name; }
    bool isRecording() const { return m_recording; }

    // The recorder's width while it shows a shortcut or listens; a refusal, whose words are
    // longer, widens it until recording ends.
    void setRestingWidth(int width);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void startRecording();
    void stopRecording();
    void refresh();

    GlobalShortcuts& m_shortcuts;
    QString m_name;
    bool m_recording = false;
    // Why the last combination pressed was not taken; empty when none was refused.
    QString m_refusal;
    int m_restingWidth = 0;
};

} // namespace zv
