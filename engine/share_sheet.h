#pragma once
// The share sheet: the platform's way of handing a picture and a text to other apps or people.
// It is driven as a phone's share sheet is: files by path (no type given), a subject, a text,
// then the share itself.
#include <string>
#include <vector>

namespace zeko {

struct ShareContent {
    std::vector<std::string> files;
    std::string subject;
    std::string text;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void Share(const ShareContent& content) = 0;
};

} // namespace zeko
