#pragma once
// PageSwiperMultiApp, the group screen's top-news pager: one page per "TOPNEWS" row of the group
// table (at most ten), each with a picture and a text, and a row of dots. It sits on the strip
// that moves (TopNewsHolderMultiApp); the drag, the release and the glide are SwipePager's, the
// same as the home pager's. A tap on a page enters the page's room at its target.
#include <memory>
#include <string>

#include "common/swipe_pager.h"
#include "engine/result.h"

namespace zeko {

class Element;
class ModalWindow;
class PanelMultiApp;
class PrepareTargetFeatures;
struct Sprite;

class PageSwiperMultiApp final : public SwipePager {
public:
    // The "TOPNEWS" row's columns.
    static constexpr int kTarget = 0, kRoom = 1, kPicture = 3, kKind = 6, kText = 7, kUser = 9;

    // The address of the last picture read.
    std::string SliderHomePicture;
    ModalWindow* ObjMW = nullptr;
    PanelMultiApp* ObjPMA = nullptr;
    PrepareTargetFeatures* objPTF = nullptr;

    // Makes the ten pages from the template "TopNewsPageMultiApp" on the strip (this behaviour's
    // element) and binds the dots and PosRefMultiApp of TopNewsMultiApp; every missing name in
    // one error.
    Result<void> Bind(Element& root);

    // Builds the pages once, when the group screen's content is ready.
    void Update() override;
    // A page's tap: the room is entered and the target opened there.
    void CallOnTargetFound(std::string _IDTarget, std::string _ARUserID, std::string _ARroomID);

    const char* DescribeName() const override { return "PageSwiperMultiApp"; }

private:
    void BuildPages();
    // The picture of a news, from the group folder; null when there is none to show.
    std::shared_ptr<Sprite> NewsPicture(const std::string& relativePath);
    void Dragged() override;
    void Released(const Release& release) override;
};

} // namespace zeko
