#include "app/shell/WindowRegistry.h"

#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace zv {
namespace {

// A window's size: its content's preferred size, unless the view fixed a size of its own (a
// larger one must not be squeezed to the content's preference and clip it).
TEST(WindowRegistry, AWindowTakesItsContentsSizeOrTheSizeItFixed) {
    struct Case {
        const char* id;
        QSize fixed; // invalid: none
    };
    for (const Case& c : {Case{"content", QSize()}, Case{"fixed", QSize(700, 470)}}) {
        WindowRegistry registry;
        QSize preferred;
        registry.add(QString::fromLatin1(c.id), [&] {
            auto* view = new QWidget;
            if (c.fixed.isValid())
                view->setFixedSize(c.fixed);
            auto* layout = new QVBoxLayout(view);
            layout->addWidget(new QLabel(QStringLiteral("A short line")));
            preferred = view->sizeHint();
            return view;
        });
        QWidget* window = registry.open(QString::fromLatin1(c.id));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->size(), c.fixed.isValid() ? c.fixed : preferred) << c.id;
        EXPECT_EQ(registry.open(QString::fromLatin1(c.id)), window) << "one window per identifier";
    }
}

} // namespace
} // namespace zv
