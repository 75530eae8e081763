#pragma once
// A picture library that knows a fixed set of names, for loading scene text in tests.
#include <memory>
#include <set>
#include <string>

#include "engine/services.h"

namespace zeko::testing {

class FakeSprites : public SpriteLibrary {
public:
    std::shared_ptr<Sprite> Get(std::string_view name) override {
        auto s = std::make_shared<Sprite>();
        s->name = std::string(name);
        s->builtin = true;
        return s;
    }
    bool Has(std::string_view name) const override { return m_names.count(std::string(name)) > 0; }

private:
    std::set<std::string> m_names{"RoundedRect", "Logo"};
};

} // namespace zeko::testing
