#pragma once

#include <string>

// TemporaryFolder
// A fresh folder of the test's own in the system's temporary folder, removed with everything
// in it when the object goes. Empty path() when it could not be made.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return m_path; }
    // The path of `name` inside the folder; nothing is created.
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
