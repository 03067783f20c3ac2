#pragma once

#include <memory>

// The application's composition root: the one place that takes the shared services (settings,
// capture service, plug-in installer, shortcuts, updates) and wires them, with the notifier, the
// alerts and the tray, into the shell. Made once by main().
namespace zv {

class AppShell;

class ZeloVantisApp {
public:
    ZeloVantisApp();
    ~ZeloVantisApp();

    // Runs the start-up steps; the event loop does the rest.
    void start();
    // Brings the panel up in front, as a click on the tray icon does.
    void showPanel();
    // Ends the application as "Quit" in the panel does: after a capture under way.
    void quit();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace zv
