#pragma once

#include <string>
#include <utility>

/// Where the data files (DataFiles.h) are read from, handed down to each reader of them:
/// a folder, or the working folder. A file's path here is also the name the messages
/// about the file give it.
class DataFolder {
public:
    /// The working folder: a file's path is its bare name.
    DataFolder() = default;
    /// `folder`, "" for the working folder; a "/" goes between the folder and a file's
    /// name when the folder does not end in one.
    explicit DataFolder(std::string folder) : m_prefix(std::move(folder)) {
        if (!m_prefix.empty() && m_prefix.back() != '/')
            m_prefix += '/';
    }

    std::string Path(const char* name) const { return m_prefix + name; }

private:
    std::string m_prefix;
};
