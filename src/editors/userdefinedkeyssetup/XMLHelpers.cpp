/*
 * Walks a DOM element's children through parser objects and reads text or whole numbers from the
 * leaves.
 */
#include "XMLHelpers.h"

#include <QDomElement>
#include <QDomNode>

namespace XMLHelpers {

// The destructor is pure virtual, yet derived destructors still call it, so it needs this body.
NodeParser::~NodeParser() = default;

void NodeParser::parse(const QDomNode& node) {
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QDomElement element = child.toElement();
        // The new parser belongs to the asking parser and must not be deleted here.
        if (NodeParser* parser = createNodeParser(element, this))
            parser->parse(element);
    }
}

NodeParser* NodeParser::createNodeParser(const QDomElement&, NodeParser*) {
    return nullptr;
}

void TextNodeParser::parse(const QDomNode& node) {
    const QDomNode first = node.firstChild();
    if (first.isText())
        m_text = first.toText().data();
}

void ValueNodeParser<int>::parse(const QDomNode& node) {
    const QDomNode first = node.firstChild();
    if (!first.isText()) {
        m_value = 0;
        return;
    }
    bool ok = false;
    // Only base 10 is accepted: "12" gives 12, "0x10" gives 0.
    const int value = first.toText().data().toInt(&ok, 10);
    m_value = ok ? value : 0;
}

} // namespace XMLHelpers
