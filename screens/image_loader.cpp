#include "screens/image_loader.h"

#include "common/local_files.h"
#include "engine/services.h"

namespace zeko {

std::shared_ptr<const Texture> ImageLoader::texture(ImageCodec* codec) {
    if (m_done) return m_texture;
    if (!IsLocal()) {
        m_error = "not a local picture: " + m_address;
        return nullptr;
    }
    m_done = true;
    const std::string path = LocalPath();
    if (!FileExists(path)) {
        m_error = kNotFound;
        return nullptr;
    }
    if (!codec) {
        m_error = "no picture decoder in this scene";
        return nullptr;
    }
    auto decoded = codec->DecodeFile(path);
    if (!decoded) {
        m_error = decoded.error();
        return nullptr;
    }
    (*decoded)->source = m_address;
    m_texture = *decoded;
    return m_texture;
}

} // namespace zeko
