#pragma once

// Pre-order search over a first-child / next-sibling tree (cJSON items, XML
// nodes) within a depth limit.
//
// Siblings are followed in a loop and the way back up is kept on the heap, so
// neither a long sibling chain nor a deep tree grows the call stack.

#include <vector>

/// The first node, in document order, for which match(node) holds: the start
/// node, then its descendants down to depth levels below it, then (only when
/// searchSiblings is set) the start node's following siblings and their
/// descendants. Below the start node every level is searched with its
/// siblings. Null when nothing matches or start is null.
template <typename Node, typename FirstChild, typename NextSibling, typename Match>
Node* FindInTreePreorder(Node* start, bool searchSiblings, int depth, FirstChild firstChild,
                         NextSibling nextSibling, Match match)
{
    struct Resume {
        Node* node;
        int depth;
    };
    std::vector<Resume> resume;
    Node* node = start;
    bool siblingsAllowed = searchSiblings;
    for (;;) {
        if (node == nullptr) {
            if (resume.empty())
                return nullptr;
            node = resume.back().node;
            depth = resume.back().depth;
            resume.pop_back();
            siblingsAllowed = true;
            continue;
        }
        if (match(node))
            return node;
        Node* child = firstChild(node);
        if (child != nullptr && depth > 0) {
            Node* next = siblingsAllowed ? nextSibling(node) : nullptr;
            if (next != nullptr)
                resume.push_back({next, depth});
            node = child;
            --depth;
            siblingsAllowed = true;
            continue;
        }
        node = siblingsAllowed ? nextSibling(node) : nullptr;
    }
}
