#pragma once

#include "app/shell/CustomExportView.h"

#include <QObject>
#include <QPointer>

// Owns the one custom-export window: shows it with a fresh form (reusing the window while it is
// open), and forgets it once it is closed.
namespace zv {

class CaptureService;
class CaptureSettings;
class OpenPanels;

class CustomExportWindowController : public QObject {
    Q_OBJECT
public:
    // settings and captureService stand in for absent arguments of show(); all must outlive the
    // controller.
    CustomExportWindowController(CaptureSettings& settings, CaptureService& captureService,
                                 OpenPanels& panels,
                                 CustomExportView::StartCapture startCapture = queuedCapture,
                                 QObject* parent = nullptr);
    ~CustomExportWindowController() override;

    // The application's instance, over the shared settings and capture service and the real
    // folder panel; made on first use.
    static CustomExportWindowController& shared();

    // Starts the capture from the event loop, after the click that asked for it has returned.
    static void queuedCapture(CaptureService& service, CaptureSettings& settings,
                              const CaptureExportOverride& choices);

    // Shows the window with a new form built from these (or the controller's own) objects,
    // centred and in front.
    void show(CaptureSettings* settings = nullptr, CaptureService* captureService = nullptr);

    // Puts the form into a window that has a vertical layout: the window is the form's size, the
    // form's own margins around it and no more, so nothing stands above its title.
    static void placeForm(QWidget& window, CustomExportView& view);

    // The window while it is open, and its form.
    QWidget* window() const { return m_window; }
    CustomExportView* view() const { return m_view; }

protected:
    // Forgets the window as it closes, whichever way it is closed.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void close();

    CaptureSettings& m_settings;
    CaptureService& m_captureService;
    OpenPanels& m_panels;
    CustomExportView::StartCapture m_startCapture;
    QPointer<QWidget> m_window;
    QPointer<CustomExportView> m_view;
};

} // namespace zv
