#pragma once
// A picture load started on an address, as the media tables and the lists hold them.
//
// Two ways to load. The lists ask for texture(codec), which decodes a "file://" picture on the
// calling thread the first time (a rebuild that creates thousands of loaders stays cheap, and a
// picture nobody shows is never read). The viewer's pictures are started instead: PictureLoads::Start
// hands the load to its worker pool (a server address is fetched into the cache folder
// first), and the decoded picture arrives on the main thread in a later frame (done() turns
// true). Release drops the pixels again once nothing shows them.
//
// A list's picture is kept at the size it is drawn at (PictureLoads::Fit): once the renderer has
// drawn it smaller than its own size, a worker decodes it again at that size, and the sprites
// made with MakeSprite take the smaller copy, so the full-size pixels go; drawn larger again, it
// is decoded larger again (at most at its own size), so it stays crisp at its drawn size.
//
// Every member is used on the main thread only; the workers see nothing but a weak pointer and
// the path, so a loader can be dropped while its picture still decodes.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/result.h"
#include "engine/texture.h"

namespace zeko {

class ImageCodec;
class PictureLoads;

enum class LoadPriority {
    Background,  // started with the media tables: decoded while the memory budget allows
    Foreground,  // a picture of the open target: decoded first, whatever the budget
};

class ImageLoader {
public:
    // The text a load of a missing local file ends with, as the list builders and the gallery test it.
    static constexpr const char* kNotFound = "404 Not Found";

    explicit ImageLoader(std::string address) : m_address(std::move(address)) {}
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    const std::string& address() const { return m_address; }
    bool IsLocal() const { return m_address.rfind("file://", 0) == 0; }
    bool IsRemote() const { return m_address.rfind("http://", 0) == 0 || m_address.rfind("https://", 0) == 0; }
    // The raw path of a "file://" address; empty for any other address.
    std::string LocalPath() const { return IsLocal() ? m_address.substr(7) : std::string(); }

    // The decoded picture, decoding a local file on this thread when no load has finished yet; a
    // missing file ends with kNotFound, an address that is not local or a picture that does not
    // decode with their own text in error().
    std::shared_ptr<const Texture> texture(ImageCodec* codec);
    // The picture of a finished load, without loading; null before, and after a failed load.
    const std::shared_ptr<const Texture>& picture() const { return m_texture; }
    const std::string& error() const { return m_error; }
    // The load has been carried out (successfully or not).
    bool done() const { return m_done; }
    // Handed to the pool and not finished yet.
    bool loading() const { return m_loading; }

    // Forgets the picture (and a load in flight); the next Start loads again. A failed load keeps
    // its error: its file does not change while the tables stand.
    void Release();

    // A sprite of the whole picture (which must have been loaded); it follows the picture when
    // PictureLoads::Fit decodes it at its drawn size.
    std::shared_ptr<Sprite> MakeSprite(Vec2 pivot);
    // A sprite MakeSprite made is still in use.
    bool HasSprites() const;
    // The picture's own size, also once the copy held is a smaller one; 0 × 0 before a load.
    int naturalWidth() const { return m_naturalWidth; }
    int naturalHeight() const { return m_naturalHeight; }

private:
    // PictureLoads starts the load (PictureLoads::Start) and finishes it on the main thread.
    friend class PictureLoads;
    // `countedBytes`: what the worker already added to the pool's count for this picture; the
    // loader takes them over. False when the outcome is stale (the caller then takes them back).
    bool Finish(std::uint64_t generation, Result<std::shared_ptr<Texture>> outcome, std::int64_t countedBytes = 0);
    void Hold(std::shared_ptr<const Texture> texture, std::int64_t countedBytes = 0);
    // The picture at its own size has arrived: its size is the natural one.
    void HoldNatural(std::shared_ptr<const Texture> texture, std::int64_t countedBytes = 0);
    // A copy at another size of the picture held, for the loader and its sprites.
    void Refit(std::shared_ptr<Texture> copy);

    std::string m_address;
    std::shared_ptr<const Texture> m_texture;
    std::string m_error;
    bool m_done = false;
    bool m_loading = false;
    LoadPriority m_priority = LoadPriority::Background;
    // Bumped by every Start and Release, so an outcome of an earlier load is recognised and dropped.
    std::uint64_t m_generation = 0;
    // The pool's count of decoded bytes held; this loader's share leaves it with the picture.
    std::shared_ptr<std::atomic<std::int64_t>> m_heldBytes;
    // Set when the load in flight is no longer wanted, so a worker skips it instead of decoding.
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    std::int64_t m_bytes = 0;
    int m_naturalWidth = 0, m_naturalHeight = 0;
    std::vector<std::weak_ptr<Sprite>> m_sprites;
};

using ImageLoaderPtr = std::shared_ptr<ImageLoader>;

// The bytes a decoded picture takes in memory (RGBA), as the pool's budget counts them.
std::int64_t PictureBytes(const Texture& texture);

inline ImageLoaderPtr StartImageLoader(std::string address) { return std::make_shared<ImageLoader>(std::move(address)); }

} // namespace zeko
