#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVersionNumber>
#include <variant>

// The update feed and what one check of it found. The feed is JSON:
//   {"items": [{"version": "1.2.0", "download": "https://...", "releaseNotes": "https://..."}]}
// Only its newest item counts. Links are kept only when they are safe to hand to the browser
// (https, or http on this machine).
namespace zv {

struct UpdateItem {
    QVersionNumber version;
    QUrl download;     // the page to get it from; may be empty
    QUrl releaseNotes; // may be empty
};

struct UpdateCheckResult {
    enum class Outcome { updateAvailable, upToDate, failed, noFeed };
    Outcome outcome = Outcome::noFeed;
    UpdateItem newest; // for updateAvailable and upToDate
    QString error;     // for failed: why, in one line
};

// The longest version text a feed item may give; an item with a longer one is passed over.
inline constexpr qsizetype kLongestVersion = 64;

// The newest item of a feed, or why the feed cannot be read.
std::variant<UpdateItem, QString> parseUpdateFeed(const QByteArray& json);

// A feed or link the application may use: https anywhere, plain http only on this machine.
bool isAllowedUpdateUrl(const QUrl& url);

} // namespace zv
