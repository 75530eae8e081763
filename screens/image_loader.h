#pragma once
// A picture load started on an address, as the media tables and the lists hold them. A "file://"
// address is read as a raw local path and decoded the first time the picture is asked for, so a
// rebuild that starts thousands of loaders stays cheap and a picture nobody opens is never read.
// Any other address (a streamed picture on the content server) is fetched by whoever shows it.
#include <memory>
#include <string>

#include "engine/texture.h"

namespace zeko {

class ImageCodec;

class ImageLoader {
public:
    // The text a load of a missing local file ends with, as list builders test it.
    static constexpr const char* kNotFound = "404 Not Found";

    explicit ImageLoader(std::string address) : m_address(std::move(address)) {}

    const std::string& address() const { return m_address; }
    bool IsLocal() const { return m_address.rfind("file://", 0) == 0; }
    // The raw path of a "file://" address; empty for any other address.
    std::string LocalPath() const { return IsLocal() ? m_address.substr(7) : std::string(); }

    // The decoded picture, or null: a missing file ends with kNotFound, an address that is not
    // local or a picture that does not decode with their own text in error().
    std::shared_ptr<const Texture> texture(ImageCodec* codec);
    const std::string& error() const { return m_error; }
    // The load has been carried out (successfully or not).
    bool done() const { return m_done; }

private:
    std::string m_address;
    std::shared_ptr<const Texture> m_texture;
    std::string m_error;
    bool m_done = false;
};

using ImageLoaderPtr = std::shared_ptr<ImageLoader>;

inline ImageLoaderPtr StartImageLoader(std::string address) { return std::make_shared<ImageLoader>(std::move(address)); }

} // namespace zeko
