/*
 * Turns a live scene into one JSON text and can write that text to a file. DumpScene creates a
 * single JsonWriter and passes it down by reference, so the order of the calls is the order of the
 * output: screen, then the state that behaviours report about themselves, then the element tree
 * from the root. Helpers that write a whole value expect the key to be written just before them.
 * WriteDump builds the full text in memory before it touches the disk.
 */
#include "app/scene_dump.h"

#include <fstream>
#include <map>

#include "app/json_writer.h"
#include "engine/behaviour.h"
#include "engine/scene.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "engine/ui_misc.h"
#include "engine/ui_scroll.h"

namespace zeko::app {

namespace {

// Vectors become plain arrays in x, y, z order, and a rectangle becomes x, y, width, height, so a
// reader has to know the positions.
void Write(JsonWriter& w, Vec2 v) {
    w.BeginArray();
    w.Number(v.x);
    w.Number(v.y);
    w.EndArray();
}

void Write(JsonWriter& w, Vec3 v) {
    w.BeginArray();
    w.Number(v.x);
    w.Number(v.y);
    w.Number(v.z);
    w.EndArray();
}

void Write(JsonWriter& w, Rect r) {
    w.BeginArray();
    w.Number(r.x);
    w.Number(r.y);
    w.Number(r.width);
    w.Number(r.height);
    w.EndArray();
}

const char* FontStyleName(FontStyle s) {
    switch (s) {
        case FontStyle::Normal: return "normal";
        case FontStyle::Bold: return "bold";
        case FontStyle::Italic: return "italic";
        case FontStyle::BoldAndItalic: return "bold-italic";
    }
    return "normal";
}

// Lets a behaviour describe itself without knowing about JSON: each Field call handled here
// becomes one member of the object open at that moment. The caller must therefore open an object
// first and close it afterwards. The writer is borrowed and must outlive this one.
class JsonStateWriter : public StateWriter {
public:
    explicit JsonStateWriter(JsonWriter& w) : m_w(w) {}
    using StateWriter::Field;
    void Field(std::string_view name, bool value) override { m_w.Key(name); m_w.Bool(value); }
    void Field(std::string_view name, int value) override { m_w.Key(name); m_w.Integer(value); }
    void Field(std::string_view name, float value) override { m_w.Key(name); m_w.Number(value); }
    void Field(std::string_view name, std::string_view value) override { m_w.Key(name); m_w.String(value); }

private:
    JsonWriter& m_w;
};

// A component gets at most one entry, from the first cast that succeeds, so the order of the
// branches matters if one of these classes derives from another. Kinds without a branch leave no
// trace: an empty components object does not prove that the element has none.
void WriteComponents(JsonWriter& w, const Element& e) {
    w.Key("components");
    w.BeginObject();
    for (const auto& c : e.components()) {
        if (auto* img = dynamic_cast<const Image*>(c.get())) {
            w.Key("image");
            w.BeginObject();
            w.Key("sprite");
            // A missing sprite is written as null, so the key is present for every image.
            if (img->sprite) w.String(img->sprite->name);
            else w.Null();
            w.Key("color"); w.String(img->color.ToHex());
            w.Key("enabled"); w.Bool(img->enabled);
            w.Key("fillAmount"); w.Number(img->fillAmount);
            w.EndObject();
        } else if (auto* t = dynamic_cast<const Text*>(c.get())) {
            w.Key("text");
            w.BeginObject();
            w.Key("text"); w.String(t->text);
            w.Key("color"); w.String(t->color.ToHex());
            w.Key("font"); w.String(t->font);
            w.Key("fontSize"); w.Number(t->fontSize);
            w.Key("fontStyle"); w.String(FontStyleName(t->fontStyle));
            w.EndObject();
        } else if (auto* b = dynamic_cast<const Button*>(c.get())) {
            w.Key("button");
            w.BeginObject();
            w.Key("interactable"); w.Bool(b->interactable);
            w.Key("listeners"); w.Integer(b->onClick.Count());
            w.EndObject();
        } else if (auto* s = dynamic_cast<const Slider*>(c.get())) {
            w.Key("slider");
            w.BeginObject();
            w.Key("value"); w.Number(s->value());
            w.EndObject();
        } else if (auto* sr = dynamic_cast<const ScrollRect*>(c.get())) {
            w.Key("scrollRect");
            w.BeginObject();
            w.Key("normalizedPosition"); Write(w, sr->normalizedPosition());
            w.Key("velocity"); Write(w, sr->velocity);
            w.Key("vertical"); w.Bool(sr->vertical);
            w.EndObject();
        } else if (auto* sb = dynamic_cast<const Scrollbar*>(c.get())) {
            w.Key("scrollbar");
            w.BeginObject();
            w.Key("value"); w.Number(sb->value());
            w.Key("size"); w.Number(sb->size());
            w.EndObject();
        } else if (auto* in = dynamic_cast<const InputField*>(c.get())) {
            w.Key("inputField");
            w.BeginObject();
            w.Key("text"); w.String(in->text());
            w.EndObject();
        } else if (auto* ar = dynamic_cast<const AspectRatioFitter*>(c.get())) {
            w.Key("aspectRatioFitter");
            w.BeginObject();
            w.Key("aspectRatio"); w.Number(ar->aspectRatio);
            w.EndObject();
        } else if (auto* an = dynamic_cast<const Animator*>(c.get())) {
            w.Key("animator");
            w.BeginObject();
            for (const auto& [name, value] : an->parameters()) {
                w.Key(name);
                w.Bool(value);
            }
            w.EndObject();
        } else if (auto* cv = dynamic_cast<const Canvas*>(c.get())) {
            w.Key("canvas");
            w.BeginObject();
            w.Key("enabled"); w.Bool(cv->enabled);
            w.EndObject();
        }
    }
    w.EndObject();
}

// Writes the element's own values and then its children by recursion, so the nesting of the JSON
// mirrors the hierarchy. Inactive elements are not skipped; activeSelf and activeInHierarchy tell
// whether an element is switched off itself or by something above it.
void WriteElement(JsonWriter& w, const Element& e) {
    w.BeginObject();
    w.Key("name"); w.String(e.name());
    w.Key("path"); w.String(e.Path());
    w.Key("activeSelf"); w.Bool(e.activeSelf());
    w.Key("activeInHierarchy"); w.Bool(e.activeInHierarchy());
    w.Key("anchorMin"); Write(w, e.rt.anchorMin);
    w.Key("anchorMax"); Write(w, e.rt.anchorMax);
    w.Key("pivot"); Write(w, e.rt.pivot);
    w.Key("anchoredPosition"); Write(w, e.rt.anchoredPosition);
    w.Key("sizeDelta"); Write(w, e.rt.sizeDelta);
    w.Key("offsetMin"); Write(w, e.rt.offsetMin());
    w.Key("offsetMax"); Write(w, e.rt.offsetMax());
    w.Key("localPosition"); Write(w, e.localPosition());
    w.Key("localScale"); Write(w, e.rt.localScale);
    w.Key("localEulerAngles"); Write(w, e.localEulerAngles());
    w.Key("position"); Write(w, e.position());
    w.Key("rect"); Write(w, e.rect());
    w.Key("screenRect"); Write(w, e.ScreenRect());
    WriteComponents(w, e);
    w.Key("children");
    w.BeginArray();
    for (const auto& child : e.children()) WriteElement(w, *child);
    w.EndArray();
    w.EndObject();
}

} // namespace

const char* OrientationName(DeviceOrientation orientation) {
    switch (orientation) {
        case DeviceOrientation::Portrait: return "portrait";
        case DeviceOrientation::PortraitUpsideDown: return "portrait-upside-down";
        case DeviceOrientation::LandscapeLeft: return "landscape-left";
        case DeviceOrientation::LandscapeRight: return "landscape-right";
        case DeviceOrientation::FaceUp: return "face-up";
        case DeviceOrientation::FaceDown: return "face-down";
        // Unknown leaves the switch and shares the return below with any value outside the enum.
        case DeviceOrientation::Unknown: break;
    }
    return "unknown";
}

std::string DumpScene(Scene& scene) {
    JsonWriter w;
    w.BeginObject();

    const Screen& screen = scene.screen();
    w.Key("screen");
    w.BeginObject();
    w.Key("width"); w.Integer(screen.width);
    w.Key("height"); w.Integer(screen.height);
    w.Key("scaleFactor"); w.Number(scene.ScaleFactor());
    w.Key("orientation"); w.String(OrientationName(screen.orientation));
    w.Key("safeArea"); Write(w, screen.safeArea);
    w.EndObject();

    w.Key("state");
    w.BeginObject();
    std::map<std::string, int> seen;
    JsonStateWriter state(w);
    for (const Behaviour* b : scene.behaviours()) {
        const char* name = b->DescribeName();
        // A behaviour that gives no name stays out of the dump and is not counted.
        if (!name) continue;
        // Two instances of one controller stay apart: "Pager", "Pager#2".
        int n = ++seen[name];
        // A new name starts at 0 in the map, so the first instance gets n = 1 and the bare name.
        // The numbers follow the order of behaviours(), so "#2" means the same instance in two
        // dumps only while that order holds.
        w.Key(n == 1 ? std::string(name) : std::string(name) + "#" + std::to_string(n));
        w.BeginObject();
        b->DescribeState(state);
        w.EndObject();
    }
    w.EndObject();

    w.Key("elements");
    WriteElement(w, scene.root());
    w.EndObject();
    return w.text() + "\n";
}

Result<void> WriteDump(Scene& scene, const std::filesystem::path& file) {
    std::string text = DumpScene(scene);
    std::error_code ec;
    // The error code keeps this from throwing and is not checked: if the folder is still missing,
    // opening the file below fails and reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Written beside and renamed, so a reader never sees half a dump.
    auto temp = file;
    // Added to the full name, so dump.json becomes dump.json.part in the same folder and the
    // rename replaces a neighbour.
    temp += ".part";
    {
        // The block ends the stream's life, and so closes the file, before the rename. The
        // explicit flush brings out a late write error, such as a full disk, while it can still be
        // returned; the destructor would drop it.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(text.data(), std::streamsize(text.size())) || !out.flush())
            return Error{"cannot write the dump " + file.string()};
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // This call overwrites the rename's error code, so the return below must not depend on ec.
        std::filesystem::remove(temp, ec);
        return Error{"cannot write the dump " + file.string()};
    }
    return {};
}

} // namespace zeko::app
