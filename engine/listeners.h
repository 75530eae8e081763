#pragma once
// A list of callbacks, as buttons, sliders and scroll areas carry them.
#include <functional>
#include <utility>
#include <vector>

namespace zeko {

template <class... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;
    // The returned id removes this listener again.
    int AddListener(Fn fn) {
        m_items.push_back({++m_next, std::move(fn)});
        return m_next;
    }
    void RemoveListener(int id) {
        std::erase_if(m_items, [id](const Item& i) { return i.id == id; });
    }
    void RemoveAllListeners() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    // Calls a snapshot, so a listener may add or remove listeners while it runs.
    void Invoke(Args... args) const {
        auto snapshot = m_items;
        for (auto& i : snapshot) i.fn(args...);
    }

private:
    struct Item {
        int id;
        Fn fn;
    };
    std::vector<Item> m_items;
    int m_next = 0;
};

} // namespace zeko
