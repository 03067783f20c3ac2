#pragma once

#include <QString>
#include <optional>

class QWidget;

// The modal dialogs of the settings window beside the path panels: the save and open panels of
// the presets file and the window's alert. Views ask through this interface so that tests can
// answer; the application's own answer is MessageBoxSettingsDialogs.
namespace zv {

class SettingsDialogs {
public:
    virtual ~SettingsDialogs() = default;
    // A save panel for a JSON file, proposing the given name. The chosen path, or none.
    virtual std::optional<QString> chooseSaveFile(const QString& message, const QString& prompt,
                                                  const QString& proposedName, QWidget* parent) = 0;
    // An open panel for one JSON file. The chosen path, or none.
    virtual std::optional<QString> chooseOpenFile(const QString& message, const QString& prompt,
                                                  QWidget* parent) = 0;
    // An alert with one "OK" button; returns when it is closed.
    virtual void showAlert(const QString& title, const QString& message, QWidget* parent) = 0;
};

// The real dialogs over QFileDialog and QMessageBox.
class MessageBoxSettingsDialogs : public SettingsDialogs {
public:
    std::optional<QString> chooseSaveFile(const QString& message, const QString& prompt,
                                          const QString& proposedName, QWidget* parent) override;
    std::optional<QString> chooseOpenFile(const QString& message, const QString& prompt,
                                          QWidget* parent) override;
    void showAlert(const QString& title, const QString& message, QWidget* parent) override;
};

// The process's real dialogs, for service sets that name none of their own.
SettingsDialogs& messageBoxSettingsDialogs();

} // namespace zv
