/*
 * Ties a directory on disk to one object's lifetime, so a path taken from it is good only while
 * that object lives.
 */
#pragma once
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>

namespace brimoza {

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    // The process id separates programs running at once, the random number several folders within
    // one.
    ScratchFolder()
        : m_path(std::filesystem::temp_directory_path()
            / ("brimoza-app-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device {}())))
    {
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder()
    {
        // Taking an error code keeps a failed removal from throwing out of the destructor, which
        // would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would share the path, and the first one destroyed would delete the other's folder.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}
