#pragma once

#include "testing/resolve-sim/ResolveSimHarness.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// Scenes for the stand-in for the colour application that the capture suites share.
namespace zv::test {

// HALD Generator, a blur the preflight scan knows, the warm grade, LUT Generator.
inline const char* const kBlurScene =
    R"({"version": "20.2.0", "project": {"timeline": {"currentItem": 0,
    "clips": [{"name": "A001", "source": {"width": 640, "height": 360},
               "layers": [[{"label": "HALD", "enabled": false, "ofx": {"mode": 0}},
                           {"label": "Soft", "tools": ["Blur"], "blur": {"radius": 1}},
                           {"label": "Warm", "tools": ["Color Wheels"], "lut": "@DEMO@/warm-grade.cube"},
                           {"label": "LUT Generator", "ofx": {"mode": 1}}]]}]}}})";

// The scene written as JSON `text`, with @DEMO@ standing for the stand-in's demo folder.
inline QJsonObject simScene(const char* text) {
    const QString json = QString::fromUtf8(text).replace(QStringLiteral("@DEMO@"),
                                                         sim::ResolveSimHarness::demoFolder());
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

} // namespace zv::test
