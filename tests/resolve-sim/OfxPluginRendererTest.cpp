/*
 * Runs plug-in nodes through OfxPluginRenderer with the real bundle, and skips when the build has
 * no host or bundle. A table of cases, each an effect id with parameters, is rendered in turn
 * under a new node number, and each case expects either no problem or a message fragment. Whatever
 * the outcome, the output must keep the source's size and its corner pixel, and status(node) must
 * be non-empty exactly when render reported no problem.
 */
#include "testing/resolve-sim/OfxPluginRenderer.h"

#include "testing/resolve-sim/ResolveSimHarness.h"
#include "testing/resolve-sim/SimScene.h"

#include <gtest/gtest.h>

namespace zv::sim {
namespace {

// Plug-in nodes through the real bundle: one instance per node, opened with the scene's values;
// a value the plug-in cannot take is reported, never guessed.
TEST(OfxPluginRenderer, OpensOneInstancePerNodeAndReportsWhatItCannotRender) {
    if (!ResolveSimHarness::rendersPluginNodes())
        GTEST_SKIP() << "this build has no OFX host or bundle";
    OfxPluginRenderer plugins(ResolveSimHarness::pluginBundlePath());
    ASSERT_TRUE(plugins.error().isEmpty()) << plugins.error().toStdString();
    Image source(8, 4);
    source.pixel(7, 3)[1] = 0.25f;
    const QString current = QString::fromLatin1(kPluginEffectId);

    struct Case {
        QString effect;
        QVariantMap params;
        const char* problem; // empty: renders
    };
    const Case cases[] = {
        {current, {{"mode", 1}, {"lutTitle", "Walk"}, {"clampOutput01", true}}, ""},
        {QString::fromLatin1(kLegacyPluginEffectId), {}, ""},
        {QStringLiteral("com.example.other"), {}, "the bundle offers no effect com.example.other"},
        {current, {{"lutQuallity", 1}}, "has no parameter lutQuallity"},
        {current, {{"lutQuality", "33"}}, "parameter lutQuality cannot hold 33"},
        {current, {{"decimalPrecision", 2.5}}, "parameter decimalPrecision cannot hold 2.5"},
    };
    int node = 0;
    for (const Case& c : cases) {
        Image output;
        // ++node gives each case its own node number from 1, so each case opens its own instance.
        const QString problem = plugins.render(++node, c.effect, c.params, source, output);
        EXPECT_TRUE(problem.contains(QString::fromLatin1(c.problem))) << problem.toStdString();
        // An empty fragment is contained in any string, so this check is what proves that a case
        // meant to render reported nothing.
        EXPECT_EQ(problem.isEmpty(), *c.problem == '\0') << problem.toStdString();
        ASSERT_EQ(output.width, 8);
        EXPECT_EQ(output.pixel(7, 3)[1], 0.25f); // HALD-free corner: the source, either way
        EXPECT_EQ(plugins.status(node).isEmpty(), !problem.isEmpty());
    }
}

} // namespace
} // namespace zv::sim
