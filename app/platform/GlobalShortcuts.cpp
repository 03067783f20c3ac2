#include "app/platform/GlobalShortcuts.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace zv {

namespace {

// The store's keys carry a fixed prefix before the shortcut's name.
QString storeKey(const QString& name) { return QStringLiteral("KeyboardShortcuts_") + name; }

} // namespace

struct GlobalShortcuts::Private {
    std::unique_ptr<QSettings> store;
    QHash<QString, std::function<void()>> handlers;
};

GlobalShortcuts::GlobalShortcuts(std::unique_ptr<QSettings> store, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>()) {
    d->store = std::move(store);
}

GlobalShortcuts::~GlobalShortcuts() = default;

void GlobalShortcuts::declare(const QString& name, Shortcut defaultShortcut) {
    if (!d->store->contains(storeKey(name))) {
        setShortcut(name, defaultShortcut);
    }
}

std::optional<Shortcut> GlobalShortcuts::shortcut(const QString& name) const {
    const QVariant value = d->store->value(storeKey(name));
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    const QJsonDocument json = QJsonDocument::fromJson(value.toString().toUtf8());
    const QJsonObject object = json.object();
    if (!json.isObject() || !object.value("carbonKeyCode").isDouble() ||
        !object.value("carbonModifiers").isDouble()) {
        return std::nullopt;
    }
    return Shortcut{object.value("carbonKeyCode").toInt(), object.value("carbonModifiers").toInt()};
}

void GlobalShortcuts::setShortcut(const QString& name, std::optional<Shortcut> shortcut) {
    if (shortcut) {
        const QJsonObject object{{"carbonKeyCode", shortcut->carbonKeyCode},
                                 {"carbonModifiers", shortcut->carbonModifiers}};
        d->store->setValue(storeKey(name),
                           QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    } else {
        d->store->setValue(storeKey(name), false);
    }
    d->store->sync();
    emit shortcutChanged(name);
}

void GlobalShortcuts::onKeyUp(const QString& name, std::function<void()> handler) {
    d->handlers.insert(name, std::move(handler));
}

QString GlobalShortcuts::displayText(const Shortcut& shortcut) {
    return QStringLiteral("key %1 (%2)").arg(shortcut.carbonKeyCode).arg(shortcut.carbonModifiers);
}

} // namespace zv
