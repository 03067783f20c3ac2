/*
 * Serialises the current render chain as indented XML into a string. The Grade root carries the
 * clip's name and its current version's name only when a clip is shown; with no clip, the document
 * holds an empty Grade element. Each chain graph becomes a Graph element in render order. Inside
 * it, every node is written, enabled or not, with its switch, its effect name and one Tool child
 * per tool.
 */
#include "testing/resolve-sim/GradeDocument.h"

#include "testing/resolve-sim/RenderChain.h"

#include <QXmlStreamWriter>

namespace zv::sim {
namespace {

// Kind::None, and any value the switch does not name, gives "none".
QString effectName(NodeEffect::Kind kind) {
    switch (kind) {
    case NodeEffect::Kind::Plugin:
        return QStringLiteral("plugin");
    case NodeEffect::Kind::Lut:
        return QStringLiteral("lut");
    case NodeEffect::Kind::Cdl:
        return QStringLiteral("cdl");
    case NodeEffect::Kind::Blur:
        return QStringLiteral("blur");
    case NodeEffect::Kind::None:
        break;
    }
    return QStringLiteral("none");
}

} // namespace

QString gradeDocument(const SimScene& scene) {
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Grade"));
    xml.writeAttribute(QStringLiteral("generator"), QStringLiteral("zv-resolve-sim"));
    const RenderChain chain = currentChain(scene);
    if (chain.clip) {
        xml.writeAttribute(QStringLiteral("clip"), chain.clip->name);
        // currentVersion is used as an index unchecked, so it must name an existing version.
        xml.writeAttribute(QStringLiteral("version"),
                           chain.clip->versions[chain.clip->currentVersion].name);
    }
    for (const ChainGraph& g : chain.graphs) {
        xml.writeStartElement(QStringLiteral("Graph"));
        xml.writeAttribute(QStringLiteral("name"), g.name);
        // Restarts at 1 in each graph, the same numbering the state reply uses for plug-in nodes.
        int index = 1;
        for (const Node& n : *g.graph) {
            xml.writeStartElement(QStringLiteral("Node"));
            xml.writeAttribute(QStringLiteral("index"), QString::number(index++));
            xml.writeAttribute(QStringLiteral("label"), n.label);
            xml.writeAttribute(QStringLiteral("enabled"),
                               n.enabled ? QStringLiteral("true") : QStringLiteral("false"));
            xml.writeAttribute(QStringLiteral("effect"), effectName(n.effect.kind));
            for (const QString& tool : n.tools)
                xml.writeTextElement(QStringLiteral("Tool"), tool);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

} // namespace zv::sim
