#include "app/resolve/JsonStringText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zv {

std::optional<QString> jsonStringText(const QString& json) {
    // A document holds an array or an object; one wrapped around the string refuses anything
    // before or after it.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson("[" + json.toUtf8() + "]", &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    const QJsonArray values = document.array();
    if (values.size() != 1 || !values.first().isString())
        return std::nullopt;
    return values.first().toString();
}

} // namespace zv
