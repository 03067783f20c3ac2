// libFuzzer target for the request reader: any bytes may arrive in the request file, and reading
// them must never crash, hang or read out of bounds. Layout resolution takes the parsed numbers
// as they are, so it is driven too.
#include "plugin/LayoutResolution.h"
#include "plugin/TriggerFile.h"
#include "plugin/TriggerFileInternal.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    zv::TriggerSettings settings;
    zv::parseTriggerContent(bytes, "fuzz", settings);
    if (!settings.found || settings.rawContent != bytes)
        __builtin_trap();

    bool flag = false;
    zv::parseBoolValue(std::string(bytes), flag);
    const std::string trimmed = zv::trimString(std::string(bytes));
    if (trimmed.size() > size)
        __builtin_trap();

    const int frames[][2] = {{1920, 1080}, {64, 64}, {1, 1}};
    for (const auto& frame : frames) {
        for (int choice = 0; choice <= 6; ++choice) {
            zv::HaldLayoutSpec spec;
            int lutSize = 0;
            std::string error;
            std::string warning;
            if (zv::resolvePresetLayout(settings, choice, choice, choice, frame[0], frame[1], spec,
                                        lutSize, error, &warning)) {
                if (spec.width > frame[0] || spec.height > frame[1] || lutSize < 1)
                    __builtin_trap();
            }
        }
    }
    return 0;
}
