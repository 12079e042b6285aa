#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

// A folder whose name is given as bytes, made and removed with the system's own calls: the
// framework reads names that are not valid UTF-8 into its strings wrongly (and may write past
// the string it makes), so neither the test nor ScratchFolder's cleanup may list them through it.
class RawFolder
{
public:
    explicit RawFolder(std::string path)
        : path_(std::move(path))
    {
        made_ = ::mkdir(path_.c_str(), 0755) == 0;
    }

    ~RawFolder()
    {
        for (const auto& name : names())
            ::unlink((path_ + "/" + name).c_str());
        ::rmdir(path_.c_str());
    }

    bool made() const { return made_; }
    const std::string& path() const { return path_; }

    // What the named file holds, or nothing when it cannot be read.
    std::string read(const std::string& name) const
    {
        std::string content;
        if (auto* file = std::fopen(this->file(name).c_str(), "rb"))
        {
            char piece[4096];
            for (size_t got; (got = std::fread(piece, 1, sizeof piece, file)) > 0;)
                content.append(piece, got);
            std::fclose(file);
        }
        return content;
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        if (auto* dir = ::opendir(path_.c_str()))
        {
            while (auto* entry = ::readdir(dir))
                if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                    result.emplace_back(entry->d_name);
            ::closedir(dir);
        }
        std::sort(result.begin(), result.end());
        return result;
    }

private:
    std::string path_;
    bool made_ = false;

    JUCE_DECLARE_NON_COPYABLE(RawFolder)
};
