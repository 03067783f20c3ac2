#pragma once

#include "app/windows/setup/ScreenshotLookup.h"

#include <QWidget>

// The first page: the application's icon, the greeting and what the application does.
namespace zv {

class WelcomeStep : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeStep(const ImageSources& images = applicationImageSources(),
                         QWidget* parent = nullptr);
};

} // namespace zv
