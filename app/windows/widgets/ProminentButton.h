#pragma once

class QPushButton;

// The prominent bordered look of a window's main action: a button filled with the accent colour,
// its text white, faded while the button is disabled. Every main action (the panel's capture
// buttons, the plug-in banner's "Install", "Export", the wizard's "Next") draws it through here.
namespace zv {

void makeProminent(QPushButton* button);

// Whether the button was given the prominent look.
bool isProminent(const QPushButton* button);

} // namespace zv
