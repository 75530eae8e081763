/*
 * Holds a scene file as a tree of NodeData and converts it from YAML and to and from a compact
 * byte form. ParseYaml runs yaml-cpp and Convert copies its result into a NodeTree; Write and Read
 * handle the bytes through WriteNode and ReadNode, which must agree on the order of fields. Both
 * ways of building a tree add a parent before its children, because root() is simply the first
 * node. Nodes point at each other inside the tree's deque, whose elements stay in place as it
 * grows.
 */
#include "engine/scenefile/scene_node.h"

#include <cstring>
#include <functional>

#include <yaml-cpp/yaml.h>

namespace zeko::scenefile {

namespace {

// Shared empty values, so that the accessors can return a reference even for an undefined node or
// one of another kind.
const std::string kEmpty;
const std::vector<Node> kNoItems;
const std::vector<std::pair<Node, Node>> kNoEntries;

// "ZKSCENE" and the format's number; a tree of another format is not read.
constexpr char kMagic[8] = {'Z', 'K', 'S', 'C', 'E', 'N', 'E', '1'};
// Deeper than any scene file; bounds the reader's recursion on damaged bytes.
constexpr int kMaxDepth = 256;

// Writes seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes
// 0xAC 0x02, and a value below 128 takes one byte.
void PutNumber(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out += char(v & 0x7F | 0x80);
        v >>= 7;
    }
    out += char(v);
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    bool Number(std::uint64_t& v) {
        v = 0;
        // Ten bytes are enough for 64 bits; a tenth byte that still announces another is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            if (m_at >= m_bytes.size()) return false;
            auto b = std::uint8_t(m_bytes[m_at++]);
            v |= std::uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool Text(std::string& out) {
        std::uint64_t n = 0;
        // The length is compared with what is left rather than added to m_at, since a huge damaged
        // length could wrap the sum around.
        if (!Number(n) || n > m_bytes.size() - m_at) return false;
        out.assign(m_bytes.substr(m_at, n));
        m_at += n;
        return true;
    }
    bool AtEnd() const { return m_at == m_bytes.size(); }
    std::size_t left() const { return m_bytes.size() - m_at; }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

void WriteNode(std::string& out, const Node& n) {
    const NodeData& d = *n.data();
    out += char(d.kind);
    PutNumber(out, std::uint64_t(d.line));
    PutNumber(out, std::uint64_t(d.id));
    switch (d.kind) {
    case Node::Kind::Null: break;
    case Node::Kind::Scalar:
        PutNumber(out, d.scalar.size());
        out += d.scalar;
        break;
    case Node::Kind::Sequence:
        PutNumber(out, d.items.size());
        for (const Node& item : d.items) WriteNode(out, item);
        break;
    case Node::Kind::Map:
        PutNumber(out, d.entries.size());
        for (const auto& [key, value] : d.entries) {
            WriteNode(out, key);
            WriteNode(out, value);
        }
        break;
    }
}

std::optional<Node> ReadNode(Reader& in, NodeTree& tree, int depth) {
    if (depth > kMaxDepth || in.left() == 0) return std::nullopt;
    std::uint64_t kind = 0, line = 0, id = 0, count = 0;
    // The kind is checked before it is cast to the enum, and the limits on line and id keep both
    // within an int.
    if (!in.Number(kind) || kind > std::uint64_t(Node::Kind::Map) || !in.Number(line) || !in.Number(id) || line > 1u << 30 ||
        id > 1u << 30)
        return std::nullopt;
    // Added before its children are read, which makes the outermost node the root. The reference
    // stays valid while the recursion adds more nodes to the deque.
    NodeData& d = tree.Add(Node::Kind(kind), int(line));
    d.id = int(id);
    switch (d.kind) {
    case Node::Kind::Null: break;
    case Node::Kind::Scalar:
        if (!in.Text(d.scalar)) return std::nullopt;
        break;
    case Node::Kind::Sequence:
        // Every node takes at least three bytes, so a count beyond that is damage.
        if (!in.Number(count) || count > in.left() / 3) return std::nullopt;
        d.items.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            auto item = ReadNode(in, tree, depth + 1);
            if (!item) return std::nullopt;
            d.items.push_back(*item);
        }
        break;
    case Node::Kind::Map:
        // An entry is two nodes, so at least six bytes: with 11 bytes left a count of 2 is
        // refused. Checking first keeps a damaged count from reserving a huge amount of memory.
        if (!in.Number(count) || count > in.left() / 6) return std::nullopt;
        d.entries.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            auto key = ReadNode(in, tree, depth + 1);
            if (!key) return std::nullopt;
            auto value = ReadNode(in, tree, depth + 1);
            if (!value) return std::nullopt;
            d.entries.emplace_back(*key, *value);
        }
        break;
    }
    return Node(&d);
}

Node Convert(const YAML::Node& y, NodeTree& tree) {
    const YAML::Mark mark = y.Mark();
    Node::Kind kind = y.IsScalar() ? Node::Kind::Scalar : y.IsSequence() ? Node::Kind::Sequence : y.IsMap() ? Node::Kind::Map
                                                                                                           : Node::Kind::Null;
    // yaml-cpp counts lines from 0, while messages and Line() count from 1, with 0 for unknown.
    NodeData& d = tree.Add(kind, mark.is_null() ? 0 : mark.line + 1);
    d.id = mark.is_null() ? -1 : mark.pos;
    if (kind == Node::Kind::Scalar) {
        d.scalar = y.Scalar();
    } else if (kind == Node::Kind::Sequence) {
        for (const auto& item : y) d.items.push_back(Convert(item, tree));
    } else if (kind == Node::Kind::Map) {
        for (const auto& kv : y) {
            // Converted in a statement of its own, because the order in which one call's arguments
            // are evaluated is not fixed and the key should be added before its value.
            Node key = Convert(kv.first, tree);
            d.entries.emplace_back(key, Convert(kv.second, tree));
        }
    }
    return Node(&d);
}

} // namespace

// An undefined node is not null: it fails all four kind tests, while a key written without a value
// does give a null node.
bool Node::IsNull() const { return m_data && m_data->kind == Kind::Null; }
bool Node::IsScalar() const { return m_data && m_data->kind == Kind::Scalar; }
bool Node::IsSequence() const { return m_data && m_data->kind == Kind::Sequence; }
bool Node::IsMap() const { return m_data && m_data->kind == Kind::Map; }
const std::string& Node::Scalar() const { return IsScalar() ? m_data->scalar : kEmpty; }
std::size_t Node::size() const { return IsSequence() ? m_data->items.size() : IsMap() ? m_data->entries.size() : 0; }
Node Node::operator[](std::size_t i) const { return IsSequence() && i < m_data->items.size() ? m_data->items[i] : Node(); }
const std::vector<Node>& Node::items() const { return IsSequence() ? m_data->items : kNoItems; }
const std::vector<std::pair<Node, Node>>& Node::entries() const { return IsMap() ? m_data->entries : kNoEntries; }
int Node::Line() const { return m_data ? m_data->line : 0; }
int Node::Id() const { return m_data ? m_data->id : -1; }

// The id stays 0 until the caller sets it, as both Convert and ReadNode do right after.
NodeData& NodeTree::Add(Node::Kind kind, int line) {
    NodeData& d = m_nodes.emplace_back();
    d.kind = kind;
    d.line = line;
    return d;
}

std::string NodeTree::Write() const {
    std::string out(kMagic, sizeof kMagic);
    // A tree without nodes is written as the magic alone, which Read turns back into an empty
    // tree.
    if (!m_nodes.empty()) WriteNode(out, root());
    return out;
}

std::optional<NodeTree> NodeTree::Read(std::string_view bytes) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
    NodeTree tree;
    Reader in(bytes.substr(sizeof kMagic));
    if (in.AtEnd()) return tree;
    // Bytes left over after the root count as damage, just as missing ones do.
    if (!ReadNode(in, tree, 0) || !in.AtEnd()) return std::nullopt;
    return tree;
}

ParsedYaml ParseYaml(const std::string& text) {
    ParsedYaml parsed;
    try {
        YAML::Node root = YAML::Load(text);
        NodeTree tree;
        Convert(root, tree);
        // Set only once the whole conversion is done. After a YAML exception the tree stays empty,
        // and that is how callers tell failure.
        parsed.tree = std::move(tree);
    } catch (const YAML::Exception& e) {
        parsed.error = e.msg;
        parsed.errorLine = e.mark.is_null() ? 0 : e.mark.line + 1;
    }
    return parsed;
}

} // namespace zeko::scenefile
