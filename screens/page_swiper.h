#pragma once
// PageSwiper, the simpler top-news pager: up to six pages of featured targets (picture and title)
// that follow a sideways drag and on release jump by fixed offsets; no dots, no page bounds, no
// taps.
#include <array>
#include <string>

#include "common/string_table.h"
#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/pointer.h"
#include "engine/result.h"
#include "screens/image_loader.h"

namespace zeko {

class Element;
class ModalWindow;
class PrepareTargetFeatures;

class PageSwiper final : public Behaviour, public IDragHandler, public IEndDragHandler {
public:
    static constexpr int kPages = 6;
    // Release jumps in layout units: the first move off the first page, and every other.
    static constexpr float kFirstMove = 850;
    static constexpr float kMove = 1050;

    Vec3 panelLocation{};
    float percentThreshold = 0.2f;
    bool firstTime = false;
    Element* TopNewsPageHolder = nullptr;
    std::array<Element*, kPages> _TopNewsButton{};
    bool startReady = false;
    SharedStringTable ContentControlsModal = EmptyStringTable();
    std::string urlsave;
    std::string urlsaveAndroid;
    std::string urlTargetPathRoot;
    std::string _urlSeparator;
    ModalWindow* ObjMW = nullptr;
    PrepareTargetFeatures* objPTF = nullptr;
    ImageLoaderPtr SliderHomePicture;

    // Binds the holder (this behaviour's element) and its six buttons "TopNewsButton" + n.
    Result<void> Bind();

    void Start() override;
    void Update() override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    const char* DescribeName() const override { return "PageSwiper"; }
    void DescribeState(StateWriter& out) const override;

private:
    void BuildPages();
    Vec3 Position() const;
    void JumpTo(Vec3 position);
};

} // namespace zeko
