// The key function tree of the user-defined keys: every function a key can be given, the choices of
// its parameter 1 and of some choices' parameter 2, each with the number the console stores and the
// console models that offer it. Parsed once from the compiled-in XML text.
#pragma once

#include "XMLHelpers.h"

#include <QString>

#include <memory>
#include <vector>

class ParamNameTable {
public:
    class Item;
    class ItemNodeParser;

    class ItemVisitor {
    public:
        virtual ~ItemVisitor() = default;
        virtual void visit(const Item* item) = 0;
    };

    class Item {
    public:
        Item() = default;
        Item(const Item&) = delete;
        Item& operator=(const Item&) = delete;
        virtual ~Item() = default;

        const QString& name() const { return m_name; }
        void setName(const QString& name) { m_name = name; }
        int value() const { return m_value; }
        void setValue(int value) { m_value = value; }
        int availableModels() const { return m_models; }
        int numOfChildren() const { return static_cast<int>(m_children.size()); }
        // Null outside 0 to numOfChildren() - 1.
        Item* child(int index) const;
        const QString& pixmapName() const { return m_pixmapName; }
        const QString& selectedPixmapName() const { return m_selectedPixmapName; }
        const QString& labelPixmapName() const { return m_labelPixmapName; }

        // Each direct child accepts the visitor, in list order; no deeper.
        virtual void visitChildren(ItemVisitor& visitor) const;
        virtual void acceptVisitor(ItemVisitor& visitor) const;

    private:
        friend class ParamNameTable;
        QString m_name;
        QString m_pixmapName;
        QString m_selectedPixmapName;
        QString m_labelPixmapName;
        std::vector<std::unique_ptr<Item>> m_children;
        int m_value = -1;
        int m_models = 0;
    };

    class ModelNodeParser : public XMLHelpers::NodeParser {
    public:
        static const QString ModelName32;
        static const QString ModelName48;
        static const QString ModelNameES;

        void parse(const QDomNode& node) override;
        int models() const { return m_models; }
        void setModels(int models) { m_models = models; }

    private:
        int m_models = 0;
    };

    class ItemNodeParser : public XMLHelpers::NodeParser {
    public:
        NodeParser* createNodeParser(const QDomElement& element, NodeParser* asking) override;
        virtual ModelNodeParser* createModelNodeParser();
        virtual XMLHelpers::TextNodeParser* createNameNodeParser();
        virtual XMLHelpers::ValueNodeParser<int>* createValueNodeParser();
        virtual XMLHelpers::TextNodeParser* createPixmapNameNodeParser();
        virtual ItemNodeParser* createItemNodeParser();

        QString name() const;
        int value() const;
        QString pixmapName() const;
        QString selectedPixmapName() const;
        QString labelPixmapName() const;
        int availableModels() const;
        int numOfChildren() const { return static_cast<int>(m_children.size()); }
        // Null outside 0 to numOfChildren() - 1.
        const ItemNodeParser* child(int index) const;

    private:
        std::unique_ptr<ModelNodeParser> m_model;
        std::unique_ptr<XMLHelpers::TextNodeParser> m_name;
        std::unique_ptr<XMLHelpers::ValueNodeParser<int>> m_value;
        std::unique_ptr<XMLHelpers::TextNodeParser> m_pixmapName;
        std::unique_ptr<XMLHelpers::TextNodeParser> m_selectedPixmapName;
        std::unique_ptr<XMLHelpers::TextNodeParser> m_labelPixmapName;
        std::vector<std::unique_ptr<ItemNodeParser>> m_children;
    };

    // Model masks: the bit of a console model type is 1 shifted left by the type.
    static constexpr int kModel32 = 1;
    static constexpr int kModel48 = 2;
    static constexpr int kModelES = 4;
    static constexpr int kAllModels = 7;
    // The model bit of a console model type (0, 1, 2); 0 for any other type.
    static int modelBit(int modelType);

    // The compiled-in text.
    static const QString& myxml();

    // Parses the compiled-in text.
    ParamNameTable();
    // Parses the given text; a text that does not parse leaves no root.
    explicit ParamNameTable(const QString& text);
    ParamNameTable(const ParamNameTable&) = delete;
    ParamNameTable& operator=(const ParamNameTable&) = delete;
    virtual ~ParamNameTable();

    Item* rootItem() const { return m_root.get(); }
    // A new item with its whole subtree, owned by the caller.
    virtual Item* createItem(const ItemNodeParser& parser) const;

private:
    std::unique_ptr<Item> m_root;
};

// The one table, built on the first call.
ParamNameTable* paramNameTable();
