#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

// A program's outcome: "OK" (text empty) or "OK:<text>", "ERROR:<why>" (it refused, before it
// changed anything), "VERSION:<version>" (Resolve too old), "WARN:<findings>" (the scan found
// suspects). A program says one as its last answer.
struct ProgramOutcome {
    enum class Kind { ok, error, version, warn };
    Kind kind = Kind::ok;
    QString text; // after the prefix and its colon

    // Of this kind, its text beginning with `start` (any text when empty).
    bool is(Kind k, QLatin1String start = {}) const {
        return kind == k && (start.isEmpty() || text.startsWith(start));
    }
};

// What puts the clip back after an auto-disable capture, as its program said before it changed
// anything.
struct VersionRestore {
    QString previous;
    QString temporary;
    int type = 0;
    QString clip; // the clip's name; empty when Resolve did not tell it
};

// A node switch an auto-disable capture asked for, as it said before asking: where the node is
// (its graph's name, such as "Clip L1", and its number), what it held, and the state asked for.
struct NodeSwitch {
    QString graph;
    int node = 0;
    QString label;
    QStringList tools;
    bool enabled = false;

    bool operator==(const NodeSwitch&) const = default;
};

// Where a clip is, as a program said it ("PLACE:{json}", clip_place.py.in), and, for the node a
// capture switches, which node. What Resolve did not give is absent.
struct ClipPlace {
    std::optional<QString> timeline; // the timeline's name
    std::optional<QString> uniqueId;
    std::optional<int> track; // video track, from 1
    std::optional<int> index; // position in the track, from 1
    std::optional<QString> name;
    std::optional<QString> version; // the version the clip was on
    // The node, when the place is one a capture switches: its graph's name ("Clip L1"), its
    // number there, its label, and whether it was found by the plug-in's tool rather than the
    // label.
    std::optional<QString> graph;
    std::optional<int> node;
    QString label;
    bool byTool = false;

    // The place as the program said it, to hand to another program.
    QString json;

    // The clip in the user's words: its name, track and position, version and timeline, as far as
    // known.
    QString clipText() const;
    // The node in the user's words ("Clip L1 node 2, labeled "HALD""), empty when none.
    QString nodeText() const;
};

// Everything a program answered on its channel (AnswerChannel.h), the one place that knows what
// each answer means. The channel is written only by the program's own code and its start-up code,
// never by the scripting library, so nothing the library writes, and no text of the project, can
// be read as an answer. Each record is a line holding a JSON array of its kind and text:
//   "library"    "loaded" once the scripting library loaded, "failed" when it could not
//   "exception"  the exception that ended the program, as Python tells it (start_up.py.in)
//   "said"       a line the program said with say():
//     an outcome (ProgramOutcome; the last one said counts),
//     "RESTORE:{json}"  what puts the clip back ({"version", "temporary", "type"}, and the
//                       clip's name as "clip", or null),
//     "MADE"            the temporary version exists,
//     "SWITCH:{json}"   a node switch about to be asked for ({"graph", "node", "label", "tools",
//                       "enabled"}),
//     "HALD_ON"         the HALD node was switched on, after every spatial node was switched off,
//     "BACK"            the clip is seen back on its own version,
//     "RESTORED"        back, and the temporary version is gone,
//     "RESTORED:TEMPORARY_LEFT"  back, but Resolve kept the temporary version,
//     "PLACE:{json}"    where the clip it works on is (ClipPlace; the last one said counts),
//     "OFF"             Resolve answered that it switched off the node the capture switched on,
//     "SKIPPED:<why>"   it left out what it was asked for, and why (the DRX still),
//     "DEBUG:…"         a note for a person reading along, which means nothing here.
// A record cut short (the program was killed while writing it) is no answer.
class ProgramAnswers {
public:
    explicit ProgramAnswers(const QByteArray& channel = {});

    // The last outcome said; none when the program said none.
    const std::optional<ProgramOutcome>& outcome() const { return m_outcome; }

    // The scripting library loaded: from here on the program may have changed something in
    // Resolve. False also when the program never got as far as loading it.
    bool libraryLoaded() const { return m_library == Library::loaded; }
    // The program said it could not load the scripting library.
    bool libraryFailed() const { return m_library == Library::failed; }

    // The exception that ended the program, whole; none when none did.
    const std::optional<QString>& exception() const { return m_exception; }

    const std::optional<VersionRestore>& restore() const { return m_restore; }
    // The temporary version was made ("MADE").
    bool temporaryMade() const { return m_temporaryMade; }
    // The node switches asked for, in order; one said but not asked for may be among them.
    const QList<NodeSwitch>& switches() const { return m_switches; }
    // The spatial nodes were switched off and the HALD node on ("HALD_ON").
    bool haldSwitchedOn() const { return m_haldSwitchedOn; }
    // The clip is back on its own version ("BACK", "RESTORED" or "RESTORED:TEMPORARY_LEFT").
    bool clipBack() const { return m_clipBack; }
    // Back, and the temporary version deleted ("RESTORED").
    bool restored() const { return m_restored; }
    // Back, but the temporary version still in the clip's list ("RESTORED:TEMPORARY_LEFT").
    bool temporaryKept() const { return m_temporaryKept; }

    const std::optional<ClipPlace>& place() const { return m_place; }
    // "OFF" was said.
    bool switchedOff() const { return m_switchedOff; }
    const std::optional<QString>& skipped() const { return m_skipped; }

private:
    enum class Library { unknown, loaded, failed };

    void said(const QString& line);

    std::optional<ProgramOutcome> m_outcome;
    Library m_library = Library::unknown;
    std::optional<QString> m_exception;
    std::optional<VersionRestore> m_restore;
    bool m_temporaryMade = false;
    QList<NodeSwitch> m_switches;
    bool m_haldSwitchedOn = false;
    bool m_clipBack = false;
    bool m_restored = false;
    bool m_temporaryKept = false;
    std::optional<ClipPlace> m_place;
    bool m_switchedOff = false;
    std::optional<QString> m_skipped;
};

} // namespace zv
