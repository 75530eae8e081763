#include "platform/http/form_body.h"

#include <curl/curl.h>

#include <algorithm>
#include <climits>

namespace zeko {

namespace {
void AppendEscaped(std::string& body, const std::string& text) {
    if (text.empty()) return;
    // Since libcurl 7.82 the handle argument is unused; no handle is needed to escape.
    char* escaped = curl_easy_escape(nullptr, text.data(), int(std::min<std::size_t>(text.size(), INT_MAX)));
    if (escaped) body += escaped;
    curl_free(escaped);
}
}  // namespace

std::string FormBody(const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        AppendEscaped(body, name);
        body += '=';
        AppendEscaped(body, value);
    }
    return body;
}

} // namespace zeko
