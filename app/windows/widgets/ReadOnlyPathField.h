#pragma once

#include <QLineEdit>
#include <QObject>

// A stored path shown in a field that cannot be typed or pasted into: it changes only when the
// setting behind it changes (through the row's "Browse..." panel), and then at once.
namespace zv {

class ReadOnlyPathField : public QLineEdit {
    Q_OBJECT
public:
    explicit ReadOnlyPathField(QWidget* parent = nullptr);

    // Shows read() now and again whenever sender emits changed.
    template <typename Sender, typename Getter, typename Signal>
    void bind(Sender* sender, Getter read, Signal changed) {
        auto refresh = [this, sender, read] { setText((sender->*read)()); };
        refresh();
        connect(sender, changed, this, refresh);
    }
};

} // namespace zv
