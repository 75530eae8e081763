/*
 * Turns the map of one component in a scene file into a component on an element. Apply wraps the
 * map in a FieldReader and picks the type by its kind name; ApplyKind then fills the element's
 * existing component or a new one through the KindReader::Read overload for that type. Mistakes
 * are reported as diagnostics and reading mostly goes on, so one run can show several. Links to
 * other elements are not resolved here but handed on as requests, each with a function that stores
 * the element once it is found. A new kind needs a Read overload, an entry in kKinds and a branch
 * in Apply.
 */
#include "engine/scenefile/component_reader.h"

#include <array>
#include <memory>

#include "engine/scenefile/field_reader.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "engine/ui_misc.h"
#include "engine/ui_scroll.h"

namespace zeko::scenefile {

namespace {

// This and the tables below pair the spellings used in scene files with enum values. The strings
// are part of the file format, so changing one breaks the files that use it.
constexpr EnumName<TextAnchor> kAlignments[] = {
    {"upper-left", TextAnchor::UpperLeft},   {"upper-center", TextAnchor::UpperCenter},
    {"upper-right", TextAnchor::UpperRight}, {"middle-left", TextAnchor::MiddleLeft},
    {"middle-center", TextAnchor::MiddleCenter}, {"middle-right", TextAnchor::MiddleRight},
    {"lower-left", TextAnchor::LowerLeft},   {"lower-center", TextAnchor::LowerCenter},
    {"lower-right", TextAnchor::LowerRight}};
constexpr EnumName<FontStyle> kFontStyles[] = {{"normal", FontStyle::Normal},
                                               {"bold", FontStyle::Bold},
                                               {"italic", FontStyle::Italic},
                                               {"bold-italic", FontStyle::BoldAndItalic}};
constexpr EnumName<Image::Type> kImageTypes[] = {{"simple", Image::Type::Simple}, {"filled", Image::Type::Filled}};
constexpr EnumName<Image::FillMethod> kFillMethods[] = {{"horizontal", Image::FillMethod::Horizontal},
                                                        {"vertical", Image::FillMethod::Vertical},
                                                        {"radial360", Image::FillMethod::Radial360}};
constexpr EnumName<ScrollRect::MovementType> kMovementTypes[] = {
    {"unrestricted", ScrollRect::MovementType::Unrestricted},
    {"elastic", ScrollRect::MovementType::Elastic},
    {"clamped", ScrollRect::MovementType::Clamped}};
constexpr EnumName<Scrollbar::Direction> kDirections[] = {{"bottom-to-top", Scrollbar::Direction::BottomToTop},
                                                          {"top-to-bottom", Scrollbar::Direction::TopToBottom},
                                                          {"left-to-right", Scrollbar::Direction::LeftToRight},
                                                          {"right-to-left", Scrollbar::Direction::RightToLeft}};
constexpr EnumName<AspectRatioFitter::AspectMode> kAspectModes[] = {
    {"none", AspectRatioFitter::AspectMode::None},
    {"width-controls-height", AspectRatioFitter::AspectMode::WidthControlsHeight},
    {"height-controls-width", AspectRatioFitter::AspectMode::HeightControlsWidth},
    {"fit-in-parent", AspectRatioFitter::AspectMode::FitInParent},
    {"envelope-parent", AspectRatioFitter::AspectMode::EnvelopeParent}};
constexpr EnumName<ContentSizeFitter::FitMode> kFitModes[] = {
    {"unconstrained", ContentSizeFitter::FitMode::Unconstrained},
    {"preferred-size", ContentSizeFitter::FitMode::PreferredSize}};

// Must agree with the branches in Apply: a name listed only here passes IsKind, yet no component
// is made for it. The size has to be kept in step too, since too small a number does not compile
// and too large a one leaves empty names at the end.
constexpr std::array<std::string_view, 13> kKinds = {
    "image", "rawImage", "text", "button", "slider", "scrollRect", "scrollbar", "inputField",
    "aspectRatioFitter", "contentSizeFitter", "animator", "canvas", "audioListener"};

constexpr Range kUnit{0, 1};
// The range starts at 0 and has no upper limit.
constexpr Range kPositive{0, std::numeric_limits<float>::infinity()};

// Reads one component map; holds what every kind needs besides its own fields.
struct KindReader {
    FieldReader& f;
    // May be null; SpriteField then reports a picture name as an error, while null and "none"
    // still work.
    SpriteLibrary* sprites;
    const ComponentReader::RequestReference& request;

    // Hands on a link to another element without looking it up. The bind function returns an empty
    // string on success, or the text of what is wrong with the target. It captures the component
    // by reference, so the component must still exist at the same address when the request is
    // carried out.
    void Reference(std::string_view key, std::function<std::string(Element&)> bind) {
        Node n = f.Take(key);
        // An absent key makes no request and leaves the field as it was.
        if (!n.IsDefined()) return;
        if (!n.IsScalar() || n.Scalar().empty()) {
            f.Error(n, f.Label(key) + ": expected an element name or path, got " + FieldReader::Show(n));
            return;
        }
        request({f.At(n), f.Label(key), n.Scalar(), std::move(bind)});
    }

    void SpriteField(std::string_view key, std::shared_ptr<Sprite>& out) {
        Node n = f.Take(key);
        if (!n.IsDefined()) return;
        // An explicit null or "none" removes the picture, whereas an absent key keeps the current
        // one. In the error cases below the old picture stays as well.
        if (n.IsNull() || (n.IsScalar() && n.Scalar() == "none")) {
            out = nullptr;
            return;
        }
        if (!n.IsScalar()) {
            f.Error(n, f.Label(key) + ": expected a built-in picture name or none, got " + FieldReader::Show(n));
        } else if (!sprites) {
            f.Error(n, f.Label(key) + ": no picture library to look up '" + n.Scalar() + "'");
        } else if (!sprites->Has(n.Scalar())) {
            f.Error(n, f.Label(key) + ": unknown built-in picture '" + n.Scalar() + "'");
        } else {
            out = sprites->Get(n.Scalar());
        }
    }

    void Read(Image& c) {
        SpriteField("sprite", c.sprite);
        f.Colour("color", c.color);
        f.Enum("type", c.type, kImageTypes);
        f.Enum("fillMethod", c.fillMethod, kFillMethods);
        f.Float("fillAmount", c.fillAmount, kUnit);
        f.Bool("preserveAspect", c.preserveAspect);
        f.Bool("raycastTarget", c.raycastTarget);
        f.String("material", c.material);
    }
    void Read(RawImage& c) {
        f.Colour("color", c.color);
        f.Bool("raycastTarget", c.raycastTarget);
        f.String("material", c.material);
    }
    void Read(Text& c) {
        f.String("text", c.text);
        f.String("font", c.font);
        f.Float("fontSize", c.fontSize, {1, 4096});
        f.Enum("fontStyle", c.fontStyle, kFontStyles);
        f.Colour("color", c.color);
        f.Enum("alignment", c.alignment, kAlignments);
        f.Bool("wrap", c.wrap);
        f.Bool("richText", c.richText);
        f.Float("lineSpacing", c.lineSpacing, kPositive);
        f.Bool("raycastTarget", c.raycastTarget);
    }
    void Read(Button& c) { f.Bool("interactable", c.interactable); }
    void Read(Slider& c) {
        f.Float("minValue", c.minValue);
        f.Float("maxValue", c.maxValue);
        float value = 0;
        // The limits are read first, so the value is set with the file's range already in place.
        // The setter is skipped when no value was read, otherwise the placeholder 0 would replace
        // the slider's own value.
        if (f.Float("value", value)) c.SetValueWithoutNotify(value);
        f.Bool("interactable", c.interactable);
        Reference("fillRect", [&c](Element& e) { c.fillRect = &e; return std::string(); });
        Reference("handleRect", [&c](Element& e) { c.handleRect = &e; return std::string(); });
    }
    void Read(ScrollRect& c) {
        Reference("content", [&c](Element& e) { c.content = &e; return std::string(); });
        Reference("viewport", [&c](Element& e) { c.viewport = &e; return std::string(); });
        f.Bool("horizontal", c.horizontal);
        f.Bool("vertical", c.vertical);
        f.Enum("movementType", c.movementType, kMovementTypes);
        f.Float("elasticity", c.elasticity, kPositive);
        f.Bool("inertia", c.inertia);
        f.Float("decelerationRate", c.decelerationRate, kUnit);
        f.Float("scrollSensitivity", c.scrollSensitivity);
        Reference("horizontalScrollbar", [&c](Element& e) {
            // The scrollbar is looked up when the link is bound, so the target's components have
            // to be attached by then. A target without one leaves the field null and returns the
            // reason.
            c.horizontalScrollbar = e.GetComponent<Scrollbar>();
            return c.horizontalScrollbar ? std::string() : std::string("has no scrollbar");
        });
        Reference("verticalScrollbar", [&c](Element& e) {
            c.verticalScrollbar = e.GetComponent<Scrollbar>();
            return c.verticalScrollbar ? std::string() : std::string("has no scrollbar");
        });
    }
    void Read(Scrollbar& c) {
        Reference("handleRect", [&c](Element& e) { c.handleRect = &e; return std::string(); });
        f.Enum("direction", c.direction, kDirections);
        float v = 0;
        // Both fields share v, which works because each setter is called only right after its own
        // successful read.
        if (f.Float("value", v, kUnit)) c.SetValue(v);
        if (f.Float("size", v, kUnit)) c.SetSize(v);
    }
    void Read(InputField& c) {
        Reference("textComponent", [&c](Element& e) {
            c.textComponent = &e;
            // The element is stored first, and a missing Text on it is then reported through the
            // returned string.
            return e.GetComponent<Text>() ? std::string() : std::string("has no text");
        });
        Reference("placeholder", [&c](Element& e) { c.placeholder = &e; return std::string(); });
        f.Bool("interactable", c.interactable);
        f.Int("characterLimit", c.characterLimit, 0);
        f.Bool("password", c.password);
        std::string text;
        // Set last, when the character limit and the password flag from the file are already in
        // the component.
        if (f.String("text", text)) c.SetText(text);
    }
    void Read(AspectRatioFitter& c) {
        f.Enum("aspectMode", c.aspectMode, kAspectModes);
        // The lower bound keeps zero and negative ratios out.
        f.Float("aspectRatio", c.aspectRatio, {1e-6f, 1e6f});
    }
    void Read(ContentSizeFitter& c) {
        f.Enum("horizontalFit", c.horizontalFit, kFitModes);
        f.Enum("verticalFit", c.verticalFit, kFitModes);
    }
    void Read(Canvas& c) { f.Int("sortingOrder", c.sortingOrder); }
    // This kind has no fields of its own; "enabled" is read in ApplyKind.
    void Read(AudioListener&) {}
    void Read(Animator& c) {
        // Parameters come before transitions, because the transitions fill in defaults for the
        // parameters not named here. A wrong type here is reported but does not stop the
        // transitions from being read.
        Node params = f.Take("parameters");
        if (params.IsDefined() && !params.IsMap()) {
            f.Error(params, f.Label("parameters") + ": expected a map of parameter: default");
        } else if (params.IsMap()) {
            for (const auto& kv : params.entries()) {
                bool v = false;
                // A value that does not parse as a bool adds no default.
                if (f.ParseBool(kv.second, f.Label("parameters." + kv.first.Scalar()), v)) c.defaults[kv.first.Scalar()] = v;
            }
        }
        Node list = f.Take("transitions");
        if (list.IsDefined() && !list.IsSequence()) {
            f.Error(list, f.Label("transitions") + ": expected a list");
            return;
        }
        if (!list.IsDefined()) return;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The index is part of the label, so a message about the third entry says
            // transitions[2].
            std::string what = f.Label("transitions") + "[" + std::to_string(i) + "]";
            // Each entry is a map of its own and gets its own reader, with its own Finish once its
            // fields are taken.
            FieldReader t(f.diagnostics(), f.file(), f.path(), list[i], what);
            Animator::Transition tr;
            // A missing or empty name is reported, but the rest of the entry is still read, so its
            // other mistakes show up in the same run.
            if (!t.String("parameter", tr.parameter) || tr.parameter.empty())
                t.Error(list[i], what + ": needs a 'parameter'");
            t.Float("duration", tr.duration, kPositive);
            ReadPose(t, "whenFalse", tr.whenFalse);
            ReadPose(t, "whenTrue", tr.whenTrue);
            t.Finish();
            // A parameter used only in a transition starts as false. With "open: true" under
            // parameters, a transition on "open" finds the entry and the true is kept.
            if (!c.defaults.count(tr.parameter)) c.defaults[tr.parameter] = false;
            // Entries are appended, so reading into an existing Animator adds to its transitions,
            // while a parameter named again gets its new default.
            c.transitions.push_back(std::move(tr));
        }
    }
    // Each part of a pose is assigned only when its key was read, so parts the file leaves out
    // keep the state they have in Animator::Pose.
    void ReadPose(FieldReader& t, std::string_view key, Animator::Pose& pose) {
        Node n = t.Take(key);
        if (!n.IsDefined()) return;
        FieldReader p(t.diagnostics(), t.file(), t.path(), n, t.Label(key));
        Vec2 v;
        if (p.Vector2("anchoredPosition", v)) pose.anchoredPosition = v;
        // The file gives two numbers and the depth scale is fixed at 1, so 2 and 0.5 become (2,
        // 0.5, 1).
        if (p.Vector2("localScale", v)) pose.localScale = Vec3{v.x, v.y, 1};
        float a = 1;
        if (p.Float("alpha", a, kUnit)) pose.alpha = a;
        p.Finish();
    }
};

// Reads into the element's component of that kind, or into a new one attached once it is filled,
// so components see their settings when they attach.
template <class T>
void ApplyKind(Element& element, KindReader& reader) {
    // Fields absent from the map keep the values the component already has, so a map can change
    // just a few settings.
    if (T* existing = element.GetComponent<T>()) {
        reader.f.Bool("enabled", existing->enabled);
        reader.Read(*existing);
        return;
    }
    auto fresh = std::make_unique<T>();
    reader.f.Bool("enabled", fresh->enabled);
    reader.Read(*fresh);
    // Moving the unique_ptr leaves the component at its address, so the references captured by the
    // bind functions remain valid.
    element.AttachComponent(std::move(fresh));
}

} // namespace

// The span refers to a constant with static storage, so callers may keep it.
std::span<const std::string_view> ComponentReader::Kinds() { return kKinds; }

bool ComponentReader::IsKind(std::string_view key) {
    // The comparison is exact and case-sensitive: "rawImage" is a kind, "rawimage" is not.
    for (auto k : kKinds)
        if (k == key) return true;
    return false;
}

void ComponentReader::Apply(std::string_view kind, Element& element, const Node& spec, const std::string& file,
                            const std::string& path) {
    FieldReader f(m_diagnostics, file, path, spec, std::string(kind));
    // A spec that is not a map leaves the element without a new component.
    if (!f.isMap()) return;
    // The KindReader only borrows f, so it must not outlive this call.
    KindReader r{f, m_sprites, m_requestReference};
    if (kind == "image") ApplyKind<Image>(element, r);
    else if (kind == "rawImage") ApplyKind<RawImage>(element, r);
    else if (kind == "text") ApplyKind<Text>(element, r);
    else if (kind == "button") ApplyKind<Button>(element, r);
    else if (kind == "slider") ApplyKind<Slider>(element, r);
    else if (kind == "scrollRect") ApplyKind<ScrollRect>(element, r);
    else if (kind == "scrollbar") ApplyKind<Scrollbar>(element, r);
    else if (kind == "inputField") ApplyKind<InputField>(element, r);
    else if (kind == "aspectRatioFitter") ApplyKind<AspectRatioFitter>(element, r);
    else if (kind == "contentSizeFitter") ApplyKind<ContentSizeFitter>(element, r);
    else if (kind == "animator") ApplyKind<Animator>(element, r);
    else if (kind == "canvas") ApplyKind<Canvas>(element, r);
    else if (kind == "audioListener") ApplyKind<AudioListener>(element, r);
    // Has to follow the reading above, when the fields of the kind have been taken. A kind that
    // matches no branch also ends here, with nothing attached.
    f.Finish();
}

} // namespace zeko::scenefile
