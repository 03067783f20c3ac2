#pragma once

#include "app/windows/WindowServices.h"
#include "app/windows/setup/ReadyStep.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;

// The first-run setup wizard: eight steps from a welcome page over the prerequisite checks, the
// plug-in, the nodes in the colour application, the node graph and the output folder to a page
// of tips. It stores one setting of its own, the completion flag, when "Get Started" is pressed
// and whenever its window closes.
namespace zv {

class PrerequisitesState;

class SetupWizardView : public QWidget {
    Q_OBJECT
public:
    // Reads the login item's status now; starts no check and changes no setting.
    explicit SetupWizardView(const WindowServices& services, QWidget* parent = nullptr);
    // With prerequisite checks of the caller's making (tests point them at a stand-in).
    SetupWizardView(const WindowServices& services, std::unique_ptr<PrerequisitesState> checks,
                    QWidget* parent = nullptr);
    ~SetupWizardView() override;

    int currentStep() const { return m_currentStep; }
    // The current step's title, and a new view of the current step.
    QString stepTitle() const;
    QWidget* stepContent();
    const WizardChoices& choices() const { return m_choices; }
    PrerequisitesState& prerequisites() { return *m_prereqState; }

    void goBack();
    void goNext();
    // Stores the completion flag and closes the window.
    void getStarted();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showStep(int step);
    void storeCompletionFlag();

    WindowServices m_services;
    std::unique_ptr<PrerequisitesState> m_prereqState;
    int m_currentStep = 0;
    WizardChoices m_choices;
    bool m_onScreen = false;

    QList<QLabel*> m_dots;
    QLabel* m_title = nullptr;
    QScrollArea* m_area = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_forward = nullptr;
    // Copies a found application path into the settings while the prerequisites step is shown.
    QMetaObject::Connection m_pathWatch;
    std::optional<QString> m_watchedPath;
};

} // namespace zv
