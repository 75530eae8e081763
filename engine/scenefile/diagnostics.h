#pragma once
// Problems found while loading scene files, each with its file, line and element path.
#include <cstddef>
#include <string>
#include <vector>

namespace zeko::scenefile {

struct Where {
    std::string file;
    int line = 0;          // 1-based; 0 when unknown
    std::string path;      // element path ("Canvas/Panel/Title"); empty outside elements
};

class Diagnostics {
public:
    void Add(const Where& where, const std::string& message);
    bool empty() const { return m_lines.empty(); }
    // One line per problem, the first ones only when there are very many.
    std::string Text() const;

private:
    std::vector<std::string> m_lines;
};

} // namespace zeko::scenefile
