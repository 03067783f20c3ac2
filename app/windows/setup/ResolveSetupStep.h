#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;

// One instruction for inside the colour application: a title, the details and a screenshot, or
// a placeholder naming the picture that is missing.
namespace zv {

class ResolveSetupStep : public QWidget {
    Q_OBJECT
public:
    ResolveSetupStep(const QString& title, const QString& details,
                     const std::optional<QImage>& image, const QString& expectedFile,
                     QWidget* parent = nullptr);

    // The details follow the checks while the step is shown.
    void setDetails(const QString& details);

private:
    QLabel* m_details = nullptr;
};

// The two pages' texts and the pictures they look for.
struct ResolveSetupPage {
    QString title;
    QString details;
    QStringList imageNames;
    QString expectedFile;
};
ResolveSetupPage resolveSetupPage(int page, bool needsManualLabel);

} // namespace zv
