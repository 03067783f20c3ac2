#pragma once

#include <QString>

// One message to the user outside the application's windows, such as the outcome of a capture.
// An interface so that tests record what would be shown.
namespace zv {

class Notifier {
public:
    virtual ~Notifier() = default;
    // Hands the message over and returns at once. Never fails: a message that cannot be shown
    // is dropped without a word.
    virtual void notify(const QString& title, const QString& body) = 0;
};

} // namespace zv
