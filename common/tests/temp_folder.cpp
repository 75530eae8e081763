/*
 * Gives tests a folder of their own on disk and plain file access that does not go through the
 * code under test. The constructor creates the folder and the destructor removes it with all its
 * content.
 */
#include "common/tests/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace zeko::testing {

TempFolder::TempFolder() : TempFolder(std::filesystem::temp_directory_path().string()) {}

TempFolder::TempFolder(const std::string& base) {
    std::string pattern = (std::filesystem::path(base) / "zeko-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs a writable buffer with a
    // closing zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    m_path = buffer.data();
}

TempFolder::~TempFolder() {
    // With an error code the removal does not throw on a file system error; an exception leaving a
    // destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // For a missing file nothing is inserted and the result stays "".
    bytes << in.rdbuf();
    return bytes.str();
}

void PutFile(const std::string& path, const std::string& bytes) {
    // An ofstream does not create folders, so the parents have to exist before it opens the file.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace zeko::testing
