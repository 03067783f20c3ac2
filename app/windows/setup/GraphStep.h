#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;

// Which node graph holds the HALD node, and, while the node can be found only by its label, the
// label to look for.
namespace zv {

class CaptureSettings;
class PrerequisitesState;

class GraphStep : public QWidget {
    Q_OBJECT
public:
    GraphStep(CaptureSettings& settings, PrerequisitesState& state, QWidget* parent = nullptr);

private:
    void refresh();

    CaptureSettings& m_settings;
    PrerequisitesState& m_state;
    QComboBox* m_graph = nullptr;
    QWidget* m_labelRow = nullptr;
    QLineEdit* m_label = nullptr;
    QWidget* m_labelCaption = nullptr;
};

} // namespace zv
