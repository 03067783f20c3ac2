#pragma once

// Ways a scripting library may break a program's answer channel (a pipe, the only one above
// standard error) while it loads, as Python run first thing in the library.
namespace zv::test {

struct ChannelBreak {
    const char* name;
    const char* code;
};

inline constexpr ChannelBreak kChannelBreaks[] = {
    {"the null device duplicated over the channel",
     "import os, stat\n"
     "_null = os.open(os.devnull, os.O_WRONLY)\n"
     "for _fd in range(3, 256):\n"
     "    try:\n"
     "        if stat.S_ISFIFO(os.fstat(_fd).st_mode):\n"
     "            os.dup2(_null, _fd)\n"
     "    except OSError:\n"
     "        pass\n"},
    {"standard output duplicated over the channel",
     "import os, stat\n"
     "for _fd in range(3, 256):\n"
     "    try:\n"
     "        if stat.S_ISFIFO(os.fstat(_fd).st_mode):\n"
     "            os.dup2(1, _fd)\n"
     "    except OSError:\n"
     "        pass\n"},
    {"every descriptor closed, then files opened again",
     "import os\n"
     "os.closerange(3, 256)\n"
     "_files = [os.open(os.devnull, os.O_WRONLY) for _ in range(8)]\n"},
};

} // namespace zv::test
