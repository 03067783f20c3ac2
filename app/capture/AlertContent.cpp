#include "app/capture/AlertContent.h"

#include "app/platform/ShortenedText.h"

namespace zv {
namespace {

const QString kBullet = QStringLiteral("  \u2022 ");

// A scene's names can be as long as a scene holds (a node label of a megabyte); an alert shows
// each one up to the length of the longest file name, cut in the middle beyond that.
QString shownName(const QString& name) {
    return shortenedInMiddle(name, kLongestShownName);
}

QList<PreflightWarning> withTier(const QList<PreflightWarning>& warnings, QStringView tier) {
    QList<PreflightWarning> found;
    for (const PreflightWarning& warning : warnings) {
        if (warning.tier == tier)
            found.append(warning);
    }
    return found;
}

bool offersAutoDisable(const QList<PreflightWarning>& warnings) {
    return withTier(warnings, u"legacy").isEmpty();
}

// A heading and one bullet per tool with where it sits, then an empty line; nothing for no tools.
QString toolSection(const QString& heading, const QList<PreflightWarning>& warnings) {
    if (warnings.isEmpty())
        return {};
    QString text = heading + u'\n';
    for (const PreflightWarning& warning : warnings)
        text += kBullet + shownName(warning.toolName) + QStringLiteral(" (") +
                shownName(warning.location) + QStringLiteral(")\n");
    return text + u'\n';
}

} // namespace

AlertContent overwriteAlertContent(const QString& filename) {
    return {QStringLiteral("File Already Exists"),
            u'"' + shownName(filename) +
                QStringLiteral("\" already exists. Do you want to overwrite it?"),
            {QStringLiteral("Overwrite"), QStringLiteral("Cancel")},
            std::nullopt};
}

bool overwriteChosen(int buttonIndex) {
    return buttonIndex == 0;
}

AlertContent cleanupFailureAlertContent(const QString& description) {
    // Bounded as a message box shows it, so the alert never carries a library's megabytes.
    return {QStringLiteral("Grade Not Restored"),
            eachLineShortened(description, kLongestShownText, kLongestShownTextOfManyLines),
            {QStringLiteral("OK")},
            std::nullopt};
}

AlertContent preflightAlertContent(const QList<PreflightWarning>& warnings) {
    QString text = toolSection(QStringLiteral("Known spatial effects (will corrupt LUT):"),
                               withTier(warnings, u"blocklist"));
    text += toolSection(QStringLiteral("Possible spatial effects (unknown tool):"),
                        withTier(warnings, u"heuristic"));
    const QList<PreflightWarning> labels = withTier(warnings, u"legacy");
    if (!labels.isEmpty()) {
        text += QStringLiteral("Suspicious node labels:\n");
        for (const PreflightWarning& warning : labels)
            text += kBullet + shownName(warning.nodeLabel) + u'\n';
        text += u'\n';
    }
    text += QStringLiteral("Disable these tools before capture for predictable results.\n"
                           "(Already-disabled nodes may still appear here.)");

    QStringList buttons;
    if (offersAutoDisable(warnings))
        buttons << QStringLiteral("Auto-Disable & Capture");
    buttons << QStringLiteral("Continue Anyway") << QStringLiteral("Cancel");
    return {QStringLiteral("Spatial Effects Detected"), text, buttons,
            QStringLiteral("Don't warn again this session")};
}

PreflightChoice preflightChoiceForButton(const QList<PreflightWarning>& warnings, int buttonIndex) {
    const bool autoDisable = offersAutoDisable(warnings);
    if (autoDisable && buttonIndex == 0)
        return PreflightChoice::autoDisable;
    if (buttonIndex == (autoDisable ? 1 : 0))
        return PreflightChoice::continueAnyway;
    return PreflightChoice::cancel;
}

} // namespace zv
