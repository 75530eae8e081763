#include "screens/description_text.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <climits>
#include <memory>

namespace zeko {

namespace {

struct Mark {
    std::string_view bytes;
    const char* encoding;
};

// The four-byte marks first: the UTF-32LE mark begins with the UTF-16LE one.
constexpr Mark kMarks[] = {
    {{"\xFF\xFE\x00\x00", 4}, "UTF-32LE"},
    {{"\x00\x00\xFE\xFF", 4}, "UTF-32BE"},
    {"\xEF\xBB\xBF", "UTF-8"},
    {"\xFF\xFE", "UTF-16LE"},
    {"\xFE\xFF", "UTF-16BE"},
};

// Every sequence the converter cannot read becomes one U+FFFD, and is counted.
void SubstituteAndCount(const void* context, UConverterToUnicodeArgs* args, const char*, int32_t,
                        UConverterCallbackReason reason, UErrorCode* error) {
    if (reason > UCNV_IRREGULAR) return;
    ++*static_cast<int*>(const_cast<void*>(context));
    *error = U_ZERO_ERROR;
    const UChar replacement = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, error);
}

struct ConverterClose {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

}  // namespace

DecodedText DecodeDescriptionText(std::string_view bytes) {
    DecodedText out;
    out.encoding = "UTF-7";
    for (const Mark& mark : kMarks) {
        if (bytes.starts_with(mark.bytes)) {
            out.encoding = mark.encoding;
            bytes.remove_prefix(mark.bytes.size());
            break;
        }
    }
    if (bytes.empty()) return out;
    // ICU counts in 32-bit lengths; a description is a few kilobytes.
    if (bytes.size() > std::size_t(INT32_MAX / 2)) {
        out.clean = false;
        return out;
    }

    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterClose> converter(ucnv_open(out.encoding.c_str(), &error));
    if (U_FAILURE(error)) {
        out.clean = false;
        return out;
    }
    int substituted = 0;
    ucnv_setToUCallBack(converter.get(), SubstituteAndCount, &substituted, nullptr, nullptr, &error);
    // No encoding here gives more UTF-16 units than bytes, a substitution included, but for the
    // one U+FFFD a cut sequence at the end may add.
    std::u16string units(bytes.size() + 2, u'\0');
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(units.data()), int32_t(units.size()),
                                         bytes.data(), int32_t(bytes.size()), &error);
    if (U_FAILURE(error)) {
        out.clean = false;
        return out;
    }
    units.resize(std::size_t(length));

    // Unpaired surrogates (UTF-16 read from a broken file) become U+FFFD too.
    int32_t utf8Length = 0, pairless = 0;
    u_strToUTF8WithSub(nullptr, 0, &utf8Length, reinterpret_cast<const UChar*>(units.data()), length, 0xFFFD, &pairless, &error);
    if (error != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(error)) {
        out.clean = false;
        return out;
    }
    error = U_ZERO_ERROR;
    out.text.resize(std::size_t(utf8Length));
    u_strToUTF8WithSub(out.text.data(), utf8Length, &utf8Length, reinterpret_cast<const UChar*>(units.data()), length, 0xFFFD,
                       &pairless, &error);
    out.clean = substituted == 0 && pairless == 0 && U_SUCCESS(error);
    return out;
}

} // namespace zeko
