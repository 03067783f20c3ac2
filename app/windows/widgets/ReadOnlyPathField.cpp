/*
 * A line edit that is read-only, disabled and never takes focus.
 */
#include "app/windows/widgets/ReadOnlyPathField.h"

namespace zv {

ReadOnlyPathField::ReadOnlyPathField(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setEnabled(false);
    setFocusPolicy(Qt::NoFocus);
}

} // namespace zv
