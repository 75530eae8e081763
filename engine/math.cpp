/*
 * Does the rotation, colour and rectangle arithmetic behind the engine's value types, without any
 * changing state. Euler combines three AngleAxis rotations with the quaternion product, and
 * EulerAngles reads the angles back from matrix entries that hold for that order alone, so the two
 * must change together. ParseHtml and ToHex convert colours from and to text, and a channel given
 * as two digits comes back as the same two. Angles are degrees at the interface and radians
 * inside.
 */
#include "engine/math.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace zeko {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

float Wrap360(float degrees) {
    // fmod keeps the sign of its input: 725 gives 5, while -90 stays -90 and becomes 270 below.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // fmod of a tiny negative value plus 360 can round to exactly 360.
    return d >= 360.0f ? 0.0f : d;
}

// Returns -1 for anything else, which ParseHtml uses to reject a string.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    Color color;
};

// The colour names that HTML colour strings of scene engines accept.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"red", {1, 0, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 160 / 255.0f, 1}},
    {"lightblue", {173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1}},
    {"purple", {128 / 255.0f, 0, 128 / 255.0f, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"silver", {192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1}},
    {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    {"black", {0, 0, 0, 1}},
    {"orange", {1, 165 / 255.0f, 0, 1}},
    {"brown", {165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1}},
    {"maroon", {128 / 255.0f, 0, 0, 1}},
    {"green", {0, 128 / 255.0f, 0, 1}},
    {"olive", {128 / 255.0f, 128 / 255.0f, 0, 1}},
    {"navy", {0, 0, 128 / 255.0f, 1}},
    {"teal", {0, 128 / 255.0f, 128 / 255.0f, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
}};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Sizes are compared first, because std::equal would otherwise read past a shorter b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char can have for
               // non-ASCII bytes.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const float len = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    // An axis without length has no direction and would divide by zero below.
    if (len <= 0) return Identity();
    const float half = degrees * kDegToRad * 0.5f;
    // Dividing by len normalises the axis: 90 degrees about (0, 0, 2) gives w and z of about 0.707
    // each.
    const float s = std::sin(half) / len;
    return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}

Quat Quat::Euler(Vec3 degrees) {
    // z first, then x, then y: q = qy * qx * qz.
    return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) * AngleAxis(degrees.z, {0, 0, 1});
}

Vec3 Quat::EulerAngles() const {
    // Rotation matrix entries of R = Ry * Rx * Rz, read back into the three angles.
    const float r02 = 2 * (x * z + w * y);
    // Equals minus the sine of the x angle, the one entry that depends on x alone.
    const float r12 = 2 * (y * z - w * x);
    const float r22 = 1 - 2 * (x * x + y * y);
    const float r10 = 2 * (x * y + w * z);
    const float r11 = 1 - 2 * (x * x + z * z);
    const float r00 = 1 - 2 * (y * y + z * z);
    const float r20 = 2 * (x * z - w * y);
    // Rounding can push the sine just past 1, where asin would give NaN.
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    const float ax = std::asin(sx);
    float ay, az;
    // The limit lies at about 89.7 degrees. asin covers only -90 to 90, so Euler angles (120, 0,
    // 0) read back as about (60, 180, 180), which is the same rotation.
    if (std::fabs(sx) < 0.99999f) {
        ay = std::atan2(r02, r22);
        az = std::atan2(r10, r11);
    } else {
        // Gimbal lock: only y - z is defined, so z takes 0.
        ay = std::atan2(-r20, r00);
        az = 0;
    }
    return {Wrap360(ax * kRadToDeg), Wrap360(ay * kRadToDeg), Wrap360(az * kRadToDeg)};
}

// The product applies o first and then this rotation, so swapping the operands changes the result.
Quat Quat::operator*(Quat o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z,
            w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w};
}

Vec3 Quat::Rotate(Vec3 v) const {
    // v' = v + 2w (q × v) + 2 q × (q × v)
    const Vec3 q{x, y, z};
    auto cross = [](Vec3 a, Vec3 b) { return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
    // Both terms of the formula share this doubled product. The result is a pure rotation only for
    // a unit quaternion.
    const Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

std::optional<Color> Color::ParseHtml(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text[0] != '#') {
        for (const auto& named : kNamedColors)
            if (EqualsIgnoreCase(named.name, text)) return named.color;
        return std::nullopt;
    }
    const std::string_view hex = text.substr(1);
    // Checks all digits first, so channel can use HexDigit without testing for -1.
    for (char c : hex)
        if (HexDigit(c) < 0) return std::nullopt;
    auto channel = [&](size_t index, size_t digits) -> float {
        if (digits == 1) {
            const int v = HexDigit(hex[index]);
            // Times 17 repeats the digit: 'A' is 10 and gives 170, the same as "AA".
            return float(v * 17) / 255.0f;
        }
        return float(HexDigit(hex[index]) * 16 + HexDigit(hex[index + 1])) / 255.0f;
    };
    // The length alone picks the form. Three and six digits get full alpha; a lone "#" ends in the
    // default case.
    switch (hex.size()) {
    case 3: return Color{channel(0, 1), channel(1, 1), channel(2, 1), 1};
    case 4: return Color{channel(0, 1), channel(1, 1), channel(2, 1), channel(3, 1)};
    case 6: return Color{channel(0, 2), channel(2, 2), channel(4, 2), 1};
    case 8: return Color{channel(0, 2), channel(2, 2), channel(4, 2), channel(6, 2)};
    default: return std::nullopt;
    }
}

std::string Color::ToHex() const {
    // Clamping keeps each channel to two digits; 0.5 becomes 127.5 and is rounded to 128, printed
    // as 80.
    auto byte = [](float c) { return int(std::nearbyint(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    // Room for '#', eight digits and the closing zero.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

Rect Rect::Intersect(Rect o) const {
    const float x0 = std::max(x, o.x);
    const float y0 = std::max(y, o.y);
    const float x1 = std::min(x + width, o.x + o.width);
    const float y1 = std::min(y + height, o.y + o.height);
    // Rectangles that merely touch count as empty too, and the size is zero, not negative.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace zeko
