#pragma once
// HomePageSwiper, the home page pager: one page per target marked for the home page (at most
// ten), each with a picture and a title, and a row of dots. It sits on the moving pager element
// (HomePageHolder); the drag, the release and the glide are SwipePager's. A tap on a page posts an
// open request to the main screen.
#include <string>

#include "common/swipe_pager.h"
#include "engine/result.h"
#include "screens/image_loader.h"

namespace zeko {

class Element;
class ModalWindow;
class PrepareTargetFeatures;

class HomePageSwiper final : public SwipePager {
public:
    ImageLoaderPtr SliderHomePicture;
    ModalWindow* ObjMW = nullptr;
    PrepareTargetFeatures* objPTF = nullptr;

    // Binds the holder (this behaviour's own element), the dots and PosRef below root; every
    // missing one in one error.
    Result<void> Bind(Element& root);

    void Update() override;
    // A page's click: the main screen opens the target in its next frame.
    void CallOnTargetFound(const std::string& id);
    // Leaving the room: every page hidden, the first dot selected, back to one page.
    void ResetPages();

    const char* DescribeName() const override { return "HomePageSwiper"; }

private:
    void BuildPages();
    void Released(const Release& release) override;
};

} // namespace zeko
