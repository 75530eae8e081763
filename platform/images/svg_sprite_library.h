#pragma once
// The built-in pictures: <folder>/<name>.svg (or .png), loaded on first use.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/services.h"
#include "platform/images/sprite_rasteriser.h"
#include "platform/sdl/sdl_handles.h"

namespace zeko::platform {

struct SpriteLibraryOptions {
    // Where drawn pictures are kept between launches; empty keeps none.
    std::string cacheFolder;
    // Names the build in the kept pictures' keys, so another build draws its own.
    std::string buildVersion;
    int workers = DefaultRasterWorkers();
};

class SvgSpriteLibrary : public SpriteLibrary {
public:
    // `folder` holds the pictures, e.g. the source tree's assets/sprites or an installed copy.
    explicit SvgSpriteLibrary(std::string folder, SpriteLibraryOptions options = {});

    // A vector picture's texture has the drawing's own size but no pixels until someone asks for
    // them (EnsurePixels; the codec does when it encodes one): the renderer draws the picture
    // crisp at its drawn size instead, so nothing is drawn before a frame needs it.
    std::shared_ptr<Sprite> Get(std::string_view name) override;
    bool Has(std::string_view name) const override;

    // Fills the pixels of a vector picture's texture at the drawing's own size; true when the
    // texture has its pixels (also when it had them before, or is no vector picture's).
    bool EnsurePixels(const Texture& texture);

    // The vector picture `name`, as handed out by Get, drawn at exactly width × height pixels
    // (stretched as a sprite is) with straight alpha, at once; null for a raster picture or a
    // name Get has not handed out.
    SurfacePtr Rasterise(std::string_view name, int width, int height);

    // The same picture in ARGB8888 for a frame: Ready from memory or the cache folder, or Pending
    // while a worker draws it (see SpriteRasteriser). Null-state Failed for a name Get has not
    // handed out or a raster picture.
    RasterResult Take(std::string_view name, int width, int height);
    // Waits for the pictures that Take has queued, until the deadline; true when none is left.
    bool WaitForPending(std::chrono::steady_clock::time_point deadline);
    SpriteRasteriser::Counts rasterCounts() const;

    // True for the texture of a vector picture handed out by Get, also when someone made a sprite
    // of their own from it; its name is the texture's source.
    bool IsVectorTexture(const Texture& texture) const;

    const std::string& folder() const { return m_folder; }

private:
    struct Entry {
        std::shared_ptr<const std::string> svg;  // null for a raster picture
        std::string key;                         // names the drawing: its name, text and the build
        std::shared_ptr<Texture> texture;
        std::shared_ptr<Sprite> sprite;
    };
    const Entry* Load(std::string_view name);
    const Entry* Find(std::string_view name) const;
    Entry MakeVectorEntry(std::string name, std::string svg);
    Entry MakeRasterEntry(std::string name, SurfacePtr natural);
    SpriteRasteriser& Rasteriser();

    std::string m_folder;
    SpriteLibraryOptions m_options;
    std::map<std::string, Entry, std::less<>> m_entries;
    std::set<std::string, std::less<>> m_missing;
    Entry m_fallback;
    std::unique_ptr<SpriteRasteriser> m_rasteriser;   // started with the first picture a frame asks for
};

// Names are plain identifiers, so a name can never reach outside the folder.
bool IsSpriteName(std::string_view name);

} // namespace zeko::platform
