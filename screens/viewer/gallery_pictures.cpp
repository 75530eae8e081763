// The gallery's pictures: the preparation when a target opens, the tasks that fill the slots when
// a picture is decoded, the window of decoded pictures around the shown one, and the release when
// the target closes. The pictures decode on the worker threads of PictureLoads.
#include <filesystem>

#include "common/local_files.h"
#include "device/simple_rotation_loading.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "screens/modal_window.h"
#include "screens/viewer/viewer_texts.h"
#include "screens/picture_loads.h"
#include "screens/screen_helpers.h"

namespace zeko {

using namespace screens;

namespace {

bool IsPlaceholderLoader(const ImageLoaderPtr& loader) { return !loader || loader->address() == "0"; }

}  // namespace

// The pool joins its workers before the tables (and their loaders) go.
ModalWindow::~ModalWindow() = default;

void ModalWindow::BindGallery(Element& root) {
    Binder v(root);
    GalleryPanel = v.Element("GalleryPanel");
    BlackGalleryPanel = v.Element("BlackGalleryPanel");
    ARFArtworkImage = v.AspectRatioFitter("ARFArtworkImage");
    ARFArtworkImageElement = ARFArtworkImage ? &ARFArtworkImage->element() : nullptr;
    SafeAreaFitter1 = v.Element("SafeAreaFitter1");
    DescriptionOfEachGallery = v.Text("DescriptionOfEachGallery");
    GalleryTextForEachPic = v.Text("GalleryTextForEachPic");
    DescriptionOfEachGalleryFullscreen = v.Element("DescriptionOfEachGalleryFullscreen");
    GalleryLoadingSpinner = v.Element("GalleryLoadingSpinner");
    // It turns in steps, as the download panel's spinner does.
    if (GalleryLoadingSpinner) GalleryLoadingSpinner->AddComponent<SimpleRotationLoading>()->_mainIcon = GalleryLoadingSpinner;
    if (Element* panel = root.Find("AllGalleryPanel")) m_galleryPanelBottom = panel->rt.offsetMin().y;
    if (!v.ok()) {
        std::string names;
        for (const auto& name : v.missing()) names += (names.empty() ? "" : ", ") + name;
        Log("ModalWindow: gallery elements not in the scene: " + names);
    }
}

PictureLoads& ModalWindow::pictureLoads() {
    if (!m_pictureLoads) {
        std::string cache = scene().application().temporaryCachePath;
        if (cache.empty()) cache = (std::filesystem::temp_directory_path() / "zeko-guide").string();
        m_pictureLoads = std::make_unique<PictureLoads>(Codec(), http, cache);
    }
    return *m_pictureLoads;
}

void ModalWindow::StartBackgroundPictureLoads() {
    // The pictures a target shows first, then the galleries' pictures. Server-stored pictures are
    // fetched only when their target opens: a room's whole picture stock is not worth the
    // visitor's data plan.
    std::vector<ImageLoaderPtr> loaders;
    for (const auto& table : {&WWWPreviewImage, &WWWAudioImage})
        for (const ImageLoaderPtr& loader : *table)
            if (loader && loader->IsLocal()) loaders.push_back(loader);
    for (const auto& pictures : WWWGaleryImage)
        for (const LoaderPair& pair : pictures)
            if (pair[0] && pair[0]->IsLocal()) loaders.push_back(pair[0]);
    if (!loaders.empty()) pictureLoads().StartAll(loaders, LoadPriority::Background);
}

void ModalWindow::ShowArtwork(const std::shared_ptr<Sprite>& sprite) {
    Show(GalleryLoadingSpinner, !sprite);
    Image* artwork = ImageOf(ArtworkImage);
    if (!artwork) return;
    artwork->enabled = bool(sprite);
    artwork->sprite = sprite ? sprite : imgFavoriteNotExists;
    if (ARFArtworkImage && sprite && sprite->rect.height > 0) ARFArtworkImage->aspectRatio = sprite->rect.width / sprite->rect.height;
}

void ModalWindow::ReleaseGalleryPictures() {
    for (TaskHandle& task : m_galleryTasks) StopTask(task);
    m_galleryTasks.clear();
    StopTask(m_galleryArfTask);
    ShowArtwork(imgFavoriteNotExists);
    for (auto& slot : introImagesGallery) slot = nullptr;
    if (m_galleryRow >= 0 && m_galleryRow < int(WWWGaleryImage.size()))
        for (const LoaderPair& pair : WWWGaleryImage[m_galleryRow])
            if (pair[0]) {
                std::shared_ptr<const void> pixels = pair[0]->picture();
                pair[0]->Release();
                if (pixels && m_pictureLoads) m_pictureLoads->Dispose(std::move(pixels));
            }
    m_galleryRow = -1;
    m_shownGalleryPicture = -1;
}

void ModalWindow::PrepareGallery(int targetRow) {
    ReleaseGalleryPictures();
    current_Picture_gallery = 0;
    countGalleryObject = 0;
    introImagesGallery.clear();
    introImagesTextGallery.clear();
    introImagesTITLEGallery.clear();
    m_galleryTextsRead.clear();
    if (targetRow < 0 || targetRow >= int(TargetsList->size()) || targetRow >= int(WWWGaleryImage.size())) return;
    if (Field((*TargetsList)[targetRow], intVisibilityGallery) != strActiv) return;

    m_galleryRow = targetRow;
    const std::vector<LoaderPair>& pictures = WWWGaleryImage[targetRow];
    const int n = int(pictures.size());
    introImagesGallery.assign(n, nullptr);
    introImagesTextGallery.assign(n, std::string());
    introImagesTITLEGallery.assign(n, std::string());
    m_galleryTextsRead.assign(n, false);
    m_galleryTasks.assign(n, TaskHandle());

    const std::string summary = targetRow < int(WWWPicturesSumDescription.size()) ? ReadViewerText(WWWPicturesSumDescription[targetRow]) : "";
    Show(ImgDescGallery, !summary.empty());
    if (GalleryTextDescription) GalleryTextDescription->text = summary;
    if (DescriptionOfEachGallery) DescriptionOfEachGallery->text.clear();
    if (GalleryTextForEachPic) GalleryTextForEachPic->text.clear();

    // The texts of 200 pictures are 400 file reads: they are read when their picture is first
    // shown, so the open stays within its frame.
    for (int k = 0; k < n; ++k) {
        const ImageLoaderPtr& first = pictures[k][0];
        if (!first || first->error() == ImageLoader::kNotFound) introImagesGallery[k] = imgFavoriteNotExists;
        ++countGalleryObject;
    }
    if (n == 0) return;
    const ImageLoaderPtr& first = pictures[0][0];
    if (!first || first->error() == ImageLoader::kNotFound) {
        ShowArtwork(imgFavoriteNotExists);
    } else {
        ShowArtwork(first->picture() ? Sprite::FromTexture(first->picture(), first->address()) : nullptr);
        pictureLoads().Start(first, LoadPriority::Foreground);
        m_galleryArfTask = StartTask(_streamPictureGalleryARF(first, ARFArtworkImage, ImageOf(ArtworkImage)));
    }
    m_shownGalleryPicture = 0;
    LoadGalleryTexts(0);
    Show(ImgDescOfEachGallery, !introImagesTITLEGallery[0].empty());
    if (DescriptionOfEachGallery) DescriptionOfEachGallery->text = introImagesTITLEGallery[0];
    if (GalleryTextForEachPic) GalleryTextForEachPic->text = introImagesTextGallery[0] + "\n\n\n\n";
    KeepGalleryPicturesAround(0);
}

void ModalWindow::LoadGalleryTexts(int k) {
    if (m_galleryRow < 0 || k < 0 || k >= int(m_galleryTextsRead.size()) || m_galleryTextsRead[k]) return;
    m_galleryTextsRead[k] = true;
    const LoaderPair& pair = WWWGaleryImage[m_galleryRow][k];
    // The local copy: the picture itself, or for a streamed picture the copy its second loader names.
    const ImageLoaderPtr& local = IsPlaceholderLoader(pair[1]) ? pair[0] : pair[1];
    if (!local || !local->IsLocal()) return;
    // The text lies beside the picture under the same name with ".txt", the title with "TITLE" in
    // front of that name.
    std::filesystem::path text = local->LocalPath();
    text.replace_extension(".txt");
    std::filesystem::path title = text.parent_path() / ("TITLE" + text.filename().string());
    introImagesTextGallery[k] = ReadViewerText(text.string());
    introImagesTITLEGallery[k] = ReadViewerText(title.string());
}

void ModalWindow::StartGalleryPicture(int k) {
    if (m_galleryRow < 0 || k < 0 || k >= int(introImagesGallery.size()) || introImagesGallery[k]) return;
    const ImageLoaderPtr& loader = WWWGaleryImage[m_galleryRow][k][0];
    if (!loader || m_galleryTasks[k].running()) return;
    pictureLoads().Start(loader, LoadPriority::Foreground);
    m_galleryTasks[k] = StartTask(_streamPictureGallery(loader, k));
}

void ModalWindow::KeepGalleryPicturesAround(int index) {
    const int n = int(introImagesGallery.size());
    if (m_galleryRow < 0 || n == 0) return;
    const auto near = [&](int k) {
        // Stepping right from the last picture shows the first, so the window wraps.
        const int d = std::abs(k - index);
        return std::min(d, n - d) <= kGalleryKeep;
    };
    for (int k = 0; k < n; ++k) {
        const ImageLoaderPtr& loader = WWWGaleryImage[m_galleryRow][k][0];
        if (!loader || introImagesGallery[k] == imgFavoriteNotExists) continue;
        if (near(k)) {
            StartGalleryPicture(k);
        } else if (introImagesGallery[k] || loader->picture() || loader->loading()) {
            StopTask(m_galleryTasks[k]);
            std::shared_ptr<const void> pixels = loader->picture();
            loader->Release();
            introImagesGallery[k] = nullptr;
            pictureLoads().Dispose(std::move(pixels));
        }
    }
}

Task<> ModalWindow::_streamPictureGallery(ImageLoaderPtr loader, int k) {
    // The loader lives in the frame's parameter; g++ 12 mishandles a lambda that copies a
    // shared pointer inside a co_await expression (it releases the copy twice).
    const ImageLoader* waited = loader.get();
    co_await WaitUntil([waited] { return waited->done(); });
    if (k >= int(introImagesGallery.size())) co_return;
    if (loader->picture()) {
        introImagesGallery[k] = Sprite::FromTexture(loader->picture(), loader->address());
    } else {
        LogError("gallery picture " + loader->address() + ": " + loader->error());
        introImagesGallery[k] = imgFavoriteNotExists;
    }
    // The picture arrived while it is shown: it takes the spinner's place.
    if (k == m_shownGalleryPicture) ShowArtwork(introImagesGallery[k]);
}

Task<> ModalWindow::_streamPictureGalleryARF(ImageLoaderPtr loader, AspectRatioFitter* fitter, Image* element) {
    // The loader lives in the frame's parameter; g++ 12 mishandles a lambda that copies a
    // shared pointer inside a co_await expression (it releases the copy twice).
    const ImageLoader* waited = loader.get();
    co_await WaitUntil([waited] { return waited->done(); });
    // The user may have stepped on meanwhile; the big picture then shows another slot.
    if (m_shownGalleryPicture != 0) co_return;
    if (loader->picture()) {
        auto sprite = Sprite::FromTexture(loader->picture(), loader->address());
        if (!introImagesGallery.empty()) introImagesGallery[0] = sprite;
        if (element) {
            element->enabled = true;
            element->sprite = sprite;
        }
        if (fitter && loader->picture()->height > 0) fitter->aspectRatio = float(loader->picture()->width) / loader->picture()->height;
    } else {
        LogError("gallery picture " + loader->address() + ": " + loader->error());
        if (!introImagesGallery.empty()) introImagesGallery[0] = imgFavoriteNotExists;
        if (element) {
            element->enabled = true;
            element->sprite = imgFavoriteNotExists;
        }
    }
    Show(GalleryLoadingSpinner, false);
}

} // namespace zeko
