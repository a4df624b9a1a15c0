// Parsers of the small XML texts that are compiled into the program: one parser object per element,
// mirroring the document, which the owner turns into its own objects afterwards.
#pragma once

#include <QString>

class QDomElement;
class QDomNode;

namespace XMLHelpers {

class NodeParser {
public:
    NodeParser() = default;
    NodeParser(const NodeParser&) = delete;
    NodeParser& operator=(const NodeParser&) = delete;
    virtual ~NodeParser() = 0;
    // Hands every child element to the parser that createNodeParser makes for it; other nodes and
    // elements without a parser are passed over.
    virtual void parse(const QDomNode& node);
    // A new parser for the element, owned by the asking parser; null skips the element.
    virtual NodeParser* createNodeParser(const QDomElement& element, NodeParser* asking);
};

// The text of an element's first child, when that child is text; taken unchanged.
class TextNodeParser : public NodeParser {
public:
    void parse(const QDomNode& node) override;
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

template <class T> class ValueNodeParser;

// A decimal number; text that is no number, or no text at all, reads 0.
template <> class ValueNodeParser<int> : public NodeParser {
public:
    void parse(const QDomNode& node) override;
    int value() const { return m_value; }

private:
    int m_value = 0;
};

} // namespace XMLHelpers
