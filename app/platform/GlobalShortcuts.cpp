/*
 * Keeps one shortcut per name in a settings store and turns the names that have a handler into
 * desktop-wide key grabs through a KeyGrabber. declare and setShortcut write entries as compact
 * JSON through encode, and shortcut reads them back through decode. Private::grabbed mirrors the
 * grabs, and regrab alone moves a name toward what it should hold; it runs after each store write,
 * handler change and recording switch. A release is matched against grabbed and runs handlers on a
 * later turn of the event loop.
 */
#include "app/platform/GlobalShortcuts.h"

#include "app/platform/KeyCodeTable.h"
#include "app/platform/X11KeyGrabber.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSettings>
#include <QTimer>
#include <algorithm>

namespace zv {

namespace {

// A stored entry as a shortcut: text holding a JSON object with both integer members.
std::optional<Shortcut> decode(const QVariant& value) {
    // Anything but text, such as a stored false, reads as none.
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    const QJsonDocument json = QJsonDocument::fromJson(value.toString().toUtf8());
    if (!json.isObject()) {
        return std::nullopt;
    }
    const QJsonValue keyCode = json.object().value(QLatin1String("carbonKeyCode"));
    const QJsonValue modifiers = json.object().value(QLatin1String("carbonModifiers"));
    // JSON numbers are doubles, so a member counts only as a whole number that fits an int: 37
    // passes, while 1.5, -1 and 3000000000 do not.
    const auto isInteger = [](const QJsonValue& v) {
        return v.isDouble() && v.toDouble() == double(v.toInteger()) && v.toInteger() >= 0 &&
               v.toInteger() <= std::numeric_limits<int>::max();
    };
    if (!isInteger(keyCode) || !isInteger(modifiers)) {
        return std::nullopt;
    }
    return Shortcut{int(keyCode.toInteger()), int(modifiers.toInteger())};
}

QString encode(const Shortcut& shortcut) {
    const QJsonObject object{{QLatin1String("carbonKeyCode"), shortcut.carbonKeyCode},
                             {QLatin1String("carbonModifiers"), shortcut.carbonModifiers}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

struct GlobalShortcuts::Private {
    std::unique_ptr<QSettings> store;
    // Null when none could be made; regrab then does nothing, while storing still works.
    std::unique_ptr<KeyGrabber> grabber;
    // The declared names in order, with their titles.
    QList<std::pair<QString, QString>> declared;
    QHash<QString, std::function<void()>> handlers;
    // What each name with a handler holds grabbed now.
    QHash<QString, Shortcut> grabbed;
    // While true, no name wants a grab and queued releases skip their handler.
    bool recording = false;
    // Makes the unavailable message go out once per instance.
    bool toldUnavailable = false;
};

GlobalShortcuts::GlobalShortcuts(std::unique_ptr<QSettings> store, QObject* parent)
    : GlobalShortcuts(std::move(store), X11KeyGrabber::create(), parent) {}

GlobalShortcuts::GlobalShortcuts(std::unique_ptr<QSettings> store,
                                 std::unique_ptr<KeyGrabber> grabber, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>()) {
    d->store = std::move(store);
    d->grabber = std::move(grabber);
    if (d->grabber) {
        connect(d->grabber.get(), &KeyGrabber::released, this, &GlobalShortcuts::released);
    }
}

GlobalShortcuts::~GlobalShortcuts() = default;

QString GlobalShortcuts::storeKey(const QString& name) {
    return QStringLiteral("KeyboardShortcuts_") + name;
}

void GlobalShortcuts::declare(const QString& name, Shortcut defaultShortcut,
                              const QString& title) {
    const auto same = [&name](const auto& entry) { return entry.first == name; };
    const auto known = std::find_if(d->declared.begin(), d->declared.end(), same);
    // A first declaration fixes the name's place in the order heldByAnother searches; a repeat
    // only takes a non-empty title.
    if (known == d->declared.end()) {
        d->declared.append({name, title.isEmpty() ? name : title});
    } else if (!title.isEmpty()) {
        known->second = title;
    }
    // A stored false counts as present, so a cleared name does not get its default back.
    if (!d->store->contains(storeKey(name))) {
        setShortcut(name, defaultShortcut);
    }
}

std::optional<QString> GlobalShortcuts::heldByAnother(const Shortcut& shortcut,
                                                      const QString& name) const {
    // Compares the stored shortcuts of declared names in declaration order, so the title of the
    // first other holder is returned.
    for (const auto& [other, title] : d->declared) {
        if (other != name && this->shortcut(other) == shortcut) {
            return title;
        }
    }
    return std::nullopt;
}

std::optional<Shortcut> GlobalShortcuts::shortcut(const QString& name) const {
    return decode(d->store->value(storeKey(name)));
}

void GlobalShortcuts::setShortcut(const QString& name, std::optional<Shortcut> shortcut) {
    if (shortcut) {
        d->store->setValue(storeKey(name), encode(*shortcut));
    } else {
        // Every name the application uses has a default, declared or about to be: false keeps
        // it from coming back.
        d->store->setValue(storeKey(name), false);
    }
    // Synced before regrab, so the grab and the emitted change follow what is stored.
    d->store->sync();
    regrab(name);
    emit shortcutChanged(name);
}

void GlobalShortcuts::onKeyUp(const QString& name, std::function<void()> handler) {
    d->handlers.insert(name, std::move(handler));
    if (!d->grabber && !d->toldUnavailable) {
        d->toldUnavailable = true;
        const QString message = QStringLiteral(
            "Global shortcuts are not available in this session: they need an X11 desktop. "
            "Use the panel's buttons instead.");
        qWarning("%s", qPrintable(message));
        emit problem(message);
    }
    // When the shortcut was stored before the handler came, the grab is first taken here.
    regrab(name);
}

void GlobalShortcuts::setRecording(bool recording) {
    if (d->recording == recording) {
        return;
    }
    d->recording = recording;
    // Recording makes each of these want none and lets its key go; ending it grabs them again.
    for (const QString& name : d->handlers.keys()) {
        regrab(name);
    }
}

QString GlobalShortcuts::displayText(const Shortcut& shortcut) {
    return shortcutDisplayText(shortcut);
}

void GlobalShortcuts::regrab(const QString& name) {
    if (!d->grabber) {
        return;
    }
    std::optional<Shortcut> wanted;
    if (d->handlers.contains(name) && !d->recording) {
        wanted = shortcut(name);
    }
    const std::optional<Shortcut> held =
        d->grabbed.contains(name) ? std::optional(d->grabbed.value(name)) : std::nullopt;
    if (held == wanted) {
        return;
    }
    // One grab may serve several names. Example: A and B are both on Ctrl+L; clearing A removes
    // A's record, but the key stays grabbed for B.
    const auto heldByAnother = [this, &name](const Shortcut& s) {
        for (auto it = d->grabbed.cbegin(); it != d->grabbed.cend(); ++it) {
            if (it.key() != name && it.value() == s) {
                return true;
            }
        }
        return false;
    };
    if (held) {
        d->grabbed.remove(name);
        if (!heldByAnother(*held)) {
            d->grabber->ungrab(*held);
        }
    }
    if (wanted) {
        if (!heldByAnother(*wanted)) {
            if (const std::optional<QString> refused = d->grabber->grab(*wanted)) {
                qWarning("%s", qPrintable(*refused));
                emit problem(*refused);
                // A refused key stays out of grabbed, so a later regrab tries again.
                return;
            }
        }
        d->grabbed.insert(name, *wanted);
    }
}

void GlobalShortcuts::released(const Shortcut& shortcut) {
    // Each name on the released key gets its own queued call.
    for (auto it = d->grabbed.cbegin(); it != d->grabbed.cend(); ++it) {
        if (it.value() != shortcut) {
            continue;
        }
        // From the event loop, so a handler that runs a nested loop (a capture) is never called
        // from inside the event filter.
        const QString name = it.key();
        // Handler and recording are read when the call runs, so a change made in between wins; the
        // call is dropped along with this.
        QTimer::singleShot(0, this, [this, name] {
            const auto handler = d->handlers.value(name);
            if (handler && !d->recording) {
                handler();
            }
        });
    }
}

} // namespace zv
