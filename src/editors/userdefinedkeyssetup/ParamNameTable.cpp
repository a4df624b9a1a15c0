/*
 * Turns the key function XML into a tree of items in two stages. While the document is read, each
 * ItemNodeParser hands out a parser for every known child element and keeps it; afterwards
 * createItem copies the parsers' results into items, level by level, and fills in missing values.
 * The parsers live only as long as the constructor, while the items stay with the table. Text that
 * cannot be read or parsed ends in a table without a root, so callers must check rootItem for
 * null.
 */
#include "ParamNameTable.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>

const QString ParamNameTable::ModelNodeParser::ModelName32 = QStringLiteral("K9RX_32");
const QString ParamNameTable::ModelNodeParser::ModelName48 = QStringLiteral("K9RX_48");
const QString ParamNameTable::ModelNodeParser::ModelNameES = QStringLiteral("K9RX_ES");

namespace {

const QString kKeyFunctionsResource = QStringLiteral(":/keyfunctions/keyfunctions.xml");

QString loadKeyFunctionText() {
    QFile file(kKeyFunctionsResource);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

template <class P> QString textOf(const std::unique_ptr<P>& parser) {
    return parser ? parser->text() : QString();
}

} // namespace

// The resource lives in this library; registering it here keeps it when the linker drops unused code.
static void initKeyFunctionResource() {
    // Qt's macro declares a function of the global namespace, so this wrapper has to stay outside
    // the unnamed namespace above.
    Q_INIT_RESOURCE(k9_keyfunctions);
}

ParamNameTable::Item* ParamNameTable::Item::child(int index) const {
    if (index < 0 || index >= numOfChildren())
        return nullptr;
    return m_children[static_cast<size_t>(index)].get();
}

void ParamNameTable::Item::visitChildren(ItemVisitor& visitor) const {
    for (const auto& child : m_children)
        child->acceptVisitor(visitor);
}

void ParamNameTable::Item::acceptVisitor(ItemVisitor& visitor) const {
    visitor.visit(this);
}

// Sets one bit for each known name between the slashes: "K9RX_32/K9RX_ES" gives 1 | 4 = 5. Names
// must match exactly, and unknown or empty parts add nothing. An element without text leaves the
// mask at 0, which no model matches, unlike a missing element, which means all models.
void ParamNameTable::ModelNodeParser::parse(const QDomNode& node) {
    const QDomNode first = node.firstChild();
    if (!first.isText())
        return;
    const QStringList parts = first.toText().data().split(QLatin1Char('/'), Qt::KeepEmptyParts);
    for (const QString& part : parts) {
        if (part == ModelName32)
            m_models |= kModel32;
        if (part == ModelName48)
            m_models |= kModel48;
        if (part == ModelNameES)
            m_models |= kModelES;
    }
}

// The returned parser stays owned by this object; the caller only borrows it. A repeated single
// element replaces the earlier parser and its result, whereas each "item" adds a child in document
// order. Unknown tags get null.
XMLHelpers::NodeParser* ParamNameTable::ItemNodeParser::createNodeParser(const QDomElement& element,
                                                                         NodeParser*) {
    const QString tag = element.tagName();
    if (tag == QLatin1String("model")) {
        m_model.reset(createModelNodeParser());
        return m_model.get();
    }
    if (tag == QLatin1String("name")) {
        m_name.reset(createNameNodeParser());
        return m_name.get();
    }
    if (tag == QLatin1String("value")) {
        m_value.reset(createValueNodeParser());
        return m_value.get();
    }
    if (tag == QLatin1String("pixmapName")) {
        m_pixmapName.reset(createPixmapNameNodeParser());
        return m_pixmapName.get();
    }
    if (tag == QLatin1String("selectedPixmapName")) {
        m_selectedPixmapName.reset(createPixmapNameNodeParser());
        return m_selectedPixmapName.get();
    }
    if (tag == QLatin1String("labelPixmapName")) {
        m_labelPixmapName.reset(createPixmapNameNodeParser());
        return m_labelPixmapName.get();
    }
    if (tag == QLatin1String("item")) {
        // The vector holds pointers, so its growth does not move the child parsers and those
        // handed out earlier stay valid.
        m_children.emplace_back(createItemNodeParser());
        return m_children.back().get();
    }
    return nullptr;
}

ParamNameTable::ModelNodeParser* ParamNameTable::ItemNodeParser::createModelNodeParser() {
    return new ModelNodeParser;
}

XMLHelpers::TextNodeParser* ParamNameTable::ItemNodeParser::createNameNodeParser() {
    return new XMLHelpers::TextNodeParser;
}

XMLHelpers::ValueNodeParser<int>* ParamNameTable::ItemNodeParser::createValueNodeParser() {
    return new XMLHelpers::ValueNodeParser<int>;
}

XMLHelpers::TextNodeParser* ParamNameTable::ItemNodeParser::createPixmapNameNodeParser() {
    return new XMLHelpers::TextNodeParser;
}

ParamNameTable::ItemNodeParser* ParamNameTable::ItemNodeParser::createItemNodeParser() {
    return new ItemNodeParser;
}

QString ParamNameTable::ItemNodeParser::name() const {
    return textOf(m_name);
}

int ParamNameTable::ItemNodeParser::value() const {
    // Stands for "no value given"; createItem later replaces it in children by their index.
    return m_value ? m_value->value() : -1;
}

QString ParamNameTable::ItemNodeParser::pixmapName() const {
    return textOf(m_pixmapName);
}

QString ParamNameTable::ItemNodeParser::selectedPixmapName() const {
    return textOf(m_selectedPixmapName);
}

QString ParamNameTable::ItemNodeParser::labelPixmapName() const {
    return textOf(m_labelPixmapName);
}

int ParamNameTable::ItemNodeParser::availableModels() const {
    return m_model ? m_model->models() : kAllModels;
}

const ParamNameTable::ItemNodeParser* ParamNameTable::ItemNodeParser::child(int index) const {
    if (index < 0 || index >= numOfChildren())
        return nullptr;
    return m_children[static_cast<size_t>(index)].get();
}

int ParamNameTable::modelBit(int modelType) {
    return modelType >= 0 && modelType <= 2 ? 1 << modelType : 0;
}

const QString& ParamNameTable::myxml() {
    static const QString text = [] {
        // Must come before the load, which could not open the file if the resource were not
        // registered.
        initKeyFunctionResource();
        return loadKeyFunctionText();
    }();
    return text;
}

ParamNameTable::ParamNameTable() : ParamNameTable(myxml()) {}

ParamNameTable::ParamNameTable(const QString& text) {
    QDomDocument document(QStringLiteral("mydocument"));
    if (!document.setContent(text, false))
        return;
    const QDomNode top = document.firstChild();
    if (top.isNull())
        return;
    ItemNodeParser parser;
    parser.parse(top);
    m_root.reset(createItem(parser));
}

ParamNameTable::~ParamNameTable() = default;

// Calls itself for each child, so the whole subtree is copied and does not depend on the parser
// afterwards.
ParamNameTable::Item* ParamNameTable::createItem(const ItemNodeParser& parser) const {
    auto item = std::make_unique<Item>();
    item->m_name = parser.name();
    item->m_value = parser.value();
    item->m_pixmapName = parser.pixmapName();
    item->m_selectedPixmapName = parser.selectedPixmapName();
    item->m_labelPixmapName = parser.labelPixmapName();
    item->m_models = parser.availableModels();
    item->m_children.reserve(static_cast<size_t>(parser.numOfChildren()));
    for (int i = 0; i < parser.numOfChildren(); ++i) {
        std::unique_ptr<Item> child(createItem(*parser.child(i)));
        // A child without a number takes its index among its siblings, so the third gets 2,
        // whatever numbers the others have. The root has no siblings and keeps -1.
        if (child->m_value == -1)
            child->m_value = i;
        item->m_children.push_back(std::move(child));
    }
    // The caller takes over ownership here; until then the unique_ptr frees the partly built
    // subtree if something throws.
    return item.release();
}

ParamNameTable* paramNameTable() {
    static ParamNameTable table;
    return &table;
}
