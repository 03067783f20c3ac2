#pragma once

// A global shortcut that cannot work (its key is taken by another program, or the session has no
// X11 to grab keys on) is told to the user once, as a notification, instead of only on stderr:
// otherwise pressing the keys would silently do nothing.
namespace zv {

class GlobalShortcuts;
class Notifier;

// Both must outlive the connection; the notifier gets every problem the shortcuts report.
void reportShortcutProblems(GlobalShortcuts& shortcuts, Notifier& notifier);

} // namespace zv
