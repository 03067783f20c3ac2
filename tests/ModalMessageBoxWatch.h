#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <utility>

// Looks, from the event loop, for the application's active modal message box and, once one is
// shown, hands it to `onShown` once. Made before the call that opens the box, whose own event
// loop then runs the looks; kept until that call has returned.
namespace zv::test {

class ModalMessageBoxWatch {
public:
    explicit ModalMessageBoxWatch(std::function<void(QMessageBox&)> onShown)
        : m_onShown(std::move(onShown)) {
        m_look.setInterval(10);
        m_look.callOnTimeout([this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            m_look.stop();
            m_seen = true;
            m_onShown(*box);
        });
        m_look.start();
    }
    ModalMessageBoxWatch(const ModalMessageBoxWatch&) = delete;
    ModalMessageBoxWatch& operator=(const ModalMessageBoxWatch&) = delete;

    // Whether a box was shown and handed over.
    bool seen() const { return m_seen; }

private:
    std::function<void(QMessageBox&)> m_onShown;
    QTimer m_look;
    bool m_seen = false;
};

} // namespace zv::test
