/*
 * Keeps a warning label in step with one folder setting. The constructor styles the label small
 * and orange, subscribes to the change signal of the setting its folder picks, and runs refresh
 * once so the first state is right. Refresh asks folderRefusal about the current path, then either
 * shows the error's description or clears and hides the label.
 */
#include "app/windows/settings/CaptureFolderWarning.h"

#include "app/capture/CaptureSettings.h"
#include "app/windows/widgets/SystemSymbol.h"

namespace zv {

CaptureFolderWarning::CaptureFolderWarning(CaptureSettings& settings, CaptureFolder folder,
                                           QWidget* parent)
    : QLabel(parent), m_settings(settings), m_folder(folder) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    QFont font = this->font();
    // Scales the inherited size by 0.85: 10 pt becomes 8.5 pt.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, symbolColor(SymbolColor::orange));
    setPalette(palette);
    connect(&m_settings,
            m_folder == CaptureFolder::lut ? &CaptureSettings::outputDirectoryChanged
                                           : &CaptureSettings::drxOutputDirectoryChanged,
            this, &CaptureFolderWarning::refresh);
    refresh();
}

void CaptureFolderWarning::refresh() {
    const std::optional<CaptureError> refused =
        folderRefusal(m_folder, m_folder == CaptureFolder::lut ? m_settings.outputDirectory()
                                                               : m_settings.drxOutputDirectory());
    setText(refused ? errorDescription(*refused) : QString());
    setHidden(!refused);
}

} // namespace zv
