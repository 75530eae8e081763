#pragma once
// A parsed YAML file of the content folder that knows its name, so every complaint says where it
// is: "groups/26/rooms/122/room.yaml:14: targets[2].videos[0].storage: unknown value ...".
#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ContentModel.h"

namespace zeko::server {

// Loading stops at the first fault; the message names the file and the field. It never leaves
// the loader, which turns it into an error result.
struct LoadError {
    std::string message;
};

[[noreturn]] void Refuse(std::string message);

class YamlDoc {
public:
    YamlDoc(const std::filesystem::path& absolute, std::string display);

    const YAML::Node& Root() const { return m_root; }

    [[noreturn]] void Fail(const YAML::Node& at, const std::string& field, const std::string& problem) const;
    // Refuses keys outside the allowed set; a typo never goes silently.
    void CheckKeys(const YAML::Node& map, const std::string& where, std::initializer_list<std::string_view> allowed) const;
    static std::string Join(const std::string& where, std::string_view key);

    // A single value as text (checked for UTF-8 and the protocol's separators); empty when missing or null.
    std::string Text(const YAML::Node& map, std::string_view key, const std::string& where, bool required = false) const;
    std::string Value(const YAML::Node& node, const std::string& field, bool required = false) const;
    std::string Id(const YAML::Node& map, std::string_view key, const std::string& where) const;
    // "1" or "0"; the default when missing.
    std::string Flag(const YAML::Node& map, std::string_view key, const std::string& where, bool fallback = false) const;
    // One of the given names, mapped to its wire value.
    std::string Choice(const YAML::Node& map, std::string_view key, const std::string& where,
                       std::initializer_list<std::pair<std::string_view, std::string_view>> choices, std::string_view fallback) const;
    std::optional<Published> Date(const YAML::Node& map, std::string_view key, const std::string& where) const;
    // A list (missing: empty); each element handed to visit with its field path.
    void List(const YAML::Node& map, std::string_view key, const std::string& where,
              const std::function<void(const YAML::Node&, const std::string&)>& visit) const;
    std::vector<std::string> IdList(const YAML::Node& map, std::string_view key, const std::string& where) const;

private:
    std::string m_display;
    YAML::Node m_root;
};

} // namespace zeko::server
