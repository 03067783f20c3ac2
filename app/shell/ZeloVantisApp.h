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

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace zv
