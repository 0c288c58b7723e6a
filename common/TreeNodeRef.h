#pragma once

#include <utility>

/// Holds one node of a parsed tree, owning it or only referring to it.
///
/// An owning holder frees the node with Free in Release() and when it dies;
/// the tree libraries' free takes the node's subtree and its following
/// siblings with it, so only whole documents (or detached nodes) should be
/// owned. A non-owning holder never frees anything; searches hand out
/// sub-nodes that way. One thread at a time, as for the tree it points into.
template <typename Node, void (*Free)(Node*)> class TreeNodeRef {
public:
    TreeNodeRef() = default;
    TreeNodeRef(Node* node, bool owns) : m_node(node), m_owns(owns) {}
    ~TreeNodeRef() { Release(); }

    TreeNodeRef(const TreeNodeRef&) = delete;
    TreeNodeRef& operator=(const TreeNodeRef&) = delete;
    TreeNodeRef(TreeNodeRef&& other) noexcept
        : m_node(std::exchange(other.m_node, nullptr)), m_owns(std::exchange(other.m_owns, false))
    {
    }
    TreeNodeRef& operator=(TreeNodeRef&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_node = std::exchange(other.m_node, nullptr);
            m_owns = std::exchange(other.m_owns, false);
        }
        return *this;
    }

    /// Frees the node when owned, then forgets it.
    void Release()
    {
        if (m_owns && m_node != nullptr)
            Free(m_node);
        m_node = nullptr;
    }

    Node* Get() const { return m_node; }
    bool Owns() const { return m_owns; }

private:
    Node* m_node = nullptr;
    bool m_owns = false;
};
