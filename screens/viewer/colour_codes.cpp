// The four colour-code conversions between hexadecimal codes, numbers and normalised channels.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "screens/modal_window.h"

namespace zeko {

int ModalWindow::HexToDec(std::string_view hex) {
    // Digits up to the first that is not hexadecimal, at most 32 bits of them ("FFFFFFFF" is -1);
    // none reads as 0.
    std::uint32_t value = 0;
    int digits = 0;
    for (char c : hex) {
        if (++digits > 8) break;
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        value = value * 16 + std::uint32_t(digit);
    }
    return static_cast<int>(value);
}

std::string ModalWindow::DecToHex(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned>(value));
    return buffer;
}

std::string ModalWindow::FloatNormalizedToHex(float value) {
    // Halves go to the even neighbour, as the default rounding mode does.
    return DecToHex(int(std::nearbyint(value * 255)));
}

float ModalWindow::HexToFloatNormalized(std::string_view hex) { return float(HexToDec(hex)) / 255.0f; }

} // namespace zeko
