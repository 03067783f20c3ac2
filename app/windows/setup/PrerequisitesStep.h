#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;

// The prerequisite checks as rows (Python 3, the application, the connection, the version,
// scripting), "Re-check", locating the application by hand, and the notes that explain a missing
// Python, an old version and a library Python cannot load. Shows what the checks publish, as they
// publish it; checks nothing itself.
namespace zv {

class OpenPanels;
class PrerequisitesState;

class PrerequisitesStep : public QWidget {
    Q_OBJECT
public:
    PrerequisitesStep(PrerequisitesState& state, OpenPanels& panels, QWidget* parent = nullptr);

    // The action of "Browse...": the application panel; a chosen application goes to the checks.
    void browseForResolve();

private:
    struct RowWidgets {
        QLabel* icon = nullptr;
        QLabel* detail = nullptr;
        QPushButton* browse = nullptr;
        QLabel* caption = nullptr;
    };

    void refresh();
    QWidget* makeRow(const QString& title, RowWidgets& widgets, bool withBrowse);

    PrerequisitesState& m_state;
    OpenPanels& m_panels;
    QList<RowWidgets> m_rows;
    QWidget* m_pythonBox = nullptr;
    QLabel* m_versionWarning = nullptr;
    QWidget* m_compatibilityBox = nullptr;
};

} // namespace zv
