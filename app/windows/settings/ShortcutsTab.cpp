/*
 * Lays out two sections. The first holds a row with the "Capture LUT:" title and the recorder of
 * the "captureLut" shortcut, plus a caption. The second holds a permissions note with a warning
 * icon and the platform's text. When the platform gives a settings link, a button that opens it
 * follows. Everything is read from the services and platformWords once, in the constructor;
 * nothing here refreshes later.
 */
#include "app/windows/settings/ShortcutsTab.h"

#include "app/platform/PlatformWords.h"
#include "app/windows/widgets/ShortcutRecorder.h"
#include "app/windows/widgets/SystemSymbol.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace zv {

ShortcutsTab::ShortcutsTab(const WindowServices& services, QWidget* parent) : SettingsForm(parent) {
    QFormLayout* shortcut = addSection(tr("Global Keyboard Shortcut"));
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new QLabel(tr("Capture LUT:")));
    line->addStretch(1);
    // The recorder works through services.shortcuts under the key "captureLut"; the object name
    // repeats that key so the control can be found by name.
    auto* recorder = new ShortcutRecorder(services.shortcuts, QStringLiteral("captureLut"));
    recorder->setObjectName(QStringLiteral("captureLut"));
    line->addWidget(recorder);
    shortcut->addRow(row);
    shortcut->addRow(
        makeCaption(tr("This shortcut works even when Resolve is in the foreground.")));

    // The platform words supply the note, the button title and the link, so the same tab fits each
    // platform.
    const PlatformWords& words = platformWords();
    QFormLayout* permissions = addSection(tr("Permissions"));
    auto* note = new QWidget;
    auto* noteLine = new QHBoxLayout(note);
    noteLine->setContentsMargins(0, 0, 0, 0);
    auto* warning = new QLabel;
    warning->setPixmap(
        systemSymbolPixmap(QStringLiteral("exclamationmark.triangle"), QSize(16, 16), Qt::yellow));
    noteLine->addWidget(warning);
    auto* noteText = new QLabel(words.shortcutPermissionNote);
    noteText->setObjectName(QStringLiteral("permissionNote"));
    // Stretch factor 1 gives the text the spare width, keeping the 16-pixel icon at its size at
    // the leading edge.
    noteLine->addWidget(noteText, 1);
    permissions->addRow(note);
    // Only where the system has a settings page to grant the permission.
    if (!words.shortcutPermissionSettingsUrl.isEmpty()) {
        auto* open = new QPushButton(words.shortcutPermissionButton);
        open->setObjectName(QStringLiteral("openPermissionSettings"));
        // The URL is built once and captured by value, so the click handler does not refer back to
        // words after the constructor returns.
        const QUrl url(words.shortcutPermissionSettingsUrl);
        connect(open, &QPushButton::clicked, this, [url] { QDesktopServices::openUrl(url); });
        permissions->addRow(open);
    }
    finish();
}

} // namespace zv
