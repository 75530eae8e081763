#pragma once
// The body of an HTML-form POST: "name=value&..." in the given order, names and values escaped
// with curl_easy_escape (every byte outside A-Z a-z 0-9 - . _ ~ as %XX).
#include <string>

#include "engine/http.h"

namespace zeko {

std::string FormBody(const FormFields& fields);

} // namespace zeko
