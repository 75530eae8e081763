/*
 * Binds the typed parts of the two result templates, the room hit and the content hit. Each Bind
 * looks up the children of its own copy by name, stores the pointers in the component's fields and
 * returns the binder's verdict. It has to run on a copy before that copy's fields are filled, as
 * they are null until then.
 */
#include "multiroom/result_rows.h"

#include "engine/element.h"
#include "engine/scenefile/binder.h"

namespace zeko {

Result<void> NewsNotificationRoomPrefab::Bind() {
    Binder b(element());
    NewsNotificationPrefabTitle = b.Text("NewsNotificationPrefabTitle");
    NewsNotificationPrefabDescription = b.Text("NewsNotificationPrefabDescription");
    NewsNotificationPrefabImage = b.Image("NewsNotificationPrefabImage");
    ARFNewsNotificationPrefabImage = b.AspectRatioFitter("ARFNewsNotificationPrefabImage");
    NewsNotificationPrefabBttn = b.Button("NewsNotificationPrefabBttn");
    NewsNotificationPrefabImgBox = b.Image("NewsNotificationPrefabImgBox");
    return b.Finish("NewsNotificationRoomPrefab");
}

// Differs from the room hit by the date, the room's title and the symbol and label of the content
// kind. The id strings are not touched here.
Result<void> NewsNotificationContentPrefab::Bind() {
    Binder b(element());
    NewsNotificationRoomTitle = b.Text("NewsNotificationRoomTitle");
    NewsNotificationContentTitle = b.Text("NewsNotificationContentTitle");
    NewsNotificationContentDate = b.Text("NewsNotificationContentDate");
    NewsNotificationContentImage = b.Image("NewsNotificationContentImage");
    ARFNewsNotificationContentImage = b.AspectRatioFitter("ARFNewsNotificationContentImage");
    NewsContentSymbolImage = b.Image("NewsContentSymbolImage");
    NewsContentMediumText = b.Text("NewsContentMediumText");
    NewsNotificationContentBttn = b.Button("NewsNotificationContentBttn");
    NewsNotificationContentImgBox = b.Image("NewsNotificationContentImgBox");
    return b.Finish("NewsNotificationContentPrefab");
}

} // namespace zeko
