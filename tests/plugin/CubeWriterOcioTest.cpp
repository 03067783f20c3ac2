/*
 * Checks that .cube files written by CubeWriter load in OpenColorIO and give back the written
 * table at every grid point. gradedTable builds a table with cross-talk between channels and
 * values below zero, and tableAt reads one entry through the same lutEntryIndex layout, so
 * expected values follow the writer's order. The main test writes several size and precision
 * pairs, loads each file through a raw OpenColorIO config, and compares every node. When
 * ZV_OCIOCHECKLUT is defined, a second test runs that checker program through a pipe on three
 * points and parses its three printed numbers.
 */
#include "ScratchFolder.h"
#include "plugin/CubeWriter.h"
#include "plugin/LutTable.h"

#include <OpenColorIO/OpenColorIO.h>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

namespace OCIO = OCIO_NAMESPACE;

namespace zv {
namespace {

// A grade with cross-talk, a curve and values outside [0, 1], which no reader may clamp.
std::vector<float> gradedTable(int size) {
    // The table holds size cubed entries of three floats each; size 2 gives 24 floats.
    std::vector<float> table(static_cast<std::size_t>(size) * size * size * 3);
    // Dividing by size - 1 maps grid indices onto [0, 1]; with size 17, index 4 becomes 0.25.
    const auto scale = static_cast<float>(size - 1);
    for (int b = 0; b < size; ++b)
        for (int g = 0; g < size; ++g)
            for (int r = 0; r < size; ++r) {
                const float fr = static_cast<float>(r) / scale;
                const float fg = static_cast<float>(g) / scale;
                const float fb = static_cast<float>(b) / scale;
                float* e = table.data() + lutEntryIndex(size, r, g, b) * 3;
                // At r = 0, b = 1 red is -0.1, and blue at g = b = 0 is -0.05, so some outputs
                // fall below zero.
                e[0] = 1.2f * std::pow(fr, 0.8f) - 0.1f * fb;
                e[1] = 0.9f * fg + 0.15f * fr * fb;
                e[2] = fb * fb - 0.05f + 0.1f * fg;
            }
    return table;
}

struct Sample {
    float rgb[3];
};

Sample tableAt(const std::vector<float>& table, int size, int r, int g, int b) {
    const float* e = table.data() + lutEntryIndex(size, r, g, b) * 3;
    return {{e[0], e[1], e[2]}};
}

TEST(CubeWriterOcio, WrittenFilesLoadAndEvaluateToTheTable) {
    test::ScratchFolder scratch;
    for (const auto& [size, precision] :
         {std::pair{2, 10}, std::pair{17, 10}, std::pair{33, 6}, std::pair{9, 16}}) {
        SCOPED_TRACE(testing::Message() << "size " << size << ", precision " << precision);
        const std::vector<float> table = gradedTable(size);
        const std::string path =
            scratch.file("lut" + std::to_string(size) + "-" + std::to_string(precision) + ".cube");
        // The quote and newline in the title, and the two-line description, must not break the
        // header that OpenColorIO parses.
        ASSERT_TRUE(CubeWriter::write(path, "A \"quoted\"\ntitle", "line one\nline two", size,
                                      table, precision, {}));

        OCIO::ConstCPUProcessorRcPtr cpu;
        try {
            auto file = OCIO::FileTransform::Create();
            file->setSrc(path.c_str());
            file->setInterpolation(OCIO::INTERP_TETRAHEDRAL);
            cpu = OCIO::Config::CreateRaw()->getProcessor(file)->getDefaultCPUProcessor();
        } catch (const OCIO::Exception& e) {
            FAIL() << "OpenColorIO cannot load " << path << ": " << e.what();
        }
        // Fewer printed digits leave more rounding error in each value, so precision 6 gets a
        // tenfold wider bound.
        const float tolerance = precision >= 10 ? 2e-6f : 2e-5f;
        const auto scale = static_cast<float>(size - 1);
        for (int b = 0; b < size; ++b)
            for (int g = 0; g < size; ++g)
                for (int r = 0; r < size; ++r) {
                    // Inputs sit exactly on grid nodes, so tetrahedral interpolation should return
                    // the stored entry itself.
                    float px[3] = {static_cast<float>(r) / scale, static_cast<float>(g) / scale,
                                   static_cast<float>(b) / scale};
                    cpu->applyRGB(px);
                    const Sample want = tableAt(table, size, r, g, b);
                    for (int c = 0; c < 3; ++c)
                        ASSERT_NEAR(px[c], want.rgb[c], tolerance) << r << "," << g << "," << b;
                }
    }
}

#ifdef ZV_OCIOCHECKLUT
// The command-line checker, a separate program, reads the file the same way.
TEST(CubeWriterOcio, CommandLineCheckerAgrees) {
    test::ScratchFolder scratch;
    const int size = 17;
    const std::vector<float> table = gradedTable(size);
    const std::string path = scratch.file("checked.cube");
    ASSERT_TRUE(CubeWriter::write(path, "Checked", "", size, table, 10, {}));
    for (const auto& [r, g, b] :
         {std::tuple{0, 0, 0}, std::tuple{16, 16, 16}, std::tuple{4, 9, 13}}) {
        // With size 17 the inputs are index / 16; point (4, 9, 13) is sent as 0.25, 0.5625 and
        // 0.8125. The redirect 2>&1 sends error text into the pipe, so fscanf then reads fewer
        // than three numbers.
        const std::string command = std::string(ZV_OCIOCHECKLUT) + " '" + path + "' " +
                                    std::to_string(r / 16.0) + " " + std::to_string(g / 16.0) +
                                    " " + std::to_string(b / 16.0) + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        // NAN start values make any number left unread fail the comparison.
        float out[3] = {NAN, NAN, NAN};
        const int read = std::fscanf(pipe, "%f %f %f", &out[0], &out[1], &out[2]);
        // The pipe is closed before the ASSERT, so a failed read does not return with it still
        // open.
        EXPECT_EQ(::pclose(pipe), 0) << command;
        ASSERT_EQ(read, 3) << command;
        const Sample want = tableAt(table, size, r, g, b);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(out[c], want.rgb[c], 1e-4f) << command;
    }
}
#endif

} // namespace
} // namespace zv
