// kesh evolve's figure deflated in pieces on one thread or many: the same file whatever the
// number of threads, one bit a pixel where the figure has two colours, every row of the
// tallest figure there; and the run without a figure.
#include <csetjmp>

#include "tests/support/run_kesh.h"

namespace kesh::test {
namespace {

// The depth byte of the header: a PNG's bits a pixel.
int bitDepth(const std::string& file) { return static_cast<uint8_t>(file.at(24)); }

TEST(EvolveInPieces, TheFileIsTheSameForAnyNumberOfThreads) {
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
        // A ring of another length.
        {"--rule E110 --ring 1000 --generations 600 --cells 1:999", 1},
        // Unknown cells in the line make a third colour.
        {"--rule E110 --line 0110.1..01 --cells 0:64 --generations 30", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Folder scratch;
        ASSERT_EQ(runKeshLine(scratch, "evolve " + c.args + " -o one.png").status, 0);
        ASSERT_EQ(runKeshLine(scratch, "evolve " + c.args + " --threads 2 -o two.png").status, 0);
        ASSERT_EQ(runKeshLine(scratch, "evolve " + c.args + " --threads 7 -o seven.png").status, 0);
        const std::string one = readAll(scratch / "one.png");
        EXPECT_EQ(readAll(scratch / "two.png"), one);
        EXPECT_EQ(readAll(scratch / "seven.png"), one);
        EXPECT_EQ(bitDepth(one), c.depth);
        EXPECT_GT(readPng(scratch / "one.png").width, 0);
    }
}

// Every row of a PNG of any height PNG allows, read with libpng (the simplified reader stops
// at its default limit of a million rows); the rows are packed as stored. Empty on any fault.
std::vector<std::string> pngRows(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::string> rows;
    if (setjmp(png_jmpbuf(png))) {
        rows.clear();
    } else {
        png_init_io(png, file);
        png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
        png_read_info(png, info);
        std::string row(png_get_rowbytes(png, info), '\0');
        for (png_uint_32 y = 0; y < png_get_image_height(png, info); ++y) {
            png_read_row(png, reinterpret_cast<png_bytep>(row.data()), nullptr);
            rows.push_back(row);
        }
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return rows;
}

// The tallest figure the help allows is written whole, on one thread and on two.
TEST(EvolveInPieces, TheTallestFigureIsAValidPng) {
    Folder scratch;
    const std::string args = "evolve --rule E110 --cells 0:64 ";
    ASSERT_EQ(runKeshLine(scratch, args + "--generations 700 -o short.png").status, 0);
    const std::vector<std::string> start = pngRows(scratch / "short.png");
    ASSERT_EQ(start.size(), 700u);
    for (const char* threads : {"1", "2"}) {
        SCOPED_TRACE(threads);
        const KeshRun run = runKeshLine(scratch, args + "--generations 1048576 --threads " + std::string(threads) + " -o tall.png");
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::vector<std::string> rows = pngRows(scratch / "tall.png");
        ASSERT_EQ(rows.size(), 1048576u);
        EXPECT_TRUE(std::equal(start.begin(), start.end(), rows.begin()));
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
