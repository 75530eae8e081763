#pragma once
// A fresh folder under the system's temporary folder (or under `base`), removed with everything in
// it at the end of the test.
#include <string>

namespace zeko::testing {

class TempFolder {
public:
    TempFolder();
    explicit TempFolder(const std::string& base);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    // path() + "/" + relative
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

private:
    std::string m_path;
};

// Test helpers for files: the bytes of a file ("" when missing) and a plain write.
std::string FileBytes(const std::string& path);
void PutFile(const std::string& path, const std::string& bytes);

} // namespace zeko::testing
