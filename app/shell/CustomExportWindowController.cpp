/*
 * Keeps at most one custom-export window. show() builds the top-level window when none is open,
 * swaps in a new CustomExportView, fixes the window to the form's size, centres it on the primary
 * screen and brings it forward. The form's cancel and export callbacks both close the window
 * through a guarded pointer to the controller. The window deletes itself on close, and the event
 * filter clears both pointers as the close event passes. Captures go through the StartCapture
 * callback, which by default is queued on the capture service's event loop.
 */
#include "app/shell/CustomExportWindowController.h"

#include "app/capture/CaptureService.h"
#include "app/capture/CaptureSettings.h"
#include "app/windows/widgets/OpenPanels.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace zv {

CustomExportWindowController::CustomExportWindowController(
    CaptureSettings& settings, CaptureService& captureService, OpenPanels& panels,
    CustomExportView::StartCapture startCapture, QObject* parent)
    : QObject(parent), m_settings(settings), m_captureService(captureService), m_panels(panels),
      m_startCapture(std::move(startCapture)) {}

// m_window is a QPointer, so a window that already deleted itself makes this a delete of null; the
// form is the window's child and is deleted with it.
CustomExportWindowController::~CustomExportWindowController() {
    delete m_window;
}

// Both statics are made once, on the first call; the controller is not deleted here, so it and the
// panel object it refers to last for the rest of the program.
CustomExportWindowController& CustomExportWindowController::shared() {
    static FileDialogOpenPanels panels;
    static CustomExportWindowController* const instance = new CustomExportWindowController(
        CaptureSettings::shared(), CaptureService::shared(), panels);
    return *instance;
}

void CustomExportWindowController::queuedCapture(CaptureService& service, CaptureSettings& settings,
                                                 const CaptureExportOverride& choices) {
    // The choices are copied into the lambda, since the caller's override may be gone before the
    // queued call runs; service and settings are held by reference and must outlive it.
    QMetaObject::invokeMethod(
        &service, [&service, &settings, choices] { service.capture(settings, choices); },
        Qt::QueuedConnection);
}

void CustomExportWindowController::show(CaptureSettings* settings, CaptureService* captureService) {
    // Null arguments fall back to the objects given at construction.
    CaptureSettings& useSettings = settings ? *settings : m_settings;
    CaptureService& useService = captureService ? *captureService : m_captureService;

    // A window still open is reused as it is; only after a close, or on the first call, is a new
    // one built.
    if (!m_window) {
        // Titled and closable only: no minimise button, not resizable.
        m_window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowCloseButtonHint);
        // With WA_DeleteOnClose the window, and the form inside it, is freed once it closes; the
        // filter installed next clears the pointers before that can leave them dangling.
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->installEventFilter(this);
        auto* layout = new QVBoxLayout(m_window);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    m_window->setWindowTitle(QStringLiteral("Custom Export"));

    // A fresh form every time: edits of a form that was open are dropped.
    QPointer<CustomExportWindowController> self(this);
    // Each callback holds a QPointer to the controller, so one that runs after the controller is
    // gone does nothing.
    const auto closeWindow = [self] {
        if (self) {
            self->close();
        }
    };
    // The old form is deleted before the new one goes into the same layout, so the layout never
    // holds two forms.
    delete m_view;
    m_view = new CustomExportView(useSettings, useService, m_panels, closeWindow, closeWindow,
                                  m_startCapture, m_window);
    placeForm(*m_window, *m_view);

    // With no primary screen the window stays wherever the window system puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = m_window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // Focus is set after activation, so the new form's file-name field is the one that gets it.
    m_view->focusFilename();
}

void CustomExportWindowController::placeForm(QWidget& window, CustomExportView& view) {
    window.layout()->addWidget(&view);
    window.layout()->setAlignment(&view, Qt::AlignHCenter | Qt::AlignTop);
    // A message that wraps makes the form taller at its width than its size hint says.
    QSize size = view.sizeHint().expandedTo(view.minimumSize()).boundedTo(view.maximumSize());
    // Example: a hint of 300 by 200 with a minimum of 320 by 180 gives 320 by 200; if the form
    // needs 240 at a width of 320, the height becomes 240.
    if (view.hasHeightForWidth())
        size.setHeight(std::max(size.height(), view.heightForWidth(size.width())));
    // A fixed size is what keeps the window from being resized.
    window.setFixedSize(size);
}

bool CustomExportWindowController::eventFilter(QObject* watched, QEvent* event) {
    // Only an accepted close counts: a close that is refused leaves the window open and
    // remembered.
    if (watched == m_window && event->type() == QEvent::Close && event->isAccepted()) {
        // The window deletes itself once closed; the next show makes a new one.
        m_window = nullptr;
        m_view = nullptr;
    }
    // The base result lets the event through, so the close itself goes ahead.
    return QObject::eventFilter(watched, event);
}

void CustomExportWindowController::close() {
    // With no window open this does nothing, so a callback that arrives after the close is
    // harmless.
    if (m_window) {
        m_window->close();
    }
}

} // namespace zv
