#pragma once

// IStockTree: the tree of a stock pane as the loaders and counters see it.
// Nodes are opaque handles (0: none); each node carries a text and an
// integer data. The window code adapts its tree control to it, tests use a
// tree in memory.

#include <cstdint>
#include <string>
#include <vector>

using StockTreeNode = std::uintptr_t;

class IStockTree {
public:
    virtual ~IStockTree() = default;
    /// A new last child of parent; 0 when it cannot be inserted.
    virtual StockTreeNode AppendItem(StockTreeNode parent, const std::wstring& text, int data) = 0;
    /// A new first child of parent; 0 when it cannot be inserted.
    virtual StockTreeNode InsertFirstItem(StockTreeNode parent, const std::wstring& text,
                                          int data) = 0;
    virtual void DeleteChildren(StockTreeNode node) = 0;
    virtual void Expand(StockTreeNode node) = 0;
    virtual std::vector<StockTreeNode> Children(StockTreeNode node) const = 0;
    virtual std::wstring GetText(StockTreeNode node) const = 0;
    virtual void SetText(StockTreeNode node, const std::wstring& text) = 0;
    virtual int GetData(StockTreeNode node) const = 0;
};
