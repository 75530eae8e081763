#pragma once
// What the design application gets besides the record: the sync controller (its elements, the
// design folder address, the image fetch) and the controllers whose screens the design themes.
namespace zeko {

class Element;
class ModalWindow;
class PanelMultiApp;
class PersonTargetPanel;
class PrepareTargetFeatures;

struct DesignContext {
    PrepareTargetFeatures& sync;
    // The scene's root, for elements the applier binds by name.
    Element& root;
    // Null while the scene has no such controller.
    ModalWindow* modalWindow = nullptr;
    PanelMultiApp* panelMultiApp = nullptr;
    PersonTargetPanel* personTargetPanel = nullptr;
};

} // namespace zeko
