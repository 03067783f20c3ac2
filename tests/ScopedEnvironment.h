#pragma once

// Changes one test makes to the process's environment variables and working folder, undone when
// the object goes out of scope. The tests of a suite share one process, so a failed assertion
// that returns early must not leave $TMPDIR, $XDG_RUNTIME_DIR or the working folder changed for
// the tests after it. Plain C++, so the plug-in's suites can use it as well as the application's.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace zv::test {

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment() { restore(); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const std::string& name, const std::string& value) {
        remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    void unset(const std::string& name) {
        remember(name);
        ::unsetenv(name.c_str());
    }

    // False (and nothing changed) when the folder cannot be entered.
    bool changeDirectory(const std::filesystem::path& folder) {
        std::error_code error;
        const std::filesystem::path current = std::filesystem::current_path(error);
        if (error)
            return false;
        std::filesystem::current_path(folder, error);
        if (error)
            return false;
        if (!m_directory)
            m_directory = current;
        return true;
    }

    // Puts everything back now; a test that checks what comes after the restore calls it itself.
    void restore() {
        for (auto saved = m_variables.rbegin(); saved != m_variables.rend(); ++saved) {
            if (saved->value)
                ::setenv(saved->name.c_str(), saved->value->c_str(), 1);
            else
                ::unsetenv(saved->name.c_str());
        }
        m_variables.clear();
        if (m_directory) {
            std::error_code ignored;
            std::filesystem::current_path(*m_directory, ignored);
            m_directory.reset();
        }
    }

private:
    struct Saved {
        std::string name;
        std::optional<std::string> value; // none: the variable was not set
    };

    // Only the value before the first change counts.
    void remember(const std::string& name) {
        for (const Saved& saved : m_variables) {
            if (saved.name == name)
                return;
        }
        const char* value = std::getenv(name.c_str());
        m_variables.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }

    std::vector<Saved> m_variables;
    std::optional<std::filesystem::path> m_directory;
};

} // namespace zv::test
