/*
 * Binds the typed parts of the start screen's category buttons and room cards. Each Bind searches
 * the component's own element for the named children, keeps the pointers and returns the binder's
 * result, so it must run before the fields are used.
 */
#include "multiroom/room_rows.h"

#include "engine/element.h"
#include "engine/scenefile/binder.h"

namespace zeko {

Result<void> RoomCategoryButton::Bind() {
    Binder b(element());
    // Needs no lookup by name, so it cannot be missing.
    rtRoomCategoryButton = &element();
    RoomCategoryText = b.Text("RoomCategoryText");
    imgRoomCategoryBackground = b.Image("imgRoomCategoryBackground");
    RoomCategoryBttn = b.Button("RoomCategoryBttn");
    return b.Finish("RoomCategoryButton");
}

Result<void> RoomThumbnailButton::Bind() {
    Binder b(element());
    RoomThumbnailTitle = b.Text("RoomThumbnailTitle");
    RoomThumbnailDescription = b.Text("RoomThumbnailDescription");
    RoomThumbnailImage = b.Image("RoomThumbnailImage");
    ARFRoomThumbnailImage = b.AspectRatioFitter("ARFRoomThumbnailImage");
    RoomThumbnailBttn = b.Button("RoomThumbnailBttn");
    RoomThumbnailImgBox = b.Image("RoomThumbnailImgBox");
    return b.Finish("RoomThumbnailButton");
}

} // namespace zeko
