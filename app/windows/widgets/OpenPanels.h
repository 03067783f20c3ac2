#pragma once

#include <QString>
#include <optional>

class QWidget;

// The modal panels that choose a path. Views ask through this interface so that tests can answer
// the panel; the application's own answer is FileDialogOpenPanels.
namespace zv {

struct OpenPanelRequest {
    enum class Kind {
        // One application: on Linux the colour application's installation folder.
        application,
        // One folder; new folders may be made from the panel.
        folder,
    };
    Kind kind = Kind::folder;
    // The line of text inside the panel that says what to choose.
    QString message;
    // The confirming button's text.
    QString prompt = QStringLiteral("Select");
    // Where the panel starts; empty keeps the panel's own default place.
    QString startDirectory;
};

class OpenPanels {
public:
    virtual ~OpenPanels() = default;
    // Runs the panel modally. The chosen path, or none when the user cancelled or closed it.
    virtual std::optional<QString> run(const OpenPanelRequest& request, QWidget* parent) = 0;
};

// The real panels over QFileDialog.
class FileDialogOpenPanels : public OpenPanels {
public:
    std::optional<QString> run(const OpenPanelRequest& request, QWidget* parent) override;
};

} // namespace zv
