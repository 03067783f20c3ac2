#pragma once

#include "app/platform/ShortenedText.h"

#include <QString>

// One message to the user outside the application's windows, such as the outcome of a capture.
// An interface so that tests record what would be shown.
namespace zv {

// A message's title or body as a notification carries it: one shows a few lines, and a body of
// megabytes (a library's text inside a failure) would only load the desktop's bus. Cut in the
// middle, so that what to do, said first, and the end of what went wrong stay.
inline QString notificationText(const QString& text) {
    return shortenedInMiddle(text, kLongestShownText);
}

class Notifier {
public:
    virtual ~Notifier() = default;
    // Hands the message over and returns at once. Never fails: a message that cannot be shown
    // is dropped without a word.
    virtual void notify(const QString& title, const QString& body) = 0;
};

} // namespace zv
