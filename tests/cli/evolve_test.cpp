// kesh evolve's figure deflated in pieces on many threads: the picture of one zlib stream pixel
// for pixel, one bit a pixel where the figure has two colours, and the same file whatever the
// number of threads; and the run without a figure.
#include "tests/support/run_kesh.h"

namespace kesh::test {
namespace {

// The depth byte of the header: a PNG's bits a pixel.
int bitDepth(const std::string& file) { return static_cast<uint8_t>(file.at(24)); }

TEST(EvolveInPieces, HoldsThePictureOfOneStreamAndIsTheSameForAnyNumberOfThreads) {
    const struct {
        std::string args;
        int depth;
    } cases[] = {
        // Whole bytes of the packed ring, several pieces, a stretch ending inside a byte.
        {"--rule E110 --generations 700", 1},
        {"--rule E30 --cells 8:1003 --generations 90 --colours 1", 1},
        // Cell by cell: scaled, from inside a byte, the other geometries and write-backs.
        {"--rule E110 --cells 3:333 --scale 3 --generations 50 --colours 2", 1},
        {"--rule E54 --dn 2 --generations 40", 1},
        {"--rule E90 --co 0 --cells 0:999 --generations 40", 1},
        // Unknown cells in the line make a third colour.
        {"--rule E110 --line 0110.1..01 --cells 0:64 --generations 30", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Folder scratch;
        ASSERT_EQ(runKeshLine(scratch, "evolve " + c.args + " -o one.png").status, 0);
        ASSERT_EQ(runKeshLine(scratch, "evolve " + c.args + " --threads 2 -o two.png").status, 0);
        ASSERT_EQ(runKeshLine(scratch, "evolve " + c.args + " --threads 7 -o seven.png").status, 0);
        const std::string two = readAll(scratch / "two.png");
        EXPECT_EQ(readAll(scratch / "seven.png"), two);
        EXPECT_EQ(bitDepth(two), c.depth);
        const Picture one = readPng(scratch / "one.png"), pieces = readPng(scratch / "two.png");
        ASSERT_GT(one.width, 0);
        EXPECT_EQ(pieces.width, one.width);
        EXPECT_EQ(pieces.height, one.height);
        EXPECT_TRUE(pieces.pixels == one.pixels);
    }
}

TEST(EvolveInPieces, RunsWithoutAFigureAndWantsOneOrTheOther) {
    Folder scratch;
    const KeshRun run = runKeshLine(scratch, "evolve --rule E110 --generations 300 --no-png");
    EXPECT_EQ(run.status, 0) << run.errors;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path)) EXPECT_NE(entry.path().extension(), ".png");
    for (const char* args : {"evolve --rule E110", "evolve --rule E110 --no-png -o f.png"}) {
        const KeshRun r = runKeshLine(scratch, args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_FALSE(std::filesystem::exists(scratch / "f.png")) << args;
    }
}

}  // namespace
}  // namespace kesh::test
