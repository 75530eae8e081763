#pragma once
// The built-in pictures: <folder>/<name>.svg (or .png), loaded on first use.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/services.h"
#include "platform/sdl/sdl_handles.h"

namespace zeko::platform {

class SvgSpriteLibrary : public SpriteLibrary {
public:
    // `folder` holds the pictures, e.g. the source tree's assets/sprites or an installed copy.
    explicit SvgSpriteLibrary(std::string folder);

    // Vector pictures come with a texture at the drawing's own size, so code that reads pixels
    // (sharing, encoding) has them; the renderer redraws them crisp at their drawn size.
    std::shared_ptr<Sprite> Get(std::string_view name) override;
    bool Has(std::string_view name) const override;

    // The vector picture `name`, as handed out by Get, drawn at exactly width × height pixels
    // (stretched as a sprite is) with straight alpha; null for a raster picture or a name Get has
    // not handed out.
    SurfacePtr Rasterise(std::string_view name, int width, int height);

    // True for the texture of a vector picture handed out by Get, also when someone made a sprite
    // of their own from it; its name is the texture's source.
    bool IsVectorTexture(const Texture& texture) const;

    const std::string& folder() const { return m_folder; }

private:
    struct Entry {
        std::string svg;  // empty for a raster picture
        std::shared_ptr<Sprite> sprite;
    };
    const Entry* Load(std::string_view name);
    Entry MakeEntry(std::string name, std::string svg, SurfacePtr natural);

    std::string m_folder;
    std::map<std::string, Entry, std::less<>> m_entries;
    std::set<std::string, std::less<>> m_missing;
    Entry m_fallback;
};

// Names are plain identifiers, so a name can never reach outside the folder.
bool IsSpriteName(std::string_view name);

} // namespace zeko::platform
