#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

/// A new, empty folder of its own under the temporary folder, for the files one test
/// writes; removed with everything in it when the object goes. Its name is unique, so
/// test programs running side by side never share one.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rinkvane-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a scratch folder from " + pattern);
        m_folder = pattern;
    }
    ~ScratchFolder() {
        if (m_keep)
            return;
        std::error_code ignored; // a folder left behind in the temporary folder does no harm
        std::filesystem::remove_all(m_folder, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /// The file or folder `name` inside; an empty name gives the folder with a trailing slash.
    std::string Path(const std::string& name) const { return m_folder + "/" + name; }
    const std::string& Folder() const { return m_folder; }
    /// Leaves the folder behind, to look at a failing test's files.
    void Keep() { m_keep = true; }

private:
    std::string m_folder;
    bool m_keep = false;
};
