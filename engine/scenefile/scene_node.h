#pragma once
// The parsed form of a scene file: a tree of maps, lists and texts with their line numbers, as
// YAML gives it, held in one compact store per file. The loader reads only this form, so a file
// parsed once (see scene_cache.h) is never run through the YAML parser again.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zeko::scenefile {

struct NodeData;

// A handle to a node of a NodeTree; a default handle is an undefined node (a missing key).
class Node {
public:
    enum class Kind : std::uint8_t { Null, Scalar, Sequence, Map };

    Node() = default;
    explicit Node(const NodeData* data) : m_data(data) {}

    bool IsDefined() const { return m_data != nullptr; }
    bool IsNull() const;
    bool IsScalar() const;
    bool IsSequence() const;
    bool IsMap() const;
    // The text of a scalar; empty for anything else.
    const std::string& Scalar() const;
    // Items of a list, entries of a map.
    std::size_t size() const;
    Node operator[](std::size_t i) const;   // a list's item; undefined out of range
    const std::vector<Node>& items() const;
    const std::vector<std::pair<Node, Node>>& entries() const;
    // 1-based line in its file; 0 when unknown.
    int Line() const;
    // Names the node within its tree (its place in the file), for maps keyed by node.
    int Id() const;
    const NodeData* data() const { return m_data; }

private:
    const NodeData* m_data = nullptr;
};

struct NodeData {
    Node::Kind kind = Node::Kind::Null;
    int line = 0;
    int id = 0;
    std::string scalar;
    std::vector<Node> items;
    std::vector<std::pair<Node, Node>> entries;
};

// Owns a file's nodes; handles stay valid as long as the tree.
class NodeTree {
public:
    NodeTree() = default;
    NodeTree(const NodeTree&) = delete;
    NodeTree& operator=(const NodeTree&) = delete;
    NodeTree(NodeTree&&) = default;
    NodeTree& operator=(NodeTree&&) = default;

    NodeData& Add(Node::Kind kind, int line);
    Node root() const { return m_nodes.empty() ? Node() : Node(&m_nodes.front()); }

    // The compact form: bytes that Read turns back into the same tree (kinds, texts, lines).
    std::string Write() const;
    // Nullopt when the bytes are not a whole tree of this format.
    static std::optional<NodeTree> Read(std::string_view bytes);

private:
    std::deque<NodeData> m_nodes;   // the root first
};

// Parses YAML text into a tree; the error says why and where (line) on failure.
struct ParsedYaml {
    std::optional<NodeTree> tree;
    std::string error;
    int errorLine = 0;
};
ParsedYaml ParseYaml(const std::string& text);

} // namespace zeko::scenefile
