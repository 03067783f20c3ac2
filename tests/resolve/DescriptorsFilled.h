#pragma once

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace zv::test {

// While it lives, the process's descriptor table is full but for one entry, as when an
// application has run out of descriptors: no pipe can be made. The soft limit is lowered to a
// little above the descriptors in use first, so that filling takes only a few; both come back
// as they were.
class DescriptorsFilled {
public:
    DescriptorsFilled() {
        ::getrlimit(RLIMIT_NOFILE, &m_limit);
        int highest = 2;
        for (const QString& entry : QDir(QStringLiteral("/proc/self/fd"))
                                        .entryList(QDir::NoDotAndDotDot | QDir::AllEntries))
            highest = std::max(highest, entry.toInt());
        rlimit lowered = m_limit;
        lowered.rlim_cur = static_cast<rlim_t>(highest) + 64;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (;;) {
            const int descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (descriptor < 0)
                break;
            m_filled.push_back(descriptor);
        }
        m_full = errno == EMFILE && !m_filled.empty();
        if (m_full) {
            ::close(m_filled.back());
            m_filled.pop_back();
        }
    }
    ~DescriptorsFilled() {
        for (const int descriptor : m_filled)
            ::close(descriptor);
        ::setrlimit(RLIMIT_NOFILE, &m_limit);
    }
    DescriptorsFilled(const DescriptorsFilled&) = delete;
    DescriptorsFilled& operator=(const DescriptorsFilled&) = delete;

    // The table is full but for one entry.
    bool full() const { return m_full; }

private:
    rlimit m_limit{};
    std::vector<int> m_filled;
    bool m_full = false;
};

} // namespace zv::test
