/*
 * Holds the link rule (https anywhere, plain http only to this machine) and reads an update feed's
 * JSON into its newest item. parseUpdateFeed keeps the highest version among the items. It passes
 * over items whose version is too long or unreadable, and empties links that fail the rule instead
 * of dropping their item.
 */
#include "app/platform/UpdateCheck.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zv {

bool isAllowedUpdateUrl(const QUrl& url) {
    // An invalid URL, or one with no host such as a file URL, is refused before its scheme is
    // looked at.
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    if (url.scheme() == QLatin1String("https")) {
        return true;
    }
    if (url.scheme() != QLatin1String("http")) {
        return false;
    }
    return url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback();
}

std::variant<UpdateItem, QString> parseUpdateFeed(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return QStringLiteral("the update feed is not valid JSON");
    }
    const QJsonValue items = document.object().value(QLatin1String("items"));
    if (!items.isArray()) {
        return QStringLiteral("the update feed has no list of items");
    }
    std::optional<UpdateItem> newest;
    bool tooLong = false;
    for (const QJsonValue& value : items.toArray()) {
        // A value that is not an object becomes an empty one, so its version is empty and the item
        // is skipped.
        const QJsonObject item = value.toObject();
        const QString text = item.value(QLatin1String("version")).toString();
        // Read as numbers and shown to the user: a text far longer than any version is none.
        if (text.size() > kLongestVersion) {
            // Kept only so the error can say why when no item is left.
            tooLong = true;
            continue;
        }
        const QVersionNumber version = QVersionNumber::fromString(text);
        // fromString reads the leading numbers: "1.2.0-beta" gives 1.2.0, while "v1.2" gives null
        // and the item is skipped.
        if (version.isNull()) {
            continue;
        }
        // Versions compare numerically, so 1.10 after 1.2 replaces it. With equal versions the
        // first item listed stays.
        if (newest && version <= newest->version) {
            continue;
        }
        const auto link = [&item](const char* key) {
            // StrictMode makes a malformed link invalid, which isAllowedUpdateUrl then refuses.
            const QUrl url(item.value(QLatin1String(key)).toString(), QUrl::StrictMode);
            return isAllowedUpdateUrl(url) ? url : QUrl();
        };
        newest = UpdateItem{version, link("download"), link("releaseNotes")};
    }
    if (!newest) {
        return tooLong ? QStringLiteral("the update feed lists a version too long to be one")
                       : QStringLiteral("the update feed lists no version");
    }
    return *newest;
}

} // namespace zv
