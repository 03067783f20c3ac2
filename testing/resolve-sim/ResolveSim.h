#pragma once

#include "testing/resolve-sim/CallLog.h"
#include "testing/resolve-sim/ClipRenderer.h"
#include "testing/resolve-sim/PluginNodeRenderer.h"
#include "testing/resolve-sim/RequestWatcher.h"
#include "testing/resolve-sim/ScriptingApi.h"
#include "testing/resolve-sim/SimScene.h"

#include <QByteArray>
#include <QObject>
#include <memory>

// The stand-in's core: owns the project, answers the protocol's requests (one JSON line in, one
// out; see README.md), records scripting calls, and re-renders the current clip when a call
// changes its picture or when a capture request appears while a HALD Generator node is on.
namespace zv::sim {

class ResolveSim : public QObject, private PictureSource {
    Q_OBJECT
public:
    // requestFolder: the private temporary folder the plug-in reads requests from.
    ResolveSim(SimScene scene, std::unique_ptr<PluginNodeRenderer> plugins,
               const QString& callLogPath, const QString& requestFolder, QObject* parent = nullptr);
    ~ResolveSim() override;

    QString error() const { return callLog_.error(); }

    // One request line (without its line end) to one answer line (without its line end).
    QByteArray handle(const QByteArray& line);

    // Renders now if a change is waiting; the count of renders so far.
    void settle();
    int renderCount() const { return renderCount_; }
    // The picture of the last render (empty before the first) and what went wrong in it.
    std::shared_ptr<const Image> lastFrame() const { return lastFrame_; }
    const QStringList& renderProblems() const { return renderProblems_; }
    const SimScene& scene() const { return scene_; }

signals:
    void quitRequested();

private:
    std::shared_ptr<const Image> currentFrame() override;
    QString currentGrade() override;

    void scheduleRender();
    void render();
    void onRequestArrived();
    bool patternShown() const;
    QJsonValue call(const QJsonObject& request);
    QJsonObject state();

    SimScene scene_;
    std::unique_ptr<PluginNodeRenderer> plugins_;
    ClipRenderer renderer_;
    ScriptingApi api_;
    CallLog callLog_;
    RequestWatcher requests_;
    std::shared_ptr<const Image> lastFrame_ = std::make_shared<const Image>();
    QStringList renderProblems_;
    bool dirty_ = true;
    bool renderPosted_ = false;
    int renderCount_ = 0;
};

} // namespace zv::sim
